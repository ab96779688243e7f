/*
 * Lets tests write rows directly with SQL and then check what the data source reads from them. The
 * insert helpers build on each other: `task` fills in the table for `object`, which adds default
 * columns and hands the row to `insert`, where the generator makes the statement. References
 * between rows are given by uuid and resolved inside the statement, so a parent has to be inserted
 * before its child. The change hub is shared with the locator, so a test can announce a change to
 * code that looks it up there.
 */
#pragma once

#include "core/common/clock.h"
#include "core/data/database/sql_generator.h"
#include "core/data/datasource/config_server_time_diff_source.h"
#include "core/data/datasource/database_data_source.h"
#include "core/domain/model/ai_dialog_data.h"
#include "core/domain/model/qv_checklist.h"
#include "core/domain/model/qv_context.h"
#include "core/domain/model/qv_event.h"
#include "core/domain/model/qv_folder.h"
#include "core/domain/model/qv_project.h"
#include "core/domain/model/qv_reminder.h"
#include "core/domain/model/qv_resource.h"
#include "core/domain/model/qv_sorting.h"
#include "core/domain/model/qv_task.h"
#include "core/domain/model/qv_timing.h"
#include "core/domain/util/data_change_notifier.h"
#include "core/domain/util/date_time_ext.h"
#include "internal/service_locator.h"
#include "test_support.h"

#include <QtCore/QVariant>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

// A fresh database with its system objects, the clock fixed at 12:00 on 5 March 2024, the
// server-corrected clock reading the database's configuration, and rows inserted as stored.
class ReadsTest : public ::testing::Test
{
protected:
    // Seconds stand before the month here, so 1 April is `at(1, 0, 0, 0, 4)`; four arguments alone
    // would set the seconds.
    static QDateTime at(int day, int hour = 0, int minute = 0, int second = 0, int month = 3)
    {
        return QDateTime(QDate(2024, month, day), QTime(hour, minute, second));
    }
    static QDateTime now() { return at(5, 12); }

    void SetUp() override
    {
        // The database is initialised before the clock is fixed, the reverse of the order in
        // ListsDatabaseTest. The source must be ready before the time-difference source reads its
        // configuration.
        testing_support::await(source->init());
        Clock::setFixed(now());
        ServiceLocator::instance().registerSingleton<ServerTimeDiffSource>(
            std::make_shared<ConfigServerTimeDiffSource>(source));
        ServiceLocator::instance().registerSingleton<DataChangeNotifier>(changes);
    }
    void TearDown() override
    {
        // The locator outlives the fixture, so both entries are removed here to keep this test's
        // database and hub out of the next one.
        ServiceLocator::instance().unregister<DataChangeNotifier>();
        ServiceLocator::instance().unregister<ServerTimeDiffSource>();
        Clock::reset();
    }

    QList<QVariantMap> rows(const QString &sql, const QVariantList &values = {})
    {
        return testing_support::await(source->executor().rawQuery({ sql, values }));
    }
    // Meant for queries with a single column: the map is ordered by column name, so `SELECT b, a`
    // would give `a`. An empty result gives an invalid QVariant instead of failing.
    QVariant scalar(const QString &sql, const QVariantList &values = {})
    {
        const QList<QVariantMap> result = rows(sql, values);
        return result.isEmpty() ? QVariant() : result.first().first();
    }
    void exec(const QString &sql, const QVariantList &values = {})
    {
        testing_support::await(source->executor().execute({ sql, values }));
    }
    // Returns the id of the new row, which `link` needs for its `objectId`.
    qint64 insert(const QString &table, const ColumnMap &values)
    {
        return testing_support::await(
            source->executor().rawInsert(SqlGenerator::instance().insertInto(table, values)));
    }

    // The table name is written into the text while the uuid is bound as a value. The lookup
    // happens when the surrounding statement runs, not when this is called.
    static QVariant ref(const QString &table, const QString &uuid)
    {
        return sqlFragment(QStringLiteral("SELECT \"internal_id\" FROM \"%1\" WHERE \"uuid\" = ?").arg(table),
                           { uuid });
    }
    // The two helpers convert the same date differently, so a test has to pick the one that
    // matches how the column it fills is read back.
    static QVariant wallClock(const QDateTime &value) { return DateTimeExt::secondsSinceEpochUtc(value); }
    static QVariant instant(const QDateTime &value) { return DateTimeExt::secondsSinceEpoch(value); }

    // An object row of "Folder", "Context", "Project" or "Task" with the given extra columns.
    qint64 object(const QString &table, const QString &uuid, const ColumnMap &extra = {})
    {
        // The uuid doubles as title, and both dates get the same small fixed number, so rows do
        // not differ in them unless a test says so.
        ColumnMap values = {
            { QStringLiteral("uuid"), uuid },        { QStringLiteral("title"), uuid },
            { QStringLiteral("state"), 0 },          { QStringLiteral("type"), 0 },
            { QStringLiteral("changed_date"), 100 }, { QStringLiteral("creation_date"), 100 }
        };
        // Set for these two tables alone; the other rows are inserted without this column.
        if (table == QLatin1String("Folder") || table == QLatin1String("Project"))
            values.insert(QStringLiteral("icon_id"), 0);
        // A task gets the system project as parent by default, so a test needs no project of its
        // own.
        if (table == QLatin1String("Task"))
            values.insert(QStringLiteral("parent_id"),
                          ref(QStringLiteral("Project"), QStringLiteral("vorn_box")));
        // Extras go in after the defaults because they are meant to win: `state` 2 from a caller
        // should stand in place of the 0 above, and a given `parent_id` in place of "vorn_box".
        for (const auto &[column, value] : extra)
            values.insert(column, value);
        return insert(table, values);
    }
    qint64 task(const QString &uuid, const ColumnMap &extra = {})
    {
        return object(QStringLiteral("Task"), uuid, extra);
    }

    // Links a task or project to contexts (by uuid, or by internal id for contexts that do not exist).
    void link(const QString &table, qint64 objectId, const QVariantList &contexts)
    {
        // Table and column names are derived: "Task" gives "Contexts_Tasks" and "task_id",
        // "Project" gives "Contexts_Projects" and "project_id".
        const QString linkTable = QStringLiteral("Contexts_") + table + QLatin1Char('s');
        const QString column = table.toLower() + QStringLiteral("_id");
        // Inserts one link row per entry. A string is looked up as a uuid, while any other value
        // is stored as it is, which is how a link to a missing context can be made.
        for (const QVariant &context : contexts)
            insert(linkTable,
                   { { QStringLiteral("context_id"),
                       context.typeId() == QMetaType::QString
                           ? ref(QStringLiteral("Context"), context.toString())
                           : context },
                     { column, objectId } });
    }

    static QStringList sorted(QStringList values)
    {
        values.sort();
        return values;
    }
    // The result is sorted, so it shows which objects were read but not their order, unlike the
    // helper of the same name in ObjectsTest; compare it with a `sorted` list.
    template<typename T> static QStringList uuids(const QList<T> &objects)
    {
        QStringList result;
        for (const T &object : objects)
            result.append(object.uuid);
        return sorted(result);
    }

    // Declared before `source` so that the folder exists when the database path is formed and is
    // removed after the source has been released.
    testing_support::TempFolder folder;
    std::shared_ptr<DatabaseDataSource> source =
        std::make_shared<DatabaseDataSource>(folder.filePath(QStringLiteral("quorvel_2.db")));
    // The test's hub of data changes, also the locator's.
    std::shared_ptr<DataChangeNotifier> changes = std::make_shared<DataChangeNotifier>();
};

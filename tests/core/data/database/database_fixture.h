#pragma once

#include "core/data/database/object_table.h"
#include "core/data/database/sql_generator.h"
#include "core/data/datasource/database_data_source.h"
#include "support/test_support.h"

#include <QtCore/QVariant>
#include <gtest/gtest.h>

#include <memory>

// A data source over a fresh database file in a temporary folder, opened by the test.
class DatabaseTest : public ::testing::Test
{
protected:
    void openDatabase() { testing_support::await(source->init()); }

    // Rows of a raw statement, run through the database handle.
    QList<QVariantMap> rows(const QString &sql, const QVariantList &values = {})
    {
        return testing_support::await(source->executor().rawQuery({ sql, values }));
    }

    QVariant scalar(const QString &sql, const QVariantList &values = {})
    {
        const QList<QVariantMap> result = rows(sql, values);
        return result.isEmpty() ? QVariant() : result.first().first();
    }

    qint64 count(const QString &table)
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(table)).toLongLong();
    }

    void exec(const QString &sql, const QVariantList &values = {})
    {
        testing_support::await(source->executor().execute({ sql, values }));
    }

    // Inserts one row and gives its id.
    qint64 insert(const QString &table, const ColumnMap &values)
    {
        return testing_support::await(
            source->executor().rawInsert(SqlGenerator::instance().insertInto(table, values)));
    }

    // A minimal row of an object table, with the given extra columns.
    qint64 insertObject(const QString &table, const QString &uuid, const ColumnMap &extra = {})
    {
        ColumnMap values = {
            { QStringLiteral("uuid"), uuid },        { QStringLiteral("title"), uuid },
            { QStringLiteral("state"), 0 },          { QStringLiteral("type"), 0 },
            { QStringLiteral("changed_date"), 100 }, { QStringLiteral("creation_date"), 100 }
        };
        if (table == QLatin1String("Folder") || table == QLatin1String("Project"))
            values.insert(QStringLiteral("icon_id"), 0);
        if (table == QLatin1String("Task") && !extra.contains(QStringLiteral("parent_id")))
            values.insert(QStringLiteral("parent_id"), 1);
        for (const auto &[column, value] : extra)
            values.insert(column, value);
        return insert(table, values);
    }

    // The SELECT of the parent's internal id by uuid, as a parent reference.
    static QVariant parentRef(const QString &table, const QString &uuid)
    {
        return sqlFragment(QStringLiteral("SELECT \"internal_id\" FROM \"%1\" WHERE \"uuid\" = ?").arg(table),
                           { uuid });
    }

    static const ObjectTable &tableOf(int code) { return *ObjectTable::forCode(code); }

    testing_support::TempFolder folder;
    std::shared_ptr<DatabaseDataSource> source =
        std::make_shared<DatabaseDataSource>(folder.filePath(QStringLiteral("quorvel_2.db")));
};

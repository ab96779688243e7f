/*
 * Gives database tests their own translation between rows and folder, task and timing objects.
 * Constructing the object saves the three registered mappings and installs the ones defined here;
 * its destruction puts the saved ones back. Reading goes through shared helpers, and writing
 * builds a column map in which the parent is a subquery that turns a uuid into an internal id. The
 * registry is static, so the object must stay alive for as long as a test relies on these
 * mappings.
 */
#pragma once

#include "core/data/database/object_row_mapping.h"
#include "core/domain/model/qv_enum_traits.h"
#include "core/domain/model/qv_folder.h"
#include "core/domain/model/qv_task.h"
#include "core/domain/model/qv_timing.h"

#include <map>

// Small row mappings of folders, tasks and timings (the fields these tests look at), installed for
// the life of the object; the mappings installed before come back afterwards.
class TestRowMappings
{
public:
    TestRowMappings()
    {
        // Has to run before the installs below, since the destructor can only restore what was
        // registered at this point.
        for (QVObjectType type : { QVObjectType::folder, QVObjectType::task, QVObjectType::timing })
            m_previous[type] = ObjectRowMappings::mapping(type);
        ObjectRowMappings::install<QVFolder>(QVObjectType::folder, &folderFromRow, &folderToRow);
        ObjectRowMappings::install<QVTask>(QVObjectType::task, &taskFromRow, &taskToRow);
        // The empty last argument leaves timings without a row writer, so these mappings only
        // cover reading them.
        ObjectRowMappings::install<QVTiming>(QVObjectType::timing, &timingFromRow, {});
    }
    ~TestRowMappings()
    {
        for (const auto &[type, mapping] : m_previous)
            ObjectRowMappings::install(type, mapping);
    }

    // Builds a fragment that selects the parent's internal_id, with the uuid passed as a value for
    // the placeholder. Without a uuid it gives a null QVariant, so an object without a parent gets
    // a null parent_id. The table name is pasted into the text and must therefore be a plain
    // identifier.
    static QVariant parentReference(const QString &table, const std::optional<QString> &uuid)
    {
        if (!uuid)
            return {};
        return sqlFragment(QStringLiteral("SELECT \"internal_id\" FROM \"%1\" WHERE \"uuid\" = ?").arg(table),
                           { *uuid });
    }

private:
    template<typename T> static void readCommon(T &object, const QVariantMap &row)
    {
        // A null or missing id leaves internalId unset instead of turning it into 0.
        if (!row.value(QStringLiteral("internal_id")).isNull())
            object.internalId = row.value(QStringLiteral("internal_id")).toLongLong();
        object.uuid = row.value(QStringLiteral("uuid")).toString();
        object.isSynced = row.value(QStringLiteral("is_synced")).toBool();
        // Dates are held in whole seconds, so milliseconds are lost on the way through the
        // database.
        object.changedDate =
            QDateTime::fromSecsSinceEpoch(row.value(QStringLiteral("changed_date")).toLongLong());
    }

    template<typename T> static void readObject(T &object, const QVariantMap &row)
    {
        readCommon(object, row);
        object.title = row.value(QStringLiteral("title")).toString();
        object.state = enumFromCode<QVObjectState>(row.value(QStringLiteral("state")).toLongLong());
        // Reading expects the parent's uuid in a column named parent, while writing fills
        // parent_id with the internal id, so the query has to supply the uuid under that name.
        if (!row.value(QStringLiteral("parent")).isNull())
            object.parentUuid = row.value(QStringLiteral("parent")).toString();
    }

    // The creation date is written here but not read back by readObject(), so a test can't compare
    // it on an object that came from a row.
    static ColumnMap objectColumns(const QVObject &object, const QString &parentTable)
    {
        return { { QStringLiteral("uuid"), object.uuid },
                 { QStringLiteral("title"), object.title },
                 { QStringLiteral("state"), enumCode(object.state) },
                 { QStringLiteral("type"), 0 },
                 { QStringLiteral("internal_id"),
                   object.internalId ? QVariant(*object.internalId) : QVariant() },
                 { QStringLiteral("parent_id"), parentReference(parentTable, object.parentUuid) },
                 { QStringLiteral("creation_date"), object.creationDate.toSecsSinceEpoch() },
                 { QStringLiteral("changed_date"), object.changedDate.toSecsSinceEpoch() },
                 { QStringLiteral("is_synced"), object.isSynced } };
    }

    static QVFolder folderFromRow(const QVariantMap &row)
    {
        QVFolder folder;
        readObject(folder, row);
        return folder;
    }
    static ColumnMap folderToRow(const QVFolder &folder)
    {
        ColumnMap columns = objectColumns(folder, QStringLiteral("Folder"));
        columns.insert(QStringLiteral("icon_id"), folder.iconId);
        return columns;
    }

    static QVTask taskFromRow(const QVariantMap &row)
    {
        QVTask task;
        readObject(task, row);
        const QString contexts = row.value(QStringLiteral("contexts")).toString();
        // Splitting an empty string would give a list with one empty entry, so a task without
        // contexts is handled apart.
        task.contextUuids = contexts.isEmpty() ? QStringList() : contexts.split(QLatin1Char(','));
        // Sorting makes comparisons independent of the order in the row: "c2,c1" gives c1, c2.
        task.contextUuids.sort();
        return task;
    }
    static ColumnMap taskToRow(const QVTask &task)
    {
        // A task's parent is looked up in the Project table, unlike a folder's, which is looked up
        // in Folder.
        ColumnMap columns = objectColumns(task, QStringLiteral("Project"));
        columns.insert(QStringLiteral("contexts"), task.contextUuids.join(QLatin1Char(',')));
        return columns;
    }

    static QVTiming timingFromRow(const QVariantMap &row)
    {
        QVTiming timing(row.value(QStringLiteral("parent")).toString(),
                        enumFromCode<QVObjectType>(row.value(QStringLiteral("parent_type")).toLongLong()),
                        QDateTime::fromSecsSinceEpoch(row.value(QStringLiteral("start_date")).toLongLong()));
        readCommon(timing, row);
        return timing;
    }

    std::map<QVObjectType, ObjectRowMappings::Mapping> m_previous;
};

/*
 * Converts between database rows and the domain objects that the sync tests store, by swapping a
 * set of converter pairs into the shared ObjectRowMappings registry. Each kind has one function
 * that builds an object from a row and one that builds the columns to write; both lean on small
 * helpers for nulls, dates, lists and common fields. The two directions are not symmetric for
 * parents: reading expects the parent's uuid under "parent", while writing fills "parent_id" with
 * a row id looked up by SQL. Dates travel as whole seconds since the epoch, and absent optional
 * values as null variants.
 */
#pragma once

#include "core/data/database/object_row_mapping.h"
#include "core/domain/model/qv_checklist.h"
#include "core/domain/model/qv_context.h"
#include "core/domain/model/qv_enum_traits.h"
#include "core/domain/model/qv_event.h"
#include "core/domain/model/qv_file_folder.h"
#include "core/domain/model/qv_folder.h"
#include "core/domain/model/qv_project.h"
#include "core/domain/model/qv_resource.h"
#include "core/domain/model/qv_task.h"
#include "core/domain/model/qv_timing.h"
#include "core/domain/model/repetition.h"

#include <map>

// Row mappings of every synchronised kind with all the fields the synchronisation carries,
// installed for the life of the object (the mappings installed before come back afterwards).
class SyncRowMappings
{
public:
    SyncRowMappings()
    {
        // The current mappings must be saved before the first install below, because installing
        // replaces them in the registry and the destructor would then have nothing older to put
        // back.
        for (QVObjectType type : kinds())
            m_previous[type] = ObjectRowMappings::mapping(type);
        ObjectRowMappings::install<QVFolder>(QVObjectType::folder, &folderFromRow, &folderToRow);
        ObjectRowMappings::install<QVContext>(QVObjectType::context, &contextFromRow, &contextToRow);
        ObjectRowMappings::install<QVProject>(QVObjectType::project, &projectFromRow, &projectToRow);
        ObjectRowMappings::install<QVTask>(QVObjectType::task, &taskFromRow, &taskToRow);
        ObjectRowMappings::install<QVEvent>(QVObjectType::event, &eventFromRow, &eventToRow);
        ObjectRowMappings::install<QVTiming>(QVObjectType::timing, &timingFromRow, &timingToRow);
        ObjectRowMappings::install<QVChecklist>(QVObjectType::checklist, &checklistFromRow, &checklistToRow);
        ObjectRowMappings::install<QVResource>(QVObjectType::resource, &resourceFromRow, &resourceToRow);
        ObjectRowMappings::install<QVFileFolder>(QVObjectType::fileFolder, &fileFolderFromRow,
                                                 &fileFolderToRow);
    }
    // Puts the saved mappings back one kind at a time. With several instances alive at once, they
    // must be destroyed in reverse order of creation, or an older one's mappings would be replaced
    // by those of an instance already gone.
    ~SyncRowMappings()
    {
        for (const auto &[type, mapping] : m_previous)
            ObjectRowMappings::install(type, mapping);
    }
    // A copy would hold the same saved mappings and restore them a second time when it dies,
    // possibly while the original is still in use.
    SyncRowMappings(const SyncRowMappings &) = delete;
    SyncRowMappings &operator=(const SyncRowMappings &) = delete;

private:
    // Must name the same kinds as the install calls in the constructor: a kind installed there but
    // left out here would keep this class's mapping after destruction.
    static std::vector<QVObjectType> kinds()
    {
        return { QVObjectType::folder,    QVObjectType::context,  QVObjectType::project,
                 QVObjectType::task,      QVObjectType::event,    QVObjectType::timing,
                 QVObjectType::checklist, QVObjectType::resource, QVObjectType::fileFolder };
    }

    // A column missing from the row gives an invalid variant, for which isNull() is true, so the
    // readers treat a missing column and a NULL one alike.
    static QVariant value(const QVariantMap &row, const char *key) { return row.value(QLatin1String(key)); }
    // For columns that always hold a date. A NULL or missing value converts to 0 and becomes the
    // start of 1970, so columns that may be empty go through optionalDate instead.
    static QDateTime date(const QVariantMap &row, const char *key)
    {
        return QDateTime::fromSecsSinceEpoch(value(row, key).toLongLong());
    }
    static std::optional<QDateTime> optionalDate(const QVariantMap &row, const char *key)
    {
        // Tested before conversion because 0 is a valid time: a stored 0 yields the 1970 date,
        // while NULL yields no date at all.
        if (value(row, key).isNull())
            return std::nullopt;
        return date(row, key);
    }
    static std::optional<QString> optionalText(const QVariantMap &row, const char *key)
    {
        if (value(row, key).isNull())
            return std::nullopt;
        return value(row, key).toString();
    }
    // Counterpart of optionalDate: no date becomes a null variant, not 0. Milliseconds are
    // dropped, so a date ending in 05.900 seconds reads back as 05.000.
    static QVariant seconds(const std::optional<QDateTime> &date)
    {
        return date ? QVariant(date->toSecsSinceEpoch()) : QVariant();
    }
    static QVariant text(const std::optional<QString> &text) { return text ? QVariant(*text) : QVariant(); }
    // An object without a row id yet yields a null variant, which readSync and eventFromRow in
    // turn read as "no id".
    static QVariant id(const std::optional<qint64> &internalId)
    {
        return internalId ? QVariant(*internalId) : QVariant();
    }
    // The parent's row id; `required` columns take 0 when the parent is not stored.
    static QVariant parentReference(const QString &table, const std::optional<QString> &uuid, bool required)
    {
        // With no parent uuid there is nothing to look up, so the value is given directly: 0 for a
        // required column, NULL otherwise.
        if (!uuid)
            return required ? QVariant(0) : QVariant();
        // Only the table name is pasted into the SQL text, so it must come from the fixed names
        // used in this class; the uuid is passed as a bound value.
        const QString select =
            QStringLiteral("SELECT \"internal_id\" FROM \"%1\" WHERE \"uuid\" = ?").arg(table);
        // The result is SQL to embed in the write, not an id found here. For a required parent in
        // Project it reads COALESCE((SELECT "internal_id" FROM "Project" WHERE "uuid" = ?), 0).
        // The parent therefore has to be stored before its child, otherwise the child gets 0, or
        // NULL where the parent is optional.
        return sqlFragment(required ? QStringLiteral("COALESCE((%1), 0)").arg(select)
                                    : QStringLiteral("(%1)").arg(select),
                           { *uuid });
    }
    static SyncFields syncFieldsOf(const QVariantMap &row)
    {
        SyncFields fields;
        const QString stored = value(row, "sync_fields").toString();
        // Splitting an empty string gives one empty piece, so without this check a row with no
        // field names would produce a set holding an empty name. "title,memo" gives the two names
        // title and memo.
        if (!stored.isEmpty()) {
            for (const QString &name : stored.split(QLatin1Char(',')))
                fields.insert(name);
        }
        return fields;
    }
    static QVariant syncFieldsColumn(const SyncFields &fields)
    {
        // An empty set is written as NULL, which syncFieldsOf reads back as an empty set. Names
        // are joined by commas, so a name must not contain one.
        if (fields.isEmpty())
            return {};
        QStringList names;
        for (const QString &name : fields)
            names.append(name);
        return names.join(QLatin1Char(','));
    }
    static QStringList contextsOf(const QVariantMap &row)
    {
        const QString contexts = value(row, "contexts").toString();
        QStringList uuids = contexts.isEmpty() ? QStringList() : contexts.split(QLatin1Char(','));
        // Sorting makes the list independent of the stored order: "b,a" and "a,b" both give a, b,
        // so objects with the same contexts compare equal here. The writers join the list as it
        // stands.
        uuids.sort();
        return uuids;
    }

    // Reads the fields that syncColumns writes. It is a template so that types built through their
    // own constructors, such as timings and resources, can share it with those filled by
    // readObject.
    template<typename T> static void readSync(T &object, const QVariantMap &row)
    {
        // A NULL id leaves internalId as the object was constructed, instead of turning it into
        // row id 0.
        if (!value(row, "internal_id").isNull())
            object.internalId = value(row, "internal_id").toLongLong();
        object.uuid = value(row, "uuid").toString();
        object.isSynced = value(row, "is_synced").toBool();
        object.changedDate = date(row, "changed_date");
    }
    // Fills the common fields of folders, contexts, projects, tasks, checklist items and file
    // folders. Columns a kind does not have come out as null variants and give an empty optional,
    // false or an empty set.
    template<typename T> static void readObject(T &object, const QVariantMap &row)
    {
        readSync(object, row);
        object.title = value(row, "title").toString();
        object.memo = optionalText(row, "memo");
        object.state = enumFromCode<QVObjectState>(value(row, "state").toLongLong());
        // This is the parent's uuid, so the query that produces the row has to supply it as
        // "parent"; the "parent_id" written by the other direction is not read.
        object.parentUuid = optionalText(row, "parent");
        // Checklist items are written without this column. Reading it unconditionally would give
        // them a 1970 creation date, so the value set by the object's constructor is kept when the
        // column is absent.
        if (row.contains(QStringLiteral("creation_date")))
            object.creationDate = date(row, "creation_date");
        object.isFavorite = value(row, "favorite").toBool();
        object.syncFields = syncFieldsOf(row);
    }
    static ColumnMap syncColumns(const QVSyncObject &object)
    {
        return { { QStringLiteral("internal_id"), id(object.internalId) },
                 { QStringLiteral("uuid"), object.uuid },
                 { QStringLiteral("changed_date"), object.changedDate.toSecsSinceEpoch() },
                 { QStringLiteral("is_synced"), object.isSynced } };
    }
    // Builds the shared columns for folders, contexts, projects and tasks, to which each caller
    // adds its own. The caller names the table holding the parent and says whether a missing
    // parent is stored as 0 or as NULL.
    static ColumnMap containerColumns(const QVObject &object, const QString &parentTable, bool parentRequired)
    {
        ColumnMap columns = syncColumns(object);
        columns.insert(QStringLiteral("title"), object.title);
        columns.insert(QStringLiteral("memo"), text(object.memo));
        columns.insert(QStringLiteral("state"), enumCode(object.state));
        columns.insert(QStringLiteral("parent_id"),
                       parentReference(parentTable, object.parentUuid, parentRequired));
        columns.insert(QStringLiteral("creation_date"), object.creationDate.toSecsSinceEpoch());
        columns.insert(QStringLiteral("favorite"), object.isFavorite);
        columns.insert(QStringLiteral("sync_fields"), syncFieldsColumn(object.syncFields));
        return columns;
    }
    template<typename T> static void readDates(T &object, const QVariantMap &row)
    {
        object.startDate = optionalDate(row, "start_date");
        object.endDate = optionalDate(row, "end_date");
        object.completionDate = optionalDate(row, "completion_date");
    }
    // Clearing a date must reach the database, so all three columns are written every time, with
    // NULL for a date that is not set.
    static void writeDates(ColumnMap &columns, const QVDatesContainer &dates)
    {
        columns.insert(QStringLiteral("start_date"), seconds(dates.startDate));
        columns.insert(QStringLiteral("end_date"), seconds(dates.endDate));
        columns.insert(QStringLiteral("completion_date"), seconds(dates.completionDate));
    }

    static QVFolder folderFromRow(const QVariantMap &row)
    {
        QVFolder folder;
        readObject(folder, row);
        folder.iconId = value(row, "icon_id").toLongLong();
        folder.shareType = enumFromCode<QVShareType>(value(row, "type").toLongLong());
        folder.objectStatus = enumFromCode<QVObjectStatus>(value(row, "status").toLongLong());
        return folder;
    }
    static ColumnMap folderToRow(const QVFolder &folder)
    {
        ColumnMap columns = containerColumns(folder, QStringLiteral("Folder"), false);
        columns.insert(QStringLiteral("icon_id"), folder.iconId);
        columns.insert(QStringLiteral("type"), enumCode(folder.shareType));
        columns.insert(QStringLiteral("status"), enumCode(folder.objectStatus));
        return columns;
    }

    static QVContext contextFromRow(const QVariantMap &row)
    {
        QVContext context;
        readObject(context, row);
        context.iconId = value(row, "icon_id").toLongLong();
        context.type = enumFromCode<QVContextType>(value(row, "type").toLongLong());
        return context;
    }
    static ColumnMap contextToRow(const QVContext &context)
    {
        // Contexts nest inside other contexts, as folders do inside folders, so the parent is
        // looked up in the object's own table.
        ColumnMap columns = containerColumns(context, QStringLiteral("Context"), false);
        columns.insert(QStringLiteral("icon_id"), context.iconId);
        columns.insert(QStringLiteral("type"), enumCode(context.type));
        return columns;
    }

    static QVProject projectFromRow(const QVariantMap &row)
    {
        QVProject project;
        readObject(project, row);
        readDates(project, row);
        project.iconId = value(row, "icon_id").toLongLong();
        project.shareType = enumFromCode<QVShareType>(value(row, "type").toLongLong());
        project.objectStatus = enumFromCode<QVObjectStatus>(value(row, "status").toLongLong());
        project.contextUuids = contextsOf(row);
        return project;
    }
    static ColumnMap projectToRow(const QVProject &project)
    {
        // A project's parent is a folder and may be missing, in which case the column is NULL.
        ColumnMap columns = containerColumns(project, QStringLiteral("Folder"), false);
        writeDates(columns, project);
        columns.insert(QStringLiteral("icon_id"), project.iconId);
        columns.insert(QStringLiteral("type"), enumCode(project.shareType));
        columns.insert(QStringLiteral("status"), enumCode(project.objectStatus));
        columns.insert(QStringLiteral("contexts"), project.contextUuids.join(QLatin1Char(',')));
        return columns;
    }

    static QVTask taskFromRow(const QVariantMap &row)
    {
        QVTask task;
        readObject(task, row);
        readDates(task, row);
        task.shareType = enumFromCode<QVShareType>(value(row, "type").toLongLong());
        task.objectStatus = enumFromCode<QVObjectStatus>(value(row, "status").toLongLong());
        task.imageId = value(row, "image_id").toLongLong();
        // The repetition is kept as text; a NULL column is passed on as an empty optional, and
        // taskToRow writes an empty optional back as NULL.
        task.repetition = repetitionFromString(optionalText(row, "repetition"));
        task.contextUuids = contextsOf(row);
        return task;
    }
    static ColumnMap taskToRow(const QVTask &task)
    {
        // A task's parent is looked up among the projects and the column is required, so a task
        // without a project is stored with parent 0.
        ColumnMap columns = containerColumns(task, QStringLiteral("Project"), true);
        writeDates(columns, task);
        columns.insert(QStringLiteral("type"), enumCode(task.shareType));
        columns.insert(QStringLiteral("status"), enumCode(task.objectStatus));
        columns.insert(QStringLiteral("image_id"), task.imageId);
        columns.insert(QStringLiteral("repetition"), text(repetitionToString(task.repetition)));
        columns.insert(QStringLiteral("contexts"), task.contextUuids.join(QLatin1Char(',')));
        return columns;
    }

    // Does not use readSync, since the columns written for an event include no changed date and
    // its "uuid" column is derived from the event rather than read back.
    static QVEvent eventFromRow(const QVariantMap &row)
    {
        QVEvent event;
        if (!value(row, "internal_id").isNull())
            event.internalId = value(row, "internal_id").toLongLong();
        event.objectUuid = value(row, "object_uuid").toString();
        event.type = enumFromCode<QVEventType>(value(row, "event_type").toLongLong());
        event.date = date(row, "event_date");
        event.isSynced = value(row, "is_synced").toBool();
        return event;
    }
    static ColumnMap eventToRow(const QVEvent &event)
    {
        return { { QStringLiteral("internal_id"), id(event.internalId) },
                 { QStringLiteral("uuid"), event.eventHash() },
                 { QStringLiteral("object_uuid"), event.objectUuid },
                 { QStringLiteral("event_type"), enumCode(event.type) },
                 { QStringLiteral("event_date"), event.date.toSecsSinceEpoch() },
                 { QStringLiteral("is_synced"), event.isSynced } };
    }

    // Picks the table in which a timing's parent is looked up. Any kind other than folder, project
    // or context falls through to Task, so a new kind of parent needs its own case here.
    static QString tableOf(QVObjectType type)
    {
        switch (type) {
        case QVObjectType::folder:
            return QStringLiteral("Folder");
        case QVObjectType::project:
            return QStringLiteral("Project");
        case QVObjectType::context:
            return QStringLiteral("Context");
        default:
            return QStringLiteral("Task");
        }
    }
    static QVTiming timingFromRow(const QVariantMap &row)
    {
        // Parent, parent kind and start date go in through the constructor; readSync then
        // overwrites the uuid and the other sync fields with the stored ones.
        QVTiming timing(value(row, "parent").toString(),
                        enumFromCode<QVObjectType>(value(row, "parent_type").toLongLong()),
                        date(row, "start_date"));
        readSync(timing, row);
        timing.stopDate = optionalDate(row, "stop_date");
        timing.state = enumFromCode<QVObjectState>(value(row, "state").toLongLong());
        return timing;
    }
    static ColumnMap timingToRow(const QVTiming &timing)
    {
        ColumnMap columns = syncColumns(timing);
        // Row ids are unique only within one table, so the parent's kind decides where to look and
        // is stored beside the id: parent 7 may be a task or a project.
        columns.insert(QStringLiteral("parent_id"),
                       parentReference(tableOf(timing.parentType), timing.parentUuid, true));
        columns.insert(QStringLiteral("parent_type"), enumCode(timing.parentType));
        columns.insert(QStringLiteral("start_date"), timing.startDate.toSecsSinceEpoch());
        columns.insert(QStringLiteral("stop_date"), seconds(timing.stopDate));
        columns.insert(QStringLiteral("state"), enumCode(timing.state));
        return columns;
    }

    static QVChecklist checklistFromRow(const QVariantMap &row)
    {
        QVChecklist item;
        readObject(item, row);
        item.taskDate = optionalDate(row, "task_date");
        return item;
    }
    static ColumnMap checklistToRow(const QVChecklist &item)
    {
        // Starts from syncColumns rather than containerColumns, so memo, favorite, creation date
        // and sync fields are not written for checklist items.
        ColumnMap columns = syncColumns(item);
        // An empty parent uuid is treated like a missing one, which makes parentReference return 0
        // directly instead of searching for a task with an empty uuid.
        const std::optional<QString> parent =
            item.parentUuid && !item.parentUuid->isEmpty() ? item.parentUuid : std::nullopt;
        columns.insert(QStringLiteral("parent_id"), parentReference(QStringLiteral("Task"), parent, true));
        columns.insert(QStringLiteral("title"), item.title);
        columns.insert(QStringLiteral("task_date"), seconds(item.taskDate));
        columns.insert(QStringLiteral("state"), enumCode(item.state));
        return columns;
    }

    static QVResource resourceFromRow(const QVariantMap &row)
    {
        QVResource resource(enumFromCode<QVResourceType>(value(row, "type").toLongLong()),
                            date(row, "creation_date"), value(row, "metadata").toString(),
                            optionalText(row, "parent"));
        readSync(resource, row);
        resource.state = enumFromCode<QVObjectState>(value(row, "state").toLongLong());
        return resource;
    }
    static ColumnMap resourceToRow(const QVResource &resource)
    {
        ColumnMap columns = syncColumns(resource);
        columns.insert(QStringLiteral("type"), enumCode(resource.type));
        // The parent column refers to a file folder, and a resource outside any folder gets NULL.
        // The uuid comes from fileFolderUuid, not from a parentUuid as in the other kinds.
        columns.insert(QStringLiteral("parent_id"),
                       parentReference(QStringLiteral("FileFolder"), resource.fileFolderUuid, false));
        columns.insert(QStringLiteral("metadata"), resource.metaData);
        columns.insert(QStringLiteral("creation_date"), resource.creationDate.toSecsSinceEpoch());
        columns.insert(QStringLiteral("state"), enumCode(resource.state));
        return columns;
    }

    static QVFileFolder fileFolderFromRow(const QVariantMap &row)
    {
        QVFileFolder folder;
        readObject(folder, row);
        folder.type = enumFromCode<QVFileFolderType>(value(row, "type").toLongLong());
        return folder;
    }
    static ColumnMap fileFolderToRow(const QVFileFolder &folder)
    {
        // Only the columns listed here are written; memo, favorite and sync fields are left out,
        // and readObject gives them its null results when the row lacks them.
        ColumnMap columns = syncColumns(folder);
        columns.insert(QStringLiteral("title"), folder.title);
        columns.insert(QStringLiteral("state"), enumCode(folder.state));
        columns.insert(QStringLiteral("type"), enumCode(folder.type));
        columns.insert(QStringLiteral("creation_date"), folder.creationDate.toSecsSinceEpoch());
        columns.insert(QStringLiteral("parent_id"),
                       parentReference(QStringLiteral("FileFolder"), folder.parentUuid, false));
        return columns;
    }

    // Filled once in the constructor and read only by the destructor, with one entry for each kind
    // listed in kinds().
    std::map<QVObjectType, ObjectRowMappings::Mapping> m_previous;
};

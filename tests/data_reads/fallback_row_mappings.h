/*
 * Converts between database rows and domain objects for tests, through functions registered by
 * kind in ObjectRowMappings. Each reader builds an object from a map of column names to values,
 * and the shared steps build on each other: readDated calls readObject, which calls readSync.
 * Writers give the map of columns to store. A date column has to be read and written by matching
 * functions, as some go through instant and others through wallClock.
 */
#pragma once

#include "core/data/database/object_row_mapping.h"
#include "core/domain/model/ai_dialog_data.h"
#include "core/domain/model/qv_checklist.h"
#include "core/domain/model/qv_context.h"
#include "core/domain/model/qv_enum_traits.h"
#include "core/domain/model/qv_event.h"
#include "core/domain/model/qv_folder.h"
#include "core/domain/model/qv_project.h"
#include "core/domain/model/qv_reminder.h"
#include "core/domain/model/qv_resource.h"
#include "core/domain/model/qv_sorting.h"
#include "core/domain/model/qv_task.h"
#include "core/domain/model/qv_timing.h"
#include "core/domain/util/date_time_ext.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include <map>

// Row mappings for the kinds these tests read and write, covering the fields the tests look at.
// Each is installed only for a kind that has no mapping of its own yet, for the life of the object;
// the mappings installed before come back afterwards.
class FallbackRowMappings
{
public:
    // Kinds registered with one function can be read but not written through these mappings;
    // checklist, event, sorting and aiDialog get a writer too. The registry is reached through
    // static calls, so the mappings apply beyond the code that holds this object.
    FallbackRowMappings()
    {
        installIfMissing<QVFolder>(QVObjectType::folder, &folderFromRow);
        installIfMissing<QVContext>(QVObjectType::context, &contextFromRow);
        installIfMissing<QVProject>(QVObjectType::project, &projectFromRow);
        installIfMissing<QVTask>(QVObjectType::task, &taskFromRow);
        installIfMissing<QVChecklist>(QVObjectType::checklist, &checklistFromRow, &checklistToRow);
        installIfMissing<QVResource>(QVObjectType::resource, &resourceFromRow);
        installIfMissing<QVTiming>(QVObjectType::timing, &timingFromRow);
        installIfMissing<QVEvent>(QVObjectType::event, &eventFromRow, &eventToRow);
        installIfMissing<QVReminder>(QVObjectType::reminder, &reminderFromRow);
        installIfMissing<QVSorting>(QVObjectType::sorting, &sortingFromRow, &sortingToRow);
        installIfMissing<AiDialogData>(QVObjectType::aiDialog, &aiDialogFromRow, &aiDialogToRow);
    }
    // A kind that had no mapping gets its empty one back. A second object made while this one
    // lives finds the mappings in place and installs nothing, so it must not be relied on after
    // this one is gone.
    ~FallbackRowMappings()
    {
        for (const auto &[type, mapping] : m_previous)
            ObjectRowMappings::install(type, mapping);
    }

    // The stored form of a conversation: Base64 of the compact JSON array of its exchanges.
    static QString encodeResponses(const QList<AiResponseData> &responses)
    {
        // The keys must match those that aiDialogFromRow reads. An empty list still gives a valid
        // value: "[]" is stored as "W10=".
        QJsonArray array;
        for (const AiResponseData &response : responses)
            array.append(QJsonObject {
                { QStringLiteral("requestString"), response.requestString },
                { QStringLiteral("responseString"), response.responseString },
                { QStringLiteral("citations"), QJsonArray::fromStringList(response.citations) } });
        return QString::fromLatin1(QJsonDocument(array).toJson(QJsonDocument::Compact).toBase64());
    }

private:
    template<typename T>
    void installIfMissing(QVObjectType type, T (*fromRow)(const QVariantMap &),
                          ColumnMap (*toRow)(const T &) = nullptr)
    {
        const ObjectRowMappings::Mapping existing = ObjectRowMappings::mapping(type);
        // A mapping without a writer counts as missing only when a writer is offered here. It is
        // then replaced as a whole, its reader included; when toRow is null, an existing reader is
        // enough to leave the kind alone.
        if (existing.fromRow && (existing.toRow || !toRow))
            return;
        // Kept before the install below overwrites the entry, as the destructor has no other
        // source for it.
        m_previous[type] = existing;
        // Both branches are a std::function, so the conditional has one type; the empty one means
        // that the kind has no writer.
        ObjectRowMappings::install<T>(type, fromRow,
                                      toRow ? std::function<ColumnMap(const T &)>(toRow)
                                            : std::function<ColumnMap(const T &)>());
    }

    // A column that is not in the row gives an invalid QVariant, for which isNull is true, so the
    // readers treat an absent column and a stored NULL alike. Such a value turns into 0 or an
    // empty string when converted.
    static QVariant value(const QVariantMap &row, const char *column)
    {
        return row.value(QLatin1String(column));
    }
    // A null column reads as 0 seconds, the epoch itself, so callers with an optional date test
    // for null first.
    static QDateTime instant(const QVariantMap &row, const char *column)
    {
        return DateTimeExt::fromSecondsSinceEpoch(value(row, column).toLongLong());
    }
    // Unlike instant, this keeps a null column apart as nullopt and converts with
    // fromUtcTimestampToLocal. Its counterpart for writing is secondsSinceEpochUtc, as in
    // eventToRow.
    static std::optional<QDateTime> wallClock(const QVariantMap &row, const char *column)
    {
        const QVariant stored = value(row, column);
        if (stored.isNull())
            return std::nullopt;
        return DateTimeExt::fromUtcTimestampToLocal(stored.toLongLong());
    }
    // The readers expect the parent's uuid in this column, while checklistToRow writes the
    // parent's internal id to "parent_id". A query that feeds them therefore has to supply the
    // uuid under the name "parent".
    static std::optional<QString> parent(const QVariantMap &row)
    {
        const QVariant stored = value(row, "parent");
        return stored.isNull() ? std::nullopt : std::optional<QString>(stored.toString());
    }
    // Gives a piece of SQL instead of a value, so that the internal id is looked up by the
    // database from the uuid. The uuid is bound to the placeholder, but SQL cannot bind a table
    // name, so it goes into the text and must be a fixed name such as Task.
    static QVariant parentReference(const QString &table, const std::optional<QString> &uuid)
    {
        if (!uuid)
            return {};
        return sqlFragment(QStringLiteral("SELECT \"internal_id\" FROM \"%1\" WHERE \"uuid\" = ?").arg(table),
                           { *uuid });
    }

    // Works for types with the members internalId, uuid, changedDate and isSynced. A null internal
    // id leaves the member as it was instead of making it 0, and a null is_synced counts as not
    // synced.
    template<typename T> static void readSync(T &object, const QVariantMap &row)
    {
        if (!value(row, "internal_id").isNull())
            object.internalId = value(row, "internal_id").toLongLong();
        object.uuid = value(row, "uuid").toString();
        object.changedDate = instant(row, "changed_date");
        object.isSynced = value(row, "is_synced").toLongLong() > 0;
    }
    template<typename T> static void readObject(T &object, const QVariantMap &row)
    {
        readSync(object, row);
        object.title = value(row, "title").toString();
        object.state = enumFromCode<QVObjectState>(value(row, "state").toLongLong());
        object.parentUuid = parent(row);
        object.creationDate = instant(row, "creation_date");
    }
    template<typename T> static void readDated(T &object, const QVariantMap &row)
    {
        readObject(object, row);
        object.objectStatus = enumFromCode<QVObjectStatus>(value(row, "status").toLongLong());
        const QString contexts = value(row, "contexts").toString();
        // Splitting an empty string gives a list with one empty entry, so that case is handled
        // apart: "a,b" gives two uuids, while an empty or null column gives none.
        object.contextUuids = contexts.isEmpty() ? QStringList() : contexts.split(QLatin1Char(','));
        // These three are wall-clock dates that may be absent, while creation_date and
        // changed_date are read with instant.
        object.startDate = wallClock(row, "start_date");
        object.endDate = wallClock(row, "end_date");
        object.completionDate = wallClock(row, "completion_date");
    }

    static QVFolder folderFromRow(const QVariantMap &row)
    {
        QVFolder folder;
        readObject(folder, row);
        return folder;
    }
    static QVContext contextFromRow(const QVariantMap &row)
    {
        QVContext context;
        readObject(context, row);
        return context;
    }
    static QVProject projectFromRow(const QVariantMap &row)
    {
        QVProject project;
        readDated(project, row);
        project.iconId = value(row, "icon_id").toLongLong();
        return project;
    }
    static QVTask taskFromRow(const QVariantMap &row)
    {
        QVTask task;
        readDated(task, row);
        // A null column is passed on as nullopt, so that it stays distinct from a stored empty
        // text.
        task.repetition = repetitionFromString(
            value(row, "repetition").isNull() ? std::nullopt
                                              : std::optional<QString>(value(row, "repetition").toString()));
        return task;
    }

    static QVChecklist checklistFromRow(const QVariantMap &row)
    {
        QVChecklist item;
        // readObject would also set a creation date, which is not read for checklist items, so the
        // other fields are read one by one here.
        readSync(item, row);
        item.title = value(row, "title").toString();
        item.state = enumFromCode<QVObjectState>(value(row, "state").toLongLong());
        item.parentUuid = parent(row);
        // Without the test a null column would turn into a task date at the epoch.
        if (!value(row, "task_date").isNull())
            item.taskDate = instant(row, "task_date");
        return item;
    }
    static ColumnMap checklistToRow(const QVChecklist &item)
    {
        // The parent is looked up in the Task table. Unset optionals go out as null, which
        // checklistFromRow leaves unset, and the dates use secondsSinceEpoch because it reads them
        // with instant.
        return { { QStringLiteral("uuid"), item.uuid },
                 { QStringLiteral("title"), item.title },
                 { QStringLiteral("state"), enumCode(item.state) },
                 { QStringLiteral("internal_id"), item.internalId ? QVariant(*item.internalId) : QVariant() },
                 { QStringLiteral("parent_id"),
                   parentReference(QStringLiteral("Task"), item.parentUuid.value_or(QString())) },
                 { QStringLiteral("changed_date"), DateTimeExt::secondsSinceEpoch(item.changedDate) },
                 { QStringLiteral("is_synced"), item.isSynced ? 1 : 0 },
                 { QStringLiteral("task_date"),
                   item.taskDate ? QVariant(DateTimeExt::secondsSinceEpoch(*item.taskDate)) : QVariant() } };
    }

    static QVResource resourceFromRow(const QVariantMap &row)
    {
        QVResource resource(enumFromCode<QVResourceType>(value(row, "type").toLongLong()),
                            instant(row, "creation_date"), value(row, "metadata").toString(), parent(row));
        // Runs after the constructor, so that the stored uuid and changed date replace whatever
        // the constructor set.
        readSync(resource, row);
        resource.state = enumFromCode<QVObjectState>(value(row, "state").toLongLong());
        return resource;
    }

    static QVTiming timingFromRow(const QVariantMap &row)
    {
        // The parent is read as plain text here, so a null becomes an empty string and not
        // nullopt. start_date goes through instant, although the column of the same name in
        // projects and tasks goes through wallClock.
        QVTiming timing(value(row, "parent").toString(),
                        enumFromCode<QVObjectType>(value(row, "parent_type").toLongLong()),
                        instant(row, "start_date"));
        readSync(timing, row);
        if (!value(row, "stop_date").isNull())
            timing.stopDate = instant(row, "stop_date");
        timing.state = enumFromCode<QVObjectState>(value(row, "state").toLongLong());
        return timing;
    }

    static QVEvent eventFromRow(const QVariantMap &row)
    {
        // readSync does not fit here: no changed date is read for an event, and its uuid column
        // holds a hash that is not read back.
        QVEvent event;
        if (!value(row, "internal_id").isNull())
            event.internalId = value(row, "internal_id").toLongLong();
        event.objectUuid = value(row, "object_uuid").toString();
        event.type = enumFromCode<QVEventType>(value(row, "event_type").toLongLong());
        // The row must have an event_date, as the optional is taken to be set.
        event.date = *wallClock(row, "event_date");
        event.isSynced = value(row, "is_synced").toLongLong() > 0;
        return event;
    }
    static ColumnMap eventToRow(const QVEvent &event)
    {
        // The uuid is worked out from the event by eventHash. The date uses the UTC form because
        // eventFromRow reads it with wallClock.
        return { { QStringLiteral("internal_id"),
                   event.internalId ? QVariant(*event.internalId) : QVariant() },
                 { QStringLiteral("uuid"), event.eventHash() },
                 { QStringLiteral("object_uuid"), event.objectUuid },
                 { QStringLiteral("event_type"), enumCode(event.type) },
                 { QStringLiteral("event_date"), DateTimeExt::secondsSinceEpochUtc(event.date) },
                 { QStringLiteral("is_synced"), event.isSynced ? 1 : 0 } };
    }

    static QVReminder reminderFromRow(const QVariantMap &row)
    {
        QVReminder reminder;
        reminder.internalId = value(row, "internal_id").toLongLong();
        reminder.type = enumFromCode<QVReminderType>(value(row, "type").toLongLong());
        reminder.objectId = value(row, "object_id").toLongLong();
        reminder.ownerObjectType = enumFromCode<QVObjectType>(value(row, "object_type").toLongLong());
        // A stored 0 is set as an offset, while null leaves the member at its default.
        if (!value(row, "offset").isNull())
            reminder.offset = value(row, "offset").toLongLong();
        reminder.dateTime = wallClock(row, "date_time");
        return reminder;
    }

    static QVSorting sortingFromRow(const QVariantMap &row)
    {
        // Null columns leave listItems, isSynced, state and changedDate untouched, so a sorting
        // that never had them can be told from one with stored values such as 0.
        QVSorting sorting;
        sorting.internalId = value(row, "internal_id").toLongLong();
        sorting.listType = enumFromCode<QVSortingListType>(value(row, "list_type").toLongLong());
        sorting.listId = value(row, "list_id").toString();
        sorting.type = enumFromCode<QVSortingType>(value(row, "type").toLongLong());
        if (!value(row, "list_items").isNull())
            sorting.listItems = value(row, "list_items").toString().split(QLatin1Char(','));
        if (!value(row, "is_synced").isNull())
            sorting.isSynced = value(row, "is_synced").toLongLong() > 0;
        if (!value(row, "state").isNull())
            sorting.state = enumFromCode<QVObjectState>(value(row, "state").toLongLong());
        if (!value(row, "changed_date").isNull())
            sorting.changedDate = instant(row, "changed_date");
        return sorting;
    }
    static ColumnMap sortingToRow(const QVSorting &sorting)
    {
        // Unset optionals are written as null, so that sortingFromRow leaves them unset again. The
        // items are joined with commas and split at commas, so no item may contain one: "a" and
        // "b" are stored as "a,b".
        return { { QStringLiteral("state"), sorting.state ? QVariant(enumCode(*sorting.state)) : QVariant() },
                 { QStringLiteral("type"), enumCode(sorting.type) },
                 { QStringLiteral("internal_id"),
                   sorting.internalId ? QVariant(*sorting.internalId) : QVariant() },
                 { QStringLiteral("list_type"), enumCode(sorting.listType) },
                 { QStringLiteral("list_id"), sorting.listId },
                 { QStringLiteral("list_items"),
                   sorting.listItems ? QVariant(sorting.listItems->join(QLatin1Char(','))) : QVariant() },
                 { QStringLiteral("is_synced"),
                   sorting.isSynced ? QVariant(*sorting.isSynced ? 1 : 0) : QVariant() },
                 { QStringLiteral("changed_date"),
                   sorting.changedDate ? QVariant(DateTimeExt::secondsSinceEpoch(*sorting.changedDate))
                                       : QVariant() } };
    }

    static AiDialogData aiDialogFromRow(const QVariantMap &row)
    {
        // Undoes encodeResponses from the outside in: Base64, then JSON, then the array. A null
        // column or text that is not valid JSON gives an empty document, whose array is empty, so
        // the dialog then has no exchanges.
        const QJsonArray array =
            QJsonDocument::fromJson(QByteArray::fromBase64(value(row, "dialog_data").toString().toLatin1()))
                .array();
        QList<AiResponseData> responses;
        for (const QJsonValue &element : array) {
            const QJsonObject exchange = element.toObject();
            QStringList citations;
            for (const QJsonValue &citation : exchange.value(QStringLiteral("citations")).toArray())
                citations.append(citation.toString());
            responses.append({ exchange.value(QStringLiteral("requestString")).toString(),
                               exchange.value(QStringLiteral("responseString")).toString(), citations });
        }
        AiDialogData dialog(responses, instant(row, "creation_date"));
        readSync(dialog, row);
        return dialog;
    }
    static ColumnMap aiDialogToRow(const AiDialogData &dialog)
    {
        // dialog_data must come from encodeResponses, the form that aiDialogFromRow decodes.
        return { { QStringLiteral("internal_id"),
                   dialog.internalId ? QVariant(*dialog.internalId) : QVariant() },
                 { QStringLiteral("uuid"), dialog.uuid },
                 { QStringLiteral("title"), dialog.title },
                 { QStringLiteral("dialog_data"), encodeResponses(dialog.responses) },
                 { QStringLiteral("creation_date"), DateTimeExt::secondsSinceEpoch(dialog.creationDate) },
                 { QStringLiteral("changed_date"), DateTimeExt::secondsSinceEpoch(dialog.changedDate) },
                 { QStringLiteral("is_synced"), dialog.isSynced ? 1 : 0 } };
    }

    // Has an entry only for the kinds this object replaced; its value may be an empty mapping.
    std::map<QVObjectType, ObjectRowMappings::Mapping> m_previous;
};

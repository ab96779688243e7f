#include "core/data/mapper/db_item_records.h"

#include "core/data/database/object_table.h"
#include "core/data/mapper/row_values.h"
#include "core/domain/model/qv_enum_traits.h"
#include "core/domain/model/qv_enums.h"

using namespace row_values;

namespace {

QString itemKey(const char *name)
{
    return QLatin1String(name);
}

} // namespace

DbChecklist DbChecklist::fromMap(const RowView &row)
{
    DbChecklist item;
    item.uuid = requiredText(row, "uuid");
    item.title = requiredText(row, "title");
    item.state = integer(row, "state");
    item.internalId = optionalInteger(row, "internal_id");
    item.parentId = requiredText(row, "parent");
    item.changedDate = integer(row, "changed_date");
    item.isSynced = integer(row, "is_synced");
    item.taskDate = optionalInteger(row, "task_date");
    return item;
}

ColumnMap DbChecklist::toMap() const
{
    ColumnMap columns { { itemKey("uuid"), uuid },          { itemKey("title"), title },
                        { itemKey("state"), state },        { itemKey("internal_id"), orNull(internalId) },
                        { itemKey("parent_id"), parentId }, { itemKey("changed_date"), changedDate },
                        { itemKey("is_synced"), isSynced }, { itemKey("task_date"), orNull(taskDate) } };
    columns.insert(itemKey("parent_id"), parentIdSelector(QStringLiteral("Task"), parentId));
    return columns;
}

DbResource DbResource::fromMap(const RowView &row)
{
    DbResource resource;
    resource.internalId = optionalInteger(row, "internal_id");
    resource.type = integer(row, "type");
    resource.uuid = text(row, "uuid");
    resource.metadata = text(row, "metadata");
    resource.creationDate = integer(row, "creation_date");
    resource.changedDate = integer(row, "changed_date");
    resource.state = integer(row, "state");
    resource.isSynced = integer(row, "is_synced");
    resource.parentId = readParentUuid(row);
    return resource;
}

ColumnMap DbResource::toMap() const
{
    return { { itemKey("internal_id"), orNull(internalId) },
             { itemKey("type"), type },
             { itemKey("uuid"), uuid },
             { itemKey("metadata"), metadata },
             { itemKey("creation_date"), creationDate },
             { itemKey("changed_date"), changedDate },
             { itemKey("state"), state },
             { itemKey("is_synced"), isSynced },
             { itemKey("parent_id"), parentIdSelector(QStringLiteral("FileFolder"), parentId) } };
}

DbTiming DbTiming::fromMap(const RowView &row)
{
    DbTiming timing;
    timing.uuid = requiredText(row, "uuid");
    timing.internalId = optionalInteger(row, "internal_id");
    timing.parentId = requiredText(row, "parent");
    timing.parentType = requiredInteger(row, "parent_type");
    timing.isSynced = integer(row, "is_synced");
    timing.startDate = requiredInteger(row, "start_date");
    timing.stopDate = optionalInteger(row, "stop_date");
    timing.state = integer(row, "state");
    timing.changedDate = requiredInteger(row, "changed_date");
    return timing;
}

ColumnMap DbTiming::toMap() const
{
    ColumnMap columns { { itemKey("uuid"), uuid },
                        { itemKey("internal_id"), orNull(internalId) },
                        { itemKey("parent_id"), parentId },
                        { itemKey("parent_type"), parentType },
                        { itemKey("is_synced"), isSynced },
                        { itemKey("start_date"), startDate },
                        { itemKey("stop_date"), orNull(stopDate) },
                        { itemKey("state"), state },
                        { itemKey("changed_date"), changedDate } };
    // Validates the code: every kind has a table.
    const int code = enumCode(enumFromCode<QVObjectType>(parentType));
    columns.insert(itemKey("parent_id"), parentIdSelector(ObjectTable::forCode(code)->tableName, parentId));
    return columns;
}

DbEvent DbEvent::fromMap(const RowView &row)
{
    DbEvent event;
    event.internalId = optionalInteger(row, "internal_id");
    event.uuid = text(row, "uuid");
    event.objectUuid = text(row, "object_uuid");
    event.eventType = integer(row, "event_type");
    event.eventDate = integer(row, "event_date");
    event.isSynced = integer(row, "is_synced");
    return event;
}

ColumnMap DbEvent::toMap() const
{
    return { { itemKey("internal_id"), orNull(internalId) }, { itemKey("uuid"), uuid },
             { itemKey("object_uuid"), objectUuid },         { itemKey("event_type"), eventType },
             { itemKey("event_date"), eventDate },           { itemKey("is_synced"), isSynced } };
}

DbReminder DbReminder::fromMap(const RowView &row)
{
    DbReminder reminder;
    reminder.internalId = optionalInteger(row, "internal_id");
    reminder.objectId = requiredInteger(row, "object_id");
    reminder.objectType = requiredInteger(row, "object_type");
    reminder.type = requiredInteger(row, "type");
    reminder.dateType = optionalInteger(row, "date_type");
    reminder.offset = optionalInteger(row, "offset");
    reminder.dateTime = optionalInteger(row, "date_time");
    reminder.isSynced = integer(row, "is_synced");
    reminder.state = integer(row, "state");
    reminder.creationDate = integer(row, "creation_date");
    reminder.changedDate = integer(row, "changed_date");
    return reminder;
}

DbSorting DbSorting::fromMap(const RowView &row)
{
    DbSorting sorting;
    sorting.state = optionalInteger(row, "state");
    sorting.type = requiredInteger(row, "type");
    sorting.internalId = optionalInteger(row, "internal_id");
    sorting.listType = requiredInteger(row, "list_type");
    sorting.listId = requiredText(row, "list_id");
    sorting.listItems = optionalText(row, "list_items");
    sorting.isSynced = optionalInteger(row, "is_synced");
    sorting.changedDate = optionalInteger(row, "changed_date");
    return sorting;
}

ColumnMap DbSorting::toMap() const
{
    return { { itemKey("state"), orNull(state) },
             { itemKey("type"), type },
             { itemKey("internal_id"), orNull(internalId) },
             { itemKey("list_type"), listType },
             { itemKey("list_id"), listId },
             { itemKey("list_items"), orNull(listItems) },
             { itemKey("is_synced"), orNull(isSynced) },
             { itemKey("changed_date"), orNull(changedDate) } };
}

DbAiDialog DbAiDialog::fromMap(const RowView &row)
{
    DbAiDialog dialog;
    dialog.internalId = optionalInteger(row, "internal_id");
    dialog.uuid = text(row, "uuid");
    dialog.title = text(row, "title");
    dialog.dialogData = text(row, "dialog_data");
    dialog.creationDate = integer(row, "creation_date");
    dialog.changedDate = integer(row, "changed_date");
    dialog.isSynced = integer(row, "is_synced");
    return dialog;
}

ColumnMap DbAiDialog::toMap() const
{
    return { { itemKey("internal_id"), orNull(internalId) },
             { itemKey("uuid"), uuid },
             { itemKey("title"), title },
             { itemKey("dialog_data"), dialogData },
             { itemKey("creation_date"), creationDate },
             { itemKey("changed_date"), changedDate },
             { itemKey("is_synced"), isSynced } };
}

/*
 * Copies attachment folders between result rows and column values without decoding codes or
 * seconds, both directions naming the same columns except for the parent, so a new column must be
 * added to each.
 */
#include "core/data/mapper/db_object_records.h"

#include "core/data/mapper/row_values.h"

using namespace row_values;

namespace {

// Parents are folders too, so the parent lookup searches this same table.
const QString kFileFolder = QStringLiteral("FileFolder");

QString key(const char *name)
{
    return QLatin1String(name);
}

} // namespace

DbFileFolder DbFileFolder::fromMap(const RowView &row)
{
    DbFileFolder folder;
    folder.uuid = text(row, "uuid");
    folder.title = text(row, "title");
    folder.state = integer(row, "state");
    folder.type = integer(row, "type");
    folder.internalId = optionalInteger(row, "internal_id");
    // Not symmetric with toMap, whose parent_id entry is a lookup expression rather than a uuid.
    folder.parentId = readParentUuid(row);
    folder.creationDate = integer(row, "creation_date");
    folder.changedDate = integer(row, "changed_date");
    folder.isSynced = integer(row, "is_synced");
    return folder;
}

ColumnMap DbFileFolder::toMap() const
{
    // A folder without a row id gives NULL for internal_id, not 0.
    return { { key("uuid"), uuid },
             { key("title"), title },
             { key("state"), state },
             { key("type"), type },
             { key("internal_id"), orNull(internalId) },
             { key("parent_id"), parentIdSelector(kFileFolder, parentId) },
             { key("creation_date"), creationDate },
             { key("changed_date"), changedDate },
             { key("is_synced"), isSynced } };
}

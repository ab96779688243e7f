/*
 * Carries one resource record from a database row into plain members and back into a column map.
 * The scalar columns are copied under the same names in both directions, whereas the parent goes
 * through a helper each way.
 */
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

DbResource DbResource::fromMap(const RowView &row)
{
    DbResource resource;
    // This is the one column read as optional; toMap passes it through orNull, so a record without
    // a number can still be written.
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
    // The parent is written as a selector built from "FileFolder" and parentId, not as the bare
    // member value.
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

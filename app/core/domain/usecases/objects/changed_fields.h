#pragma once

#include "core/domain/model/field_names.h"
#include "core/domain/model/qv_sync_object.h"

#include <initializer_list>

// The changed-field names a command records before it saves: "uuid", "changed_date", then `names`,
// then (for an object the server has not received yet) the names still pending from earlier edits.
template<typename Names = std::initializer_list<FieldName>>
void recordChangedFields(QVSyncObject &object, const Names &names)
{
    SyncFields fields = { field_names::uuid, field_names::changedDate };
    for (const FieldName &name : names)
        fields.insert(name);
    if (!object.isSynced) {
        for (const QString &pending : object.syncFields)
            fields.insert(pending);
    }
    object.syncFields = std::move(fields);
}

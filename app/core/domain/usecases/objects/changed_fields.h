#pragma once

#include "core/domain/model/qv_sync_object.h"

#include <initializer_list>

// The changed-field names a command records before it saves: "uuid", "changed_date", then `names`,
// then (for an object the server has not received yet) the names still pending from earlier edits.
inline void recordChangedFields(QVSyncObject &object, std::initializer_list<const char *> names)
{
    SyncFields fields = { QStringLiteral("uuid"), QStringLiteral("changed_date") };
    for (const char *name : names)
        fields.insert(QString::fromLatin1(name));
    if (!object.isSynced) {
        for (const QString &pending : object.syncFields)
            fields.insert(pending);
    }
    object.syncFields = std::move(fields);
}

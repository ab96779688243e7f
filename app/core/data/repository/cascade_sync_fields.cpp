/*
 * Updates the changed-field names of an object without giving names to one that waits to be sent
 * whole.
 */
#include "core/data/repository/cascade_sync_fields.h"

namespace cascade_sync_fields {

void restate(QVSyncObject &object, const QStringList &names)
{
    if (object.syncFields.isEmpty() && !object.isSynced)
        return;
    SyncFields fields = SyncFields::fromRange(names);
    // With "state" as the new name and "title" already waiting, an unsynchronised object ends with
    // "state" and "title", a synchronised one with "state" alone.
    if (!object.isSynced) {
        for (const QString &name : object.syncFields)
            fields.insert(name);
    }
    object.syncFields = fields;
}

void add(QVSyncObject &object, const QStringList &names)
{
    if (object.syncFields.isEmpty())
        return;
    for (const QString &name : names)
        object.syncFields.insert(name);
}

} // namespace cascade_sync_fields

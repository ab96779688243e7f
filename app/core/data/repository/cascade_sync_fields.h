#pragma once

#include "core/domain/model/qv_sync_object.h"

#include <QtCore/QStringList>

// The changed-field names that a save gives an object it changes on the caller's behalf (a
// reopened project, the children of a cascade). An unsynchronised object whose set is empty waits
// to be sent whole, so its set stays empty.
namespace cascade_sync_fields {

// `names` first, then the previous names when the object is not synchronised.
void restate(QVSyncObject &object, const QStringList &names);
// `names` added behind the names already waiting; an empty set (the whole object) stays empty.
void add(QVSyncObject &object, const QStringList &names);

} // namespace cascade_sync_fields

#pragma once

#include "core/data/api/wire_values.h"
#include "core/domain/model/qv_checklist.h"
#include "core/domain/model/qv_context.h"
#include "core/domain/model/qv_event.h"
#include "core/domain/model/qv_file_folder.h"
#include "core/domain/model/qv_folder.h"
#include "core/domain/model/qv_project.h"
#include "core/domain/model/qv_resource.h"
#include "core/domain/model/qv_task.h"
#include "core/domain/model/qv_timing.h"

#include <QtCore/QJsonArray>
#include <QtCore/QStringList>

#include <optional>

// Domain objects to wire records and back, from their field tables. See wire_values for the forms
// of dates; a received enumeration code outside its list fails with UnknownEnumCodeException;
// `fromJson` leaves the row id absent, `isSynced` false and the changed-field set empty. Writing an
// attachment fails with ResourceMetaDataException when its metadata lacks a key or holds the wrong
// kind.
namespace wire_mappers {

using wire_values::fromJsonContextList;
using wire_values::fromUtcDateString;
using wire_values::toJsonContextList;

// The record of an object of a synchronised kind, keys in the documented order.
template<typename T> OrderedJsonObject toJson(const T &object);
// The object of a received record (not for events, which the sync engine reads itself).
template<typename T> T fromJson(const QJsonObject &json);

} // namespace wire_mappers

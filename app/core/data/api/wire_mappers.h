#pragma once

#include "core/data/api/api_records.h"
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

// Domain objects to wire records and back. See wire_values for the forms of dates; a received
// enumeration code outside its list fails with UnknownEnumCodeException. The kinds with a field
// table are written and read from it; `fromJson` leaves the row id absent, `isSynced` false and the
// changed-field set empty.
namespace wire_mappers {

using wire_values::fromJsonContextList;
using wire_values::fromUtcDateString;
using wire_values::toJsonContextList;

// The record of an object, keys in the documented order.
OrderedJsonObject toJson(const QVTask &task);
OrderedJsonObject toJson(const QVProject &project);
OrderedJsonObject toJson(const QVFolder &folder);
OrderedJsonObject toJson(const QVContext &context);
OrderedJsonObject toJson(const QVFileFolder &folder);
OrderedJsonObject toJson(const QVChecklist &item);
OrderedJsonObject toJson(const QVResource &resource);
OrderedJsonObject toJson(const QVTiming &timing);
OrderedJsonObject toJson(const QVEvent &event);

// The object of a received record (not for events, which the sync engine reads itself).
template<typename T> T fromJson(const QJsonObject &json);

ApiFileFolder toApi(const QVFileFolder &folder);
QVFileFolder fromApi(const ApiFileFolder &record);

ApiChecklist toApi(const QVChecklist &item);
QVChecklist fromApi(const ApiChecklist &record);

// Fails with ResourceMetaDataException when the metadata lacks a key or holds the wrong kind.
ApiResource toApi(const QVResource &resource);
QVResource fromApi(const ApiResource &record);

// A parent kind that is not folder, project, context, task, event, reminder, sorting or timing
// fails with WireFormatException.
ApiTiming toApi(const QVTiming &timing);
QVTiming fromApi(const ApiTiming &record);

// Received events are turned into domain events by the sync engine itself.
ApiEvent toApi(const QVEvent &event);

} // namespace wire_mappers

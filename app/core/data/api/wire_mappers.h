#pragma once

#include "core/data/api/api_container_records.h"
#include "core/data/api/api_records.h"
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

// Domain objects to wire records and back.
//
// Instants (creation and change dates, timing start and stop, a checklist item's occurrence day)
// travel as their UTC time and come back as the same moment in local time; an empty or malformed
// instant fails with WireFormatException. Wall-clock values (start, end and completion dates, the
// event date) travel as their local fields followed by "Z" and come back as the same fields in any
// time zone; a missing or malformed one reads as absent. Milliseconds are dropped. A received
// enumeration code outside its list fails with UnknownEnumCodeException.
//
// `fromApi` leaves the row id absent, `isSynced` false and the changed-field set empty.
namespace wire_mappers {

// [{"uuid": u}, …] in list order.
QJsonArray toJsonContextList(const QStringList &uuids);
// The uuids in array order; elements that are not objects and empty uuids are skipped, an object
// whose "uuid" is missing or not text fails with WireFormatException.
QStringList fromJsonContextList(const QJsonArray &array);
// The local value with the year, month, day, hour, minute and second written in the text (for a
// text with an offset: those of its UTC time); none for absent, empty or malformed text.
std::optional<QDateTime> fromUtcDateString(const std::optional<QString> &text);

ApiTask toApi(const QVTask &task);
QVTask fromApi(const ApiTask &record);

ApiProject toApi(const QVProject &project);
QVProject fromApi(const ApiProject &record);

ApiFolder toApi(const QVFolder &folder);
QVFolder fromApi(const ApiFolder &record);

ApiContext toApi(const QVContext &context);
QVContext fromApi(const ApiContext &record);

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

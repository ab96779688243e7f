/*
 * Forwards each conversion to `WireMapper<T>` and fixes the list of kinds the rest of the program
 * can convert. The header only declares the two templates and their bodies are here, so callers
 * elsewhere link against the explicit instantiations below. A kind that is not listed compiles in
 * the caller but fails at link time.
 */
#include "core/data/api/wire_mappers.h"

#include "core/data/mapper/checklist_field_table.h"
#include "core/data/mapper/context_field_table.h"
#include "core/data/mapper/event_field_table.h"
#include "core/data/mapper/file_folder_field_table.h"
#include "core/data/mapper/folder_field_table.h"
#include "core/data/mapper/project_field_table.h"
#include "core/data/mapper/resource_field_table.h"
#include "core/data/mapper/task_field_table.h"
#include "core/data/mapper/timing_field_table.h"

namespace wire_mappers {

template<typename T> OrderedJsonObject toJson(const T &object)
{
    return WireMapper<T>::toJson(object);
}

template<typename T> T fromJson(const QJsonObject &json)
{
    return WireMapper<T>::fromJson(json);
}

// A new kind needs its own line here, with its `WireMapper` visible by this point.
template OrderedJsonObject toJson(const QVTask &);
template OrderedJsonObject toJson(const QVProject &);
template OrderedJsonObject toJson(const QVFolder &);
template OrderedJsonObject toJson(const QVContext &);
template OrderedJsonObject toJson(const QVFileFolder &);
template OrderedJsonObject toJson(const QVChecklist &);
template OrderedJsonObject toJson(const QVTiming &);
template OrderedJsonObject toJson(const QVEvent &);
template OrderedJsonObject toJson(const QVResource &);

// `QVEvent` has no line in this group, so reading one through `fromJson` does not link.
template QVTask fromJson(const QJsonObject &);
template QVProject fromJson(const QJsonObject &);
template QVFolder fromJson(const QJsonObject &);
template QVContext fromJson(const QJsonObject &);
template QVFileFolder fromJson(const QJsonObject &);
template QVChecklist fromJson(const QJsonObject &);
template QVTiming fromJson(const QJsonObject &);
template QVResource fromJson(const QJsonObject &);

} // namespace wire_mappers

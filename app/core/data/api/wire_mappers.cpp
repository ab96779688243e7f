#include "core/data/api/wire_mappers.h"

#include "core/data/api/wire_reader.h"
#include "core/data/mapper/checklist_field_table.h"
#include "core/data/mapper/context_field_table.h"
#include "core/data/mapper/event_field_table.h"
#include "core/data/mapper/file_folder_field_table.h"
#include "core/data/mapper/folder_field_table.h"
#include "core/data/mapper/project_field_table.h"
#include "core/data/mapper/task_field_table.h"
#include "core/data/mapper/timing_field_table.h"
#include "core/domain/util/date_time_string_formatter.h"

namespace wire_mappers {

using wire_values::instantFrom;
using wire_values::instantText;
using wire_values::optionalInstantFrom;

// ---- the kinds with a field table

template<typename T> OrderedJsonObject toJson(const T &object)
{
    return WireMapper<T>::toJson(object);
}

template<typename T> T fromJson(const QJsonObject &json)
{
    return WireMapper<T>::fromJson(json);
}

template OrderedJsonObject toJson(const QVTask &);
template OrderedJsonObject toJson(const QVProject &);
template OrderedJsonObject toJson(const QVFolder &);
template OrderedJsonObject toJson(const QVContext &);
template OrderedJsonObject toJson(const QVFileFolder &);
template OrderedJsonObject toJson(const QVChecklist &);
template OrderedJsonObject toJson(const QVTiming &);
template OrderedJsonObject toJson(const QVEvent &);

template QVTask fromJson(const QJsonObject &);
template QVProject fromJson(const QJsonObject &);
template QVFolder fromJson(const QJsonObject &);
template QVContext fromJson(const QJsonObject &);
template QVFileFolder fromJson(const QJsonObject &);
template QVChecklist fromJson(const QJsonObject &);
template QVTiming fromJson(const QJsonObject &);

// ---- attachments, through their wire record

template<> OrderedJsonObject toJson(const QVResource &resource)
{
    return toApi(resource).toJson();
}

template<> QVResource fromJson<QVResource>(const QJsonObject &json)
{
    return fromApi(ApiResource::fromJson(json));
}

ApiResource toApi(const QVResource &resource)
{
    const QVFileResource file(resource);
    ApiResource record;
    record.fileHash = resource.uuid;
    record.fileName = file.fileName();
    record.originalName = file.originalFileName();
    record.size = file.fileSize();
    record.creationDate = instantText(resource.creationDate);
    record.changedDate = instantText(resource.changedDate);
    record.fileFolder = resource.fileFolderUuid;
    record.type = enumCode(resource.type);
    record.state = enumCode(resource.state);
    return record;
}

QVResource fromApi(const ApiResource &record)
{
    QVResource resource(
        enumFromCode<QVResourceType>(record.type), instantFrom(record.creationDate, "creation_date"),
        QVFileResource::encodeMetaData(record.fileName, record.originalName, record.size), record.fileFolder);
    resource.uuid = record.fileHash;
    resource.changedDate = instantFrom(record.changedDate, "changed_date");
    resource.state = enumFromCode<QVObjectState>(record.state);
    return resource;
}

} // namespace wire_mappers

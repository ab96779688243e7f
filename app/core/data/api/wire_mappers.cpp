#include "core/data/api/wire_mappers.h"

#include "core/data/api/wire_reader.h"
#include "core/data/mapper/context_field_table.h"
#include "core/data/mapper/folder_field_table.h"
#include "core/data/mapper/project_field_table.h"
#include "core/data/mapper/task_field_table.h"
#include "core/domain/util/date_time_string_formatter.h"

namespace wire_mappers {

using wire_values::instantFrom;
using wire_values::instantText;
using wire_values::optionalInstantFrom;

namespace {

// The kind named by a table name: first letter upper case, the rest lower case, one of the kinds
// that have their own table of timings' parents.
// TODO(records): use the shared table-name helper once the row records are on main.
QVObjectType typeFromTable(const QString &name)
{
    if (name.isEmpty())
        throw WireFormatException(QStringLiteral("An empty kind name"));
    const QString normalised = name.left(1).toUpper() + name.mid(1).toLower();
    static const QList<std::pair<QString, QVObjectType>> kinds = {
        { QStringLiteral("Folder"), QVObjectType::folder },
        { QStringLiteral("Project"), QVObjectType::project },
        { QStringLiteral("Context"), QVObjectType::context },
        { QStringLiteral("Task"), QVObjectType::task },
        { QStringLiteral("Event"), QVObjectType::event },
        { QStringLiteral("Reminder"), QVObjectType::reminder },
        { QStringLiteral("Sorting"), QVObjectType::sorting },
        { QStringLiteral("Timing"), QVObjectType::timing },
    };
    for (const auto &[table, type] : kinds) {
        if (table == normalised)
            return type;
    }
    throw WireFormatException(QStringLiteral("Unsupported kind of a timing's parent"));
}

} // namespace

// ---- the kinds with a field table

OrderedJsonObject toJson(const QVTask &task)
{
    return WireMapper<QVTask>::toJson(task);
}

OrderedJsonObject toJson(const QVProject &project)
{
    return WireMapper<QVProject>::toJson(project);
}

OrderedJsonObject toJson(const QVFolder &folder)
{
    return WireMapper<QVFolder>::toJson(folder);
}

OrderedJsonObject toJson(const QVContext &context)
{
    return WireMapper<QVContext>::toJson(context);
}

template<> QVTask fromJson<QVTask>(const QJsonObject &json)
{
    return WireMapper<QVTask>::fromJson(json);
}

template<> QVProject fromJson<QVProject>(const QJsonObject &json)
{
    return WireMapper<QVProject>::fromJson(json);
}

template<> QVFolder fromJson<QVFolder>(const QJsonObject &json)
{
    return WireMapper<QVFolder>::fromJson(json);
}

template<> QVContext fromJson<QVContext>(const QJsonObject &json)
{
    return WireMapper<QVContext>::fromJson(json);
}

// ---- the kinds with wire records

OrderedJsonObject toJson(const QVFileFolder &folder)
{
    return toApi(folder).toJson();
}

OrderedJsonObject toJson(const QVChecklist &item)
{
    return toApi(item).toJson();
}

OrderedJsonObject toJson(const QVResource &resource)
{
    return toApi(resource).toJson();
}

OrderedJsonObject toJson(const QVTiming &timing)
{
    return toApi(timing).toJson();
}

OrderedJsonObject toJson(const QVEvent &event)
{
    return toApi(event).toJson();
}

template<> QVFileFolder fromJson<QVFileFolder>(const QJsonObject &json)
{
    return fromApi(ApiFileFolder::fromJson(json));
}

template<> QVChecklist fromJson<QVChecklist>(const QJsonObject &json)
{
    return fromApi(ApiChecklist::fromJson(json));
}

template<> QVResource fromJson<QVResource>(const QJsonObject &json)
{
    return fromApi(ApiResource::fromJson(json));
}

template<> QVTiming fromJson<QVTiming>(const QJsonObject &json)
{
    return fromApi(ApiTiming::fromJson(json));
}

// ---- attachment folder

ApiFileFolder toApi(const QVFileFolder &folder)
{
    ApiFileFolder record;
    record.uuid = folder.uuid;
    record.state = enumCode(folder.state);
    record.type = enumCode(folder.type);
    record.title = folder.title;
    record.parent = folder.parentUuid;
    record.creationDate = instantText(folder.creationDate);
    record.changedDate = instantText(folder.changedDate);
    return record;
}

QVFileFolder fromApi(const ApiFileFolder &record)
{
    QVFileFolder folder;
    folder.uuid = record.uuid;
    folder.state = enumFromCode<QVObjectState>(record.state);
    folder.type = enumFromCode<QVFileFolderType>(record.type);
    folder.title = record.title;
    folder.parentUuid = record.parent;
    folder.creationDate = instantFrom(record.creationDate, "creation_date");
    folder.changedDate = instantFrom(record.changedDate, "changed_date");
    return folder;
}

// ---- checklist item

ApiChecklist toApi(const QVChecklist &item)
{
    ApiChecklist record;
    record.uuid = item.uuid;
    record.title = item.title;
    record.parent = item.parentUuid.value_or(QString());
    if (item.taskDate)
        record.taskDate = instantText(*item.taskDate);
    record.state = enumCode(item.state);
    record.changedDate = instantText(item.changedDate);
    return record;
}

QVChecklist fromApi(const ApiChecklist &record)
{
    QVChecklist item;
    item.uuid = record.uuid;
    item.title = record.title;
    item.parentUuid = record.parent;
    item.taskDate = optionalInstantFrom(record.taskDate, "task_date");
    item.state = enumFromCode<QVObjectState>(record.state);
    item.changedDate = instantFrom(record.changedDate, "changed_date");
    return item;
}

// ---- attachment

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

// ---- timing

ApiTiming toApi(const QVTiming &timing)
{
    ApiTiming record;
    record.uuid = timing.uuid;
    record.parent = timing.parentUuid;
    record.parentType = enumName(timing.parentType).toLower();
    record.startDate = instantText(timing.startDate);
    if (timing.stopDate)
        record.stopDate = instantText(*timing.stopDate);
    record.state = enumCode(timing.state);
    record.changedDate = instantText(timing.changedDate);
    return record;
}

QVTiming fromApi(const ApiTiming &record)
{
    QVTiming timing(record.parent, typeFromTable(record.parentType),
                    instantFrom(record.startDate, "start_date"));
    timing.uuid = record.uuid;
    timing.stopDate = optionalInstantFrom(record.stopDate, "stop_date");
    timing.state = enumFromCode<QVObjectState>(record.state);
    timing.changedDate = instantFrom(record.changedDate, "changed_date");
    return timing;
}

// ---- event

ApiEvent toApi(const QVEvent &event)
{
    ApiEvent record;
    record.object = event.objectUuid;
    record.eventType = enumCode(event.type);
    record.eventDate = DateTimeStringFormatter::toIsoString(event.date, true);
    return record;
}

} // namespace wire_mappers

#include "core/data/api/wire_mappers.h"

#include "core/data/api/ordered_json.h"
#include "core/data/api/wire_reader.h"
#include "core/domain/util/date_time_string_formatter.h"

namespace wire_mappers {

namespace {

QDateTime withoutMilliseconds(const QDateTime &value)
{
    const QTime time = value.time();
    return QDateTime(value.date(), QTime(time.hour(), time.minute(), time.second()), value.timeSpec());
}

QString instantText(const QDateTime &instant)
{
    return DateTimeStringFormatter::toIsoString(instant.toUTC());
}

QDateTime instantFrom(const QString &text, const char *key)
{
    const std::optional<QDateTime> parsed = DateTimeStringFormatter::fromIso8601(text);
    if (!parsed)
        throw WireFormatException(QStringLiteral("\"%1\" is not a date").arg(QLatin1String(key)));
    return withoutMilliseconds(parsed->toLocalTime());
}

std::optional<QDateTime> optionalInstantFrom(const std::optional<QString> &text, const char *key)
{
    if (!text)
        return std::nullopt;
    return instantFrom(*text, key);
}

std::optional<QString> wallClockText(const std::optional<QDateTime> &value)
{
    if (!value)
        return std::nullopt;
    return DateTimeStringFormatter::toIsoString(*value, true);
}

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

// ---- shared helpers

QJsonArray toJsonContextList(const QStringList &uuids)
{
    QJsonArray array;
    for (const QString &uuid : uuids)
        array.append(QJsonObject { { QStringLiteral("uuid"), uuid } });
    return array;
}

QStringList fromJsonContextList(const QJsonArray &array)
{
    QStringList uuids;
    for (const QJsonValue &element : array) {
        if (!element.isObject())
            continue;
        const QJsonValue uuid = element.toObject().value(QLatin1String("uuid"));
        if (!uuid.isString())
            throw WireFormatException(QStringLiteral("A context without a uuid"));
        if (!uuid.toString().isEmpty())
            uuids.append(uuid.toString());
    }
    return uuids;
}

std::optional<QDateTime> fromUtcDateString(const std::optional<QString> &text)
{
    const std::optional<QDateTime> parsed = DateTimeStringFormatter::fromIso8601(text.value_or(QString()));
    if (!parsed)
        return std::nullopt;
    const QTime time = parsed->time();
    return QDateTime(parsed->date(), QTime(time.hour(), time.minute(), time.second()), Qt::LocalTime);
}

// ---- task

ApiTask toApi(const QVTask &task)
{
    ApiTask record;
    record.uuid = task.uuid;
    record.title = task.title;
    record.memo = task.memo;
    record.state = enumCode(task.state);
    record.type = enumCode(task.shareType);
    record.contexts = toJsonContextList(task.contextUuids);
    record.status = enumCode(task.objectStatus);
    record.repetition = task.repetition;
    record.parent = task.parentUuid;
    record.creationDate = instantText(task.creationDate);
    record.changedDate = instantText(task.changedDate);
    record.favorite = task.isFavorite;
    record.imageId = task.imageId;
    record.startDate = wallClockText(task.startDate);
    record.endDate = wallClockText(task.endDate);
    record.completionDate = wallClockText(task.completionDate);
    record.syncFields = task.syncFields;
    return record;
}

QVTask fromApi(const ApiTask &record)
{
    QVTask task;
    task.uuid = record.uuid;
    task.title = record.title;
    task.memo = record.memo;
    task.state = enumFromCode<QVObjectState>(record.state);
    task.shareType = enumFromCode<QVShareType>(record.type);
    task.contextUuids = fromJsonContextList(record.contexts);
    task.objectStatus = enumFromCode<QVObjectStatus>(record.status);
    task.repetition = record.repetition;
    task.parentUuid = record.parent;
    task.creationDate = instantFrom(record.creationDate, "creation_date");
    task.changedDate = instantFrom(record.changedDate, "changed_date");
    task.isFavorite = record.favorite;
    task.imageId = record.imageId;
    task.startDate = fromUtcDateString(record.startDate);
    task.endDate = fromUtcDateString(record.endDate);
    task.completionDate = fromUtcDateString(record.completionDate);
    task.originalStartDate = task.startDate;
    task.originalEndDate = task.endDate;
    return task;
}

// ---- project

ApiProject toApi(const QVProject &project)
{
    ApiProject record;
    record.uuid = project.uuid;
    record.title = project.title;
    record.memo = project.memo;
    record.state = enumCode(project.state);
    record.type = enumCode(project.shareType);
    record.contexts = toJsonContextList(project.contextUuids);
    record.status = enumCode(project.objectStatus);
    record.parent = project.parentUuid;
    record.creationDate = instantText(project.creationDate);
    record.changedDate = instantText(project.changedDate);
    record.favorite = project.isFavorite;
    record.iconId = project.iconId;
    record.startDate = wallClockText(project.startDate);
    record.endDate = wallClockText(project.endDate);
    record.completionDate = wallClockText(project.completionDate);
    record.syncFields = project.syncFields;
    return record;
}

QVProject fromApi(const ApiProject &record)
{
    QVProject project;
    project.uuid = record.uuid;
    project.title = record.title;
    project.memo = record.memo;
    project.state = enumFromCode<QVObjectState>(record.state);
    project.shareType = enumFromCode<QVShareType>(record.type);
    project.contextUuids = fromJsonContextList(record.contexts);
    project.objectStatus = enumFromCode<QVObjectStatus>(record.status);
    project.parentUuid = record.parent;
    project.creationDate = instantFrom(record.creationDate, "creation_date");
    project.changedDate = instantFrom(record.changedDate, "changed_date");
    project.isFavorite = record.favorite;
    project.iconId = record.iconId;
    project.startDate = fromUtcDateString(record.startDate);
    project.endDate = fromUtcDateString(record.endDate);
    project.completionDate = fromUtcDateString(record.completionDate);
    return project;
}

// ---- folder

ApiFolder toApi(const QVFolder &folder)
{
    ApiFolder record;
    record.uuid = folder.uuid;
    record.title = folder.title;
    record.memo = folder.memo;
    record.state = enumCode(folder.state);
    record.type = enumCode(folder.shareType);
    record.status = enumCode(folder.objectStatus);
    record.parent = folder.parentUuid;
    record.creationDate = instantText(folder.creationDate);
    record.changedDate = instantText(folder.changedDate);
    record.favorite = folder.isFavorite;
    record.iconId = folder.iconId;
    record.syncFields = folder.syncFields;
    return record;
}

QVFolder fromApi(const ApiFolder &record)
{
    QVFolder folder;
    folder.uuid = record.uuid;
    folder.title = record.title;
    folder.memo = record.memo;
    folder.state = enumFromCode<QVObjectState>(record.state);
    folder.shareType = enumFromCode<QVShareType>(record.type);
    folder.objectStatus = enumFromCode<QVObjectStatus>(record.status);
    folder.parentUuid = record.parent;
    folder.creationDate = instantFrom(record.creationDate, "creation_date");
    folder.changedDate = instantFrom(record.changedDate, "changed_date");
    folder.isFavorite = record.favorite;
    folder.iconId = record.iconId;
    return folder;
}

// ---- context

ApiContext toApi(const QVContext &context)
{
    ApiContext record;
    record.uuid = context.uuid;
    record.title = context.title;
    record.memo = context.memo;
    record.state = enumCode(context.state);
    record.type = enumCode(context.type);
    record.parent = context.parentUuid;
    record.creationDate = instantText(context.creationDate);
    record.changedDate = instantText(context.changedDate);
    record.favorite = context.isFavorite;
    record.iconId = context.iconId;
    record.syncFields = context.syncFields;
    return record;
}

QVContext fromApi(const ApiContext &record)
{
    QVContext context;
    context.uuid = record.uuid;
    context.title = record.title;
    context.memo = record.memo;
    context.state = enumFromCode<QVObjectState>(record.state);
    context.type = enumFromCode<QVContextType>(record.type);
    context.parentUuid = record.parent;
    context.creationDate = instantFrom(record.creationDate, "creation_date");
    context.changedDate = instantFrom(record.changedDate, "changed_date");
    context.isFavorite = record.favorite;
    context.iconId = record.iconId;
    return context;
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

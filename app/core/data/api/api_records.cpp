#include "core/data/api/api_records.h"

#include "core/data/api/wire_reader.h"

using namespace wire_reader;

// ---- ApiEvent

ApiEvent ApiEvent::fromJson(const QJsonObject &json)
{
    ApiEvent record;
    record.object = text(json, QStringLiteral("object"));
    record.eventType = integer(json, QStringLiteral("event_type"));
    record.eventDate = text(json, QStringLiteral("event_date"));
    return record;
}

OrderedJsonObject ApiEvent::toJson() const
{
    OrderedJsonObject json;
    json.insert(QStringLiteral("object"), object);
    json.insert(QStringLiteral("event_type"), eventType);
    json.insert(QStringLiteral("event_date"), eventDate);
    return json;
}

// ---- ApiTiming

ApiTiming ApiTiming::fromJson(const QJsonObject &json)
{
    ApiTiming record;
    record.uuid = identifier(json, QStringLiteral("uuid"));
    record.parent = requiredText(json, QStringLiteral("parent"));
    record.parentType = requiredText(json, QStringLiteral("parent_type"));
    record.startDate = requiredText(json, QStringLiteral("start_date"));
    record.stopDate = optionalText(json, QStringLiteral("stop_date"));
    record.state = integer(json, QStringLiteral("state"));
    record.changedDate = requiredText(json, QStringLiteral("changed_date"));
    return record;
}

OrderedJsonObject ApiTiming::toJson() const
{
    OrderedJsonObject json;
    json.insert(QStringLiteral("uuid"), uuid);
    json.insert(QStringLiteral("parent"), parent);
    json.insert(QStringLiteral("parent_type"), parentType);
    json.insert(QStringLiteral("start_date"), startDate);
    json.insert(QStringLiteral("stop_date"), stopDate);
    json.insert(QStringLiteral("state"), state);
    json.insert(QStringLiteral("changed_date"), changedDate);
    return json;
}

// ---- ApiChecklist

ApiChecklist ApiChecklist::fromJson(const QJsonObject &json)
{
    ApiChecklist record;
    record.uuid = identifier(json, QStringLiteral("uuid"));
    record.title = requiredText(json, QStringLiteral("title"));
    record.parent = requiredText(json, QStringLiteral("parent"));
    record.taskDate = optionalText(json, QStringLiteral("task_date"));
    record.state = integer(json, QStringLiteral("state"));
    record.changedDate = requiredText(json, QStringLiteral("changed_date"));
    return record;
}

OrderedJsonObject ApiChecklist::toJson() const
{
    OrderedJsonObject json;
    json.insert(QStringLiteral("uuid"), uuid);
    json.insert(QStringLiteral("title"), title);
    json.insert(QStringLiteral("parent"), parent);
    json.insert(QStringLiteral("task_date"), taskDate);
    json.insert(QStringLiteral("state"), state);
    json.insert(QStringLiteral("changed_date"), changedDate);
    return json;
}

// ---- ApiResource

ApiResource ApiResource::fromJson(const QJsonObject &json)
{
    ApiResource record;
    record.fileHash = text(json, QStringLiteral("file_hash"));
    record.fileName = text(json, QStringLiteral("file_name"));
    record.originalName = text(json, QStringLiteral("original_name"));
    record.creationDate = text(json, QStringLiteral("creation_date"));
    record.changedDate = text(json, QStringLiteral("changed_date"));
    record.fileFolder = optionalText(json, QStringLiteral("file_folder"));
    record.type = integer(json, QStringLiteral("type"));
    record.size = integer(json, QStringLiteral("size"));
    record.state = integer(json, QStringLiteral("state"));
    return record;
}

OrderedJsonObject ApiResource::toJson() const
{
    OrderedJsonObject json;
    json.insert(QStringLiteral("file_hash"), fileHash);
    json.insert(QStringLiteral("file_name"), fileName);
    json.insert(QStringLiteral("original_name"), originalName);
    json.insert(QStringLiteral("creation_date"), creationDate);
    json.insert(QStringLiteral("changed_date"), changedDate);
    json.insert(QStringLiteral("file_folder"), fileFolder);
    json.insert(QStringLiteral("type"), type);
    json.insert(QStringLiteral("size"), size);
    json.insert(QStringLiteral("state"), state);
    return json;
}

bool ApiResource::operator==(const ApiResource &other) const
{
    return fileHash == other.fileHash && fileName == other.fileName && originalName == other.originalName &&
        creationDate == other.creationDate && changedDate == other.changedDate &&
        fileFolder == other.fileFolder && type == other.type && size == other.size;
}

// ---- ApiFileFolder

ApiFileFolder ApiFileFolder::fromJson(const QJsonObject &json)
{
    ApiFileFolder record;
    record.uuid = identifier(json, QStringLiteral("uuid"));
    record.state = integer(json, QStringLiteral("state"));
    record.type = integer(json, QStringLiteral("type"));
    record.title = text(json, QStringLiteral("title"));
    record.memo = text(json, QStringLiteral("memo"));
    record.parent = optionalText(json, QStringLiteral("parent"));
    record.creationDate = text(json, QStringLiteral("creation_date"));
    record.changedDate = text(json, QStringLiteral("changed_date"));
    return record;
}

OrderedJsonObject ApiFileFolder::toJson() const
{
    OrderedJsonObject json;
    json.insert(QStringLiteral("uuid"), uuid);
    json.insert(QStringLiteral("state"), state);
    json.insert(QStringLiteral("type"), type);
    json.insert(QStringLiteral("title"), title);
    json.insert(QStringLiteral("memo"), QString());
    json.insert(QStringLiteral("parent"), parent);
    json.insert(QStringLiteral("creation_date"), creationDate);
    json.insert(QStringLiteral("changed_date"), changedDate);
    return json;
}

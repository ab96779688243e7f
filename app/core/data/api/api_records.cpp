/*
 * Reads received events and attachments through the wire_reader helpers, and writes attachments
 * back as ordered JSON. An event is only read, so it has no toJson. An attachment goes out with
 * all nine keys, as it has no changed-field set to cut the object down.
 */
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

// ---- ApiResource

ApiResource ApiResource::fromJson(const QJsonObject &json)
{
    ApiResource record;
    record.fileHash = text(json, QStringLiteral("file_hash"));
    record.fileName = text(json, QStringLiteral("file_name"));
    record.originalName = text(json, QStringLiteral("original_name"));
    record.creationDate = text(json, QStringLiteral("creation_date"));
    record.changedDate = text(json, QStringLiteral("changed_date"));
    // The one optional value of the record: nullopt goes out as null again.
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

// Records that differ only in state, say 0 and 1, are equal although toJson writes different
// objects for them, so a caller that cares about state must compare it itself.
bool ApiResource::operator==(const ApiResource &other) const
{
    return fileHash == other.fileHash && fileName == other.fileName && originalName == other.originalName &&
        creationDate == other.creationDate && changedDate == other.changedDate &&
        fileFolder == other.fileFolder && type == other.type && size == other.size;
}

#pragma once

#include "core/data/api/ordered_json.h"

#include <QtCore/QJsonObject>
#include <QtCore/QString>

#include <optional>

// The wire records of received events and of attachments; an attachment's record is written whole,
// keys in the documented order. Reading takes the default for a missing or null key and fails with
// WireFormatException for a value of another JSON type.

// What happened to one occurrence of a recurring task.
class ApiEvent
{
public:
    QString object; // the task's uuid
    qint64 eventType = 0;
    QString eventDate; // wall-clock

    static ApiEvent fromJson(const QJsonObject &json);
    bool operator==(const ApiEvent &other) const = default;
};

// An attachment. Equality leaves "state" out.
class ApiResource
{
public:
    QString fileHash; // the attachment's uuid
    QString fileName;
    QString originalName;
    QString creationDate;
    QString changedDate;
    std::optional<QString> fileFolder;
    qint64 type = 0;
    qint64 size = 0;
    qint64 state = 0;

    static ApiResource fromJson(const QJsonObject &json);
    OrderedJsonObject toJson() const;
    bool operator==(const ApiResource &other) const;
};

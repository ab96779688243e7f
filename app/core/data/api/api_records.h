#pragma once

#include "core/data/api/ordered_json.h"

#include <QtCore/QJsonObject>
#include <QtCore/QString>

#include <optional>

// The wire records of events, timings, checklist items, attachments and attachment folders. They
// are always written whole, keys in the documented order. Reading follows the rules of the
// container records; timings and checklist items have required keys, whose absence fails the read
// with WireFormatException.

// What happened to one occurrence of a recurring task.
class ApiEvent
{
public:
    QString object; // the task's uuid
    qint64 eventType = 0;
    QString eventDate; // wall-clock

    static ApiEvent fromJson(const QJsonObject &json);
    OrderedJsonObject toJson() const;
    bool operator==(const ApiEvent &other) const = default;
};

// One time-tracking interval. "uuid", "parent", "parent_type", "start_date" and "changed_date"
// are required.
class ApiTiming
{
public:
    QString uuid;
    QString parent;
    QString parentType; // the tracked kind's name in lower case
    QString startDate;
    std::optional<QString> stopDate;
    qint64 state = 0;
    QString changedDate;

    static ApiTiming fromJson(const QJsonObject &json);
    OrderedJsonObject toJson() const;
    bool operator==(const ApiTiming &other) const = default;
};

// One checklist item. "uuid", "title", "parent" and "changed_date" are required.
class ApiChecklist
{
public:
    QString uuid;
    QString title;
    QString parent; // "" when the item has no task
    std::optional<QString> taskDate; // instant
    qint64 state = 0;
    QString changedDate;

    static ApiChecklist fromJson(const QJsonObject &json);
    OrderedJsonObject toJson() const;
    bool operator==(const ApiChecklist &other) const = default;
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

// An attachment folder. "memo" is always written as "".
class ApiFileFolder
{
public:
    QString uuid;
    qint64 state = 0;
    qint64 type = 0;
    QString title;
    QString memo;
    std::optional<QString> parent;
    QString creationDate;
    QString changedDate;

    static ApiFileFolder fromJson(const QJsonObject &json);
    OrderedJsonObject toJson() const;
    bool operator==(const ApiFileFolder &other) const = default;
};

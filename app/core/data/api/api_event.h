#pragma once

#include <QtCore/QJsonObject>
#include <QtCore/QString>

// The wire record of a received event: what happened to one occurrence of a recurring task.
// Reading takes the default for a missing or null key and fails with WireFormatException for a
// value of another JSON type.
class ApiEvent
{
public:
    QString object; // the task's uuid
    qint64 eventType = 0;
    QString eventDate; // wall-clock

    static ApiEvent fromJson(const QJsonObject &json);
    bool operator==(const ApiEvent &other) const = default;
};

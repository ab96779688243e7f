#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <optional>

// A reminder as the task and project editors list it: either an offset before the start or end date,
// or a fixed date and time. Display only; the editors never save reminders.
struct ReminderItemData
{
    QString title;
    std::optional<int> offsetMinutes;
    std::optional<QDateTime> dateTime;

    friend bool operator==(const ReminderItemData &, const ReminderItemData &) = default;
};

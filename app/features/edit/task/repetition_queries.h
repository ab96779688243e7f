#pragma once

#include <QtCore/QDateTime>

#include <functional>
#include <memory>
#include <optional>

struct DateTimePickers;

// What the last-occurrence picker asks the task editor's state holder when it opens: the day of the
// last occurrence of the working rule, and whether a day can be that last occurrence.
struct RepetitionQueries
{
    std::function<std::optional<QDateTime>()> deadlineDate;
    std::function<bool(const QDateTime &)> isValidForRepetition;
};

// The pickers the date rows of the task editor open (handed in by the shell).
using DateTimePickersRef = std::shared_ptr<DateTimePickers>;

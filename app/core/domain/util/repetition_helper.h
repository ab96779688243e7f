#pragma once

#include "core/common/qv_exception.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>

#include <optional>

class QVEvent;
class QVTask;
class Repetition;

// An operation that needs a recurring task (a rule, a start date and an end date) was given
// another one.
class UnsupportedOperationException : public QVException
{
public:
    using QVException::QVException;
};

// A walk over occurrences went past its step bound without finding what it looked for.
class RecurrenceLimitException : public QVException
{
public:
    using QVException::QVException;
};

// Summary of the events of a recurring task up to a day.
struct EventCountInfo
{
    // Events of type completed / skipped.
    int completedCount = 0;
    int skippedCount = 0;
    // Occurrences before the day that have no event.
    int openCount = 0;
    // Events of any type that lie on an occurrence.
    int scheduledEventCount = 0;

    friend bool operator==(const EventCountInfo &, const EventCountInfo &) = default;
};

// The recurrence engine: turns a recurring task into its occurrences.
//
// Occurrences are anchored on the task's anchor end (`originalEndDate`, the end of the first
// occurrence): occurrence k is the anchor's calendar fields plus k periods, clamped once to the
// month's length, so neither a clamped month end nor a clock time moved by a skipped hour carries
// over to later occurrences. Occurrences keep the clock times of the anchor start and end. The
// task-taking operations throw UnsupportedOperationException for a task without rule, start date or
// end date. A period below 1 counts as 1, and a weekday rule without days falls on the weekday of
// the end date. Occurrences never leave the calendar of DateTimeExt: one beyond it is the invalid
// value. The last day of a rule with an end is a date even beyond it (none only where no date-time
// can hold it).
class RepetitionHelper
{
public:
    // Longest walk over occurrences before RecurrenceLimitException.
    static constexpr int kMaxSteps = 100000;

    // The first occurrence after / before the day of `date`, at the anchor's clock time (at the start
    // of its day when `date` is the start of a day); the invalid value beyond the calendar.
    QDateTime getNextRepetitionDate(const QDateTime &date, const QVTask &task) const;
    QDateTime getPreviousRepetitionDate(const QDateTime &date, const QVTask &task) const;
    // The same as calendar days, for walks that need no date-time: the day of the first occurrence
    // after / before `day`, invalid beyond the calendar.
    QDate getNextRepetitionDay(const QDate &day, const QVTask &task) const;
    QDate getPreviousRepetitionDay(const QDate &day, const QVTask &task) const;

    // The start of the day of the last occurrence, or none for an endless rule. For a weekday rule
    // the count is in weeks: the last listed weekday of the last week.
    std::optional<QDateTime> getRepetitionDeadlineDate(const QDateTime &endDate,
                                                       const Repetition &rule) const;
    // The same for the task's current end date and rule.
    std::optional<QDateTime> getRepetitionDeadlineDateByTask(const QVTask &task) const;

    // Occurrences strictly before the day of `date` counted from the anchor day (with
    // `includeLastRepetition`, the day itself counts too; `date` is an occurrence).
    int getRepetitionCountBefore(const QDateTime &date, const QDateTime &anchorDate, const Repetition &rule,
                                 bool includeLastRepetition = false) const;
    int getRepetitionCountBeforeDateByTask(const QDateTime &date, const QVTask &task,
                                           bool includeLastRepetition = false) const;

    // Whether `date` lies on an occurrence of the rule of a task from `startDate` to `endDate`. For
    // monthly and yearly rules every day of a shifted copy of the start-to-end span counts; for the
    // other rules only the occurrence day.
    bool isScheduledFor(const QDateTime &date, const QDateTime &endDate, const Repetition &rule,
                        const QDateTime &startDate) const;

    EventCountInfo getEventCountInfo(const QList<QVEvent> &events, const QDateTime &date,
                                     const QVTask &task) const;

    // The first occurrence, not before `from`, that has no event. Throws RecurrenceLimitException
    // when none is found within the step bound.
    QDateTime getFirstRepetitionDate(const QList<QVEvent> &events, const QVTask &task,
                                     const std::optional<QDateTime> &from = std::nullopt) const;

    // The task moved onto the occurrence on `date` (a task moved in is not copied).
    QVTask adjustTaskDatesBy(const QDateTime &date, QVTask task) const;
};

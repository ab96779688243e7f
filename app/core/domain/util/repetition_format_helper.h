#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <optional>

class Repetition;

// Texts of a recurrence rule in the application language.
class RepetitionFormatHelper
{
public:
    // "every day", "every 3 weeks", ...; none for weekday and month-end rules.
    std::optional<QString> formatShortPeriodTitle(const Repetition &rule) const;
    // "repeat every day", ...; weekday rules read as weekly, month-end rules have their own text.
    QString formatLongPeriodTitle(const Repetition &rule) const;
    // On which days a rule falls, from the task's anchor end `date`: the weekday of a weekly rule,
    // the day of the month of a monthly rule, the short weekday names of a weekday rule; none for
    // the other rules.
    std::optional<QString> formatScheduleTitle(const QDateTime &date, const Repetition &rule) const;
    // The count of occurrences up to `date`, the date in the device locale's long form.
    QString formatDeadlineTitle(qint64 count, const QDateTime &date) const;
    // None for 0 (endless).
    std::optional<QString> formatRepetitionCount(qint64 count) const;
};

/*
 * Repairs a start and end pair after one side was edited. The rule for the repetition type runs
 * first and limits the span by moving the unedited date; the general order check then runs for
 * every task and settles what is still reversed. The helpers change the two dates in place, and
 * endEdited decides which of them may move.
 */
#include "core/domain/util/dates_validator.h"

#include "core/domain/model/repetition.h"
#include "core/domain/util/date_time_ext.h"

using namespace DateTimeExt;

namespace {

QDateTime withTimeOf(const QDateTime &day, const QDateTime &time)
{
    // Only hour and minute are carried over, so the moved date loses its seconds.
    return cloneWithTime(day, time.time().hour(), time.time().minute());
}

void validateWithoutRepetition(QDateTime &start, QDateTime &end, bool endEdited)
{
    // Equal dates are valid and stay as they are.
    if (!(end < start))
        return;
    if (isSameDate(start, end)) {
        if (endEdited)
            start = end;
        else
            end = start;
        return;
    }
    // The unedited date first moves to the edited day with its own clock time, and takes the
    // edited time only if still reversed. With the start set to 5 March 14:00, an end of 3 March
    // 10:00 becomes 5 March 10:00, then 5 March 14:00.
    if (endEdited) {
        start = withTimeOf(end, start);
        if (end < start)
            start = end;
    } else {
        end = withTimeOf(start, end);
        if (end < start)
            end = start;
    }
}

void validateMonthly(QDateTime &start, QDateTime &end, bool endEdited)
{
    // A span into the next month is kept across a year end too (20 December to 5 January); only
    // dates further apart are first brought into one year.
    if (!equalYears(start, end) && monthsBetween(start, end) != 1) {
        if (endEdited)
            start = setYear(start, end.date().year());
        else
            end = setYear(end, start.date().year());
    }
    // By now the dates share a year or lie in adjacent months, so equal months mean the same
    // calendar month.
    if (equalMonths(start, end))
        return;
    if (endEdited) {
        // An end of 15 March allows a start from 16 February on; an earlier start is raised to
        // that day.
        const QDateTime earliest = withTimeOf(addDays(addCalendarMonths(end, -1), 1), start);
        if (start < earliest)
            start = earliest;
    } else {
        // The mirror case: a start of 10 March allows an end up to 9 April.
        const QDateTime latest = withTimeOf(addDays(addCalendarMonths(start, 1), -1), end);
        if (end > latest)
            end = latest;
    }
}

void validateYearly(QDateTime &start, QDateTime &end, bool endEdited)
{
    if (equalYears(start, end))
        return;
    if (endEdited) {
        // An end of 10 May 2025 allows a start from 11 May 2024 on. A start in a later year, such
        // as 3 March 2026, goes to 3 March 2025 instead.
        const QDateTime earliest = withTimeOf(addDays(addCalendarMonths(end, -12), 1), start);
        if (start < earliest)
            start = earliest;
        else if (end.date().year() < start.date().year())
            start = setYear(start, end.date().year());
    } else {
        const QDateTime latest = withTimeOf(addDays(addCalendarMonths(start, 12), -1), end);
        if (end > latest)
            end = latest;
        else if (end.date().year() < start.date().year())
            end = setYear(end, start.date().year());
    }
}

} // namespace

DatesValidationResult DatesValidator::validate(const QDateTime &endDate, bool endEdited,
                                               const QDateTime &startDate,
                                               const std::optional<Repetition> &repetition) const
{
    QDateTime start = startDate;
    QDateTime end = endDate;
    if (repetition) {
        switch (repetition->type()) {
        case RepetitionType::monthly:
            validateMonthly(start, end, endEdited);
            break;
        case RepetitionType::yearly:
            validateYearly(start, end, endEdited);
            break;
        case RepetitionType::daily:
        case RepetitionType::weekly:
        case RepetitionType::byDaysOfWeek:
        case RepetitionType::lastDayOfMonth:
            // One-day occurrences: the other date moves onto the edited date's day.
            if (endEdited)
                start = withTimeOf(end, start);
            else
                end = withTimeOf(start, end);
            break;
        }
    }
    // Needed after the rules too: two dates on one day can still have reversed clock times.
    validateWithoutRepetition(start, end, endEdited);
    return { start, end };
}

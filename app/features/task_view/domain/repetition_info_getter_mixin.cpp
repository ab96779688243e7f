/*
 * Works out which occurrence of a recurring task is the reference, then derives the texts, the
 * counts and the indicator strip from it. getRepetitionInfo checks the rule and both dates first,
 * because referenceDate and indicators dereference them unchecked. It then computes the reference
 * and, for a counted rule, the deadline, and passes both to indicators so that counts and strip
 * agree. The two helpers are created on first use and kept for the object's lifetime.
 */
#include "features/task_view/domain/repetition_info_getter_mixin.h"

#include "core/common/clock.h"
#include "core/domain/model/qv_event.h"
#include "core/domain/model/qv_task.h"
#include "core/domain/util/date_time_ext.h"
#include "core/domain/util/date_time_string_formatter.h"
#include "core/domain/util/repetition_format_helper.h"
#include "core/domain/util/repetition_helper.h"

#include <QtCore/QHash>

namespace {

constexpr int kStripLength = 7;

// Rules whose occurrences are matched to events by the whole start-to-end range instead of by one
// day. lastDayOfMonth is not among them and is matched by day.
bool spansDays(RepetitionType type)
{
    return type == RepetitionType::monthly || type == RepetitionType::yearly;
}

// Some locales abbreviate months with a full stop, which is dropped here.
QString monthTitle(const QDateTime &date)
{
    return DateTimeStringFormatter::toFormattedString(date, QStringLiteral("MMM")).remove(QLatin1Char('.'));
}

QString weekdayTitle(const QDateTime &date)
{
    return DateTimeStringFormatter::toFormattedString(date, QStringLiteral("EEE"));
}

QString yearTitle(const QDateTime &date)
{
    return QString::number(date.date().year());
}

// Labels a strip entry, leaving out what the entry before it already says. Weekly entries on 24
// January, 31 January and 7 February get the month, nothing and the new month as upper title,
// while the year stands under the first alone.
void setTitles(IndicatorData &data, RepetitionType type, const QDateTime &date,
               const std::optional<QDateTime> &previous)
{
    // Without a previous entry both count as changed, so the first one is labelled in full. The
    // year is compared too: January of one year followed by January of the next is a new month.
    const bool monthChanged = !previous || previous->date().month() != date.date().month() ||
        previous->date().year() != date.date().year();
    const bool yearChanged = !previous || previous->date().year() != date.date().year();
    switch (type) {
    case RepetitionType::daily:
    case RepetitionType::byDaysOfWeek:
        data.upperTitle = weekdayTitle(date);
        if (monthChanged)
            data.lowerTitle = monthTitle(date);
        break;
    case RepetitionType::weekly:
    case RepetitionType::monthly:
    case RepetitionType::lastDayOfMonth:
        if (monthChanged)
            data.upperTitle = monthTitle(date);
        if (yearChanged)
            data.lowerTitle = yearTitle(date);
        break;
    case RepetitionType::yearly:
        data.upperTitle = monthTitle(date);
        data.lowerTitle = yearTitle(date);
        break;
    }
}

} // namespace

// Defined here, where both helper types are complete: the header only declares them, and
// destroying a unique_ptr needs the full type.
RepetitionInfoGetterMixin::RepetitionInfoGetterMixin() = default;
RepetitionInfoGetterMixin::~RepetitionInfoGetterMixin() = default;

const RepetitionHelper &RepetitionInfoGetterMixin::repetitionHelper() const
{
    if (!m_helper)
        m_helper = std::make_unique<RepetitionHelper>();
    return *m_helper;
}

const RepetitionFormatHelper &RepetitionInfoGetterMixin::repetitionFormatHelper() const
{
    if (!m_formatter)
        m_formatter = std::make_unique<RepetitionFormatHelper>();
    return *m_formatter;
}

QDateTime RepetitionInfoGetterMixin::referenceDate(const QVTask &task, const QList<QVEvent> &events,
                                                   const QDateTime &now) const
{
    const RepetitionHelper &helper = repetitionHelper();
    QDateTime reference = helper.getFirstRepetitionDate(events, task, now);
    if (task.repetition->repetitions() > 0) {
        const std::optional<QDateTime> deadline = helper.getRepetitionDeadlineDateByTask(task);
        // Compared with the start of today, so a rule whose last day is today still counts as
        // running. A daily rule ending on 5 March moves its reference to 6 March only once 6 March
        // has begun.
        if (deadline && *deadline < DateTimeExt::startOfDay(now)) {
            // Past the calendar's end there is no next occurrence to refer to.
            if (const QDateTime next = helper.getNextRepetitionDate(*deadline, task); next.isValid())
                reference = next;
        }
    }
    return reference;
}

std::optional<RepetitionInfo> RepetitionInfoGetterMixin::getRepetitionInfo(const QVTask &task,
                                                                           const QList<QVEvent> &events,
                                                                           std::optional<QDateTime> now) const
{
    if (!task.repetition || !task.startDate || !task.endDate)
        return std::nullopt;
    // One instant serves both the reference and the deadline check, so they cannot fall on
    // different sides of midnight.
    const QDateTime current = now.value_or(Clock::now());
    const QDateTime today = DateTimeExt::startOfDay(current);
    const Repetition &rule = *task.repetition;
    const RepetitionHelper &helper = repetitionHelper();
    const RepetitionFormatHelper &formatter = repetitionFormatHelper();
    const QDateTime reference = referenceDate(task, events, current);
    const std::optional<QDateTime> deadline =
        rule.repetitions() > 0 ? helper.getRepetitionDeadlineDateByTask(task) : std::nullopt;

    RepetitionInfo info;
    info.periodTitle = formatter.formatLongPeriodTitle(rule);
    info.scheduleTitle = formatter.formatScheduleTitle(task.originalEndDate.value_or(*task.endDate), rule);
    const EventCountInfo counts = helper.getEventCountInfo(events, reference, task);
    info.completedCountTitle = formatter.formatRepetitionCount(counts.completedCount);
    info.skippedCountTitle = formatter.formatRepetitionCount(counts.skippedCount);
    info.overdueCountTitle = formatter.formatRepetitionCount(counts.openCount);
    if (deadline && *deadline >= today) {
        const int total = helper.getRepetitionCountBeforeDateByTask(*deadline, task, true);
        // Occurrences still to come: with 10 up to the deadline, 2 open and 3 counted as scheduled
        // events, 5 remain. Below one the deadline title stays unset.
        const int remaining = total - counts.openCount - counts.scheduledEventCount;
        if (remaining >= 1)
            info.deadlineTitle = formatter.formatDeadlineTitle(remaining, *deadline);
    }
    info.indicators = indicators(task, events, reference, deadline);
    return info;
}

// Collects the dates first, backwards and then forwards from the reference, and turns them into
// indicators afterwards. The list stays in ascending order, which the title logic relies on.
QList<IndicatorData> RepetitionInfoGetterMixin::indicators(const QVTask &task, const QList<QVEvent> &events,
                                                           const QDateTime &reference,
                                                           const std::optional<QDateTime> &deadline) const
{
    const RepetitionHelper &helper = repetitionHelper();
    const RepetitionType type = task.repetition->type();
    const QDateTime originalEnd = task.originalEndDate.value_or(*task.endDate);
    const QDateTime originalStart = task.originalStartDate.value_or(*task.startDate);
    // The earliest day the strip may show. The original dates are preferred, since the current
    // ones may already belong to a later occurrence.
    const QDateTime anchor =
        DateTimeExt::startOfDay(spansDays(type) ? originalEnd : std::min(originalStart, originalEnd));

    QList<QDateTime> dates { reference };
    // Up to six earlier occurrences are taken, and the forward walk fills what is left of the
    // seven. With two earlier ones the reference comes third and up to four follow; with six it is
    // the last.
    if (reference > anchor) {
        QDateTime date = reference;
        for (int i = 0; i < kStripLength - 1; ++i) {
            date = helper.getPreviousRepetitionDate(date, task);
            if (!date.isValid() || date < anchor)
                break;
            date = DateTimeExt::startOfDay(date);
            dates.prepend(date);
        }
    }
    QDateTime last = reference;
    while (dates.size() < kStripLength) {
        last = helper.getNextRepetitionDate(last, task);
        if (!last.isValid())
            break;
        // Cut to the day before the comparison, so an occurrence on the deadline's own day is kept
        // whatever its time.
        last = DateTimeExt::startOfDay(last);
        if (deadline && last > *deadline)
            break;
        dates.append(last);
    }

    // Of several events on one day the one read last counts.
    QHash<QDate, QVEventType> eventTypes;
    if (!spansDays(type))
        for (const QVEvent &event : events)
            eventTypes.insert(event.date.date(), event.type);
    // The event type belonging to an occurrence, if there is one. Day-based rules look it up in
    // the hash, which stays empty for the range-based ones.
    auto eventOf = [&](const QDateTime &date) -> std::optional<QVEventType> {
        if (!spansDays(type)) {
            const auto found = eventTypes.constFind(date.date());
            return found == eventTypes.cend() ? std::nullopt : std::optional<QVEventType>(*found);
        }
        // Moves the task's dates to this occurrence and takes the first event in list order
        // between the two day starts, both included. Here the earlier entry wins, unlike in the
        // hash.
        const QVTask moved = helper.adjustTaskDatesBy(date, task);
        const QDateTime low = DateTimeExt::startOfDay(*moved.startDate);
        const QDateTime high = DateTimeExt::startOfDay(*moved.endDate);
        for (const QVEvent &event : events)
            if (event.date >= low && event.date <= high)
                return event.type;
        return std::nullopt;
    };

    QList<IndicatorData> strip;
    std::optional<QDateTime> previous;
    for (const QDateTime &date : std::as_const(dates)) {
        IndicatorData data;
        data.day = date.date().day();
        data.date = date;
        if (date == reference) {
            // A counted rule that has ended has its reference past the deadline. That date only
            // served to find the earlier ones, so it gets no indicator and the strip holds six at
            // most.
            if (deadline && DateTimeExt::startOfDay(reference) > *deadline) {
                previous = date;
                continue;
            }
            data.type = IndicatorType::actualRepetition;
        } else {
            const std::optional<QVEventType> event = eventOf(date);
            if (event == QVEventType::completed)
                data.type = IndicatorType::completed;
            else if (event == QVEventType::skipped)
                data.type = IndicatorType::skipped;
            else
                data.type = date < reference ? IndicatorType::overdue : IndicatorType::other;
        }
        setTitles(data, type, date, previous);
        previous = date;
        strip.append(std::move(data));
    }
    return strip;
}

/*
 * Counts today's tasks and projects and turns the counts into titles. `call` adds to one shared
 * result in three passes: one-off tasks, today's occurrences of recurring tasks, then projects if
 * the setting shows them. Recurring tasks are first narrowed to occurrences ending today, then
 * checked against their completion and skip events. The titles come last, since an overdue title
 * depends on the final count beside it.
 */
#include "core/domain/usecases/get_daily_plan_count_use_case.h"

#include "core/common/clock.h"
#include "core/domain/model/qv_event.h"
#include "core/domain/model/qv_project.h"
#include "core/domain/model/qv_task.h"
#include "core/domain/util/localization_helper.h"
#include "core/domain/util/repetition_helper.h"

#include <QtCore/QHash>

#include <algorithm>

namespace {

QDateTime startOfDay(const QDateTime &date)
{
    return QDateTime(date.date(), QTime(0, 0));
}

// An object without an end date is not overdue, nor is one that ends exactly at `now`.
bool isOverdue(const std::optional<QDateTime> &endDate, const QDateTime &now)
{
    return endDate && *endDate < now;
}

// Adds to the counters it is given and does not reset them, so the occurrences of recurring tasks
// can be counted on top later. Objects with a status other than the default one count on neither
// side.
template<typename T> void countByEnd(const QList<T> &objects, const QDateTime &now, int &overdue, int &due)
{
    for (const T &object : objects) {
        if (object.objectStatus != QVObjectStatus::defaultStatus)
            continue;
        if (isOverdue(object.endDate, now))
            ++overdue;
        else
            ++due;
    }
}

std::optional<QString> countTitle(int count, const std::function<QString(qint64)> &phrase)
{
    return count > 0 ? std::optional(phrase(count)) : std::nullopt;
}

} // namespace

GetDailyPlanCountUseCase::GetDailyPlanCountUseCase(Sources sources)
    : m_sources(std::move(sources))
{ }

// With 3 overdue and 0 others the title is the phrase for 3; with 3 overdue and 2 others it is
// just "3", as the phrase then stands in the title of the others.
std::optional<QString> GetDailyPlanCountUseCase::overdueTitle(int overdueCount, int otherCount,
                                                              const std::function<QString(qint64)> &phrase)
{
    if (overdueCount < 1)
        return std::nullopt;
    return otherCount < 1 ? phrase(overdueCount) : QString::number(overdueCount);
}

QCoro::Task<std::optional<DailyPlanCountResult>> GetDailyPlanCountUseCase::call()
{
    // Copied before the first wait, so the rest of the coroutine does not touch `this` and the use
    // case may go away meanwhile.
    const Sources sources = m_sources;
    // One moment serves the whole count, so a run that waits past midnight still measures
    // everything against the same day.
    const QDateTime now = Clock::now();
    const QDateTime today = startOfDay(now);
    const RepetitionHelper repetitions;
    DailyPlanCountResult result;

    countByEnd(co_await sources.tasksOfDay(today), now, result.dpOverdueTaskCount, result.dpTaskCount);

    // Today's open occurrences with the days an event hides them on: the last day, or every day of a
    // monthly or yearly occurrence. Their events come in one read over the common span.
    struct Occurrence
    {
        QString uuid;
        QDateTime endDate;
        QDateTime firstDay;
        QDateTime lastDay;
    };
    QList<Occurrence> occurrences;
    QStringList uuids;
    QDateTime spanFirst;
    QDateTime spanLast;
    for (const QVTask &task : co_await sources.recurringTasksOfDay(today)) {
        // Without a rule and both dates no occurrence can be worked out; the dereferences below
        // rely on this check.
        if (!task.repetition || !task.startDate || !task.endDate)
            continue;
        // A series whose last occurrence has already ended.
        if (const std::optional<QDateTime> last = repetitions.getRepetitionDeadlineDateByTask(task)) {
            // The last day takes the hour and minute of the task's end, without its seconds: last
            // day 10 May and end time 18:30:45 give 10 May 18:30, and after that moment the series
            // is passed over.
            if (QDateTime(last->date(), QTime(task.endDate->time().hour(), task.endDate->time().minute())) <
                now)
                continue;
        }
        if (!repetitions.isScheduledFor(today, *task.endDate, *task.repetition, *task.startDate))
            continue;
        const QVTask occurrence = repetitions.adjustTaskDatesBy(today, task);
        // Only an occurrence that ends today counts; one that merely runs through today is left
        // out.
        if (!occurrence.endDate || occurrence.endDate->date() != today.date())
            continue;
        const RepetitionType type = task.repetition->type();
        const bool spansDays = type == RepetitionType::monthly || type == RepetitionType::yearly;
        const QDateTime lastDay = startOfDay(*occurrence.endDate);
        // A monthly occurrence from 3 to 10 May is hidden by an event on 5 May, while a weekly one
        // ending on 10 May is hidden only by an event on 10 May. Without a start date the span
        // shrinks to the end day.
        const QDateTime firstDay =
            spansDays ? startOfDay(occurrence.startDate.value_or(*occurrence.endDate)) : lastDay;
        occurrences.append({ task.uuid, *occurrence.endDate, firstDay, lastDay });
        uuids.append(task.uuid);
        // An invalid date means no occurrence has been taken yet, so the first one sets both
        // bounds and later ones can only widen them.
        spanFirst = spanFirst.isValid() ? std::min(spanFirst, firstDay) : firstDay;
        spanLast = spanLast.isValid() ? std::max(spanLast, lastDay) : lastDay;
    }
    QHash<QString, QList<QDateTime>> eventDays;
    // With no occurrence the span is still invalid, so the read is left out.
    if (!uuids.isEmpty()) {
        for (const QVEvent &event : co_await sources.eventsBetween(uuids, spanFirst, spanLast))
            eventDays[event.objectUuid].append(event.date);
    }
    for (const Occurrence &occurrence : std::as_const(occurrences)) {
        const QList<QDateTime> done = eventDays.value(occurrence.uuid);
        // The common span can be wider than this occurrence's own, so its events are tested again
        // against its own days, both bounds included.
        if (std::any_of(done.begin(), done.end(), [&](const QDateTime &date) {
                return date >= occurrence.firstDay && date <= occurrence.lastDay;
            }))
            continue;
        if (isOverdue(occurrence.endDate, now))
            ++result.dpOverdueTaskCount;
        else
            ++result.dpTaskCount;
    }

    // When projects are not shown their counters stay 0, which also leaves both project titles
    // empty.
    if (co_await sources.showProjectInDailyPlan())
        countByEnd(co_await sources.projectsOfDay(today), now, result.overdueProjectCount,
                   result.projectCount);

    if (result.total() == 0)
        co_return std::nullopt;
    result.overdueTasksTitle =
        overdueTitle(result.dpOverdueTaskCount, result.dpTaskCount, LocalizationHelper::tasks);
    result.tasksTitle = countTitle(result.dpTaskCount, LocalizationHelper::tasks);
    result.overdueProjectsTitle =
        overdueTitle(result.overdueProjectCount, result.projectCount, LocalizationHelper::projects);
    result.projectsTitle = countTitle(result.projectCount, LocalizationHelper::projects);
    co_return result;
}

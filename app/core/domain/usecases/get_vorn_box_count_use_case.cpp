/*
 * Counts the inbox tasks with the default status as overdue or due and builds the titles from the
 * two counts. A one-off task is judged by its end date alone; a recurring one has its events read
 * and is classified by `countOf`, which may also find it finished and so leave it out. The overdue
 * title follows the daily plan's rule.
 */
#include "core/domain/usecases/get_vorn_box_count_use_case.h"

#include "core/common/clock.h"
#include "core/domain/model/qv_event.h"
#include "core/domain/model/qv_task.h"
#include "core/domain/usecases/get_daily_plan_count_use_case.h"
#include "core/domain/util/localization_helper.h"
#include "core/domain/util/repetition_helper.h"

#include <QtCore/QSet>

namespace {

enum class Count { due, overdue, finished };

QDate dayOf(const QDateTime &date)
{
    return date.date();
}

// Whether every occurrence from the task's end day up to its last day has an event.
bool allOccurrencesDone(const QVTask &task, const QList<QVEvent> &events, const QDateTime &lastDate,
                        const RepetitionHelper &repetitions)
{
    // Reduced to calendar days, so neither the time of an event nor several events on one day
    // affect the match.
    QSet<QDate> eventDays;
    for (const QVEvent &event : events)
        eventDays.insert(dayOf(event.date));
    QDateTime occurrence = *task.endDate;
    // The walk ends after the last day, at an invalid date or at the step limit; if no gap was
    // found by then, the series counts as done.
    for (int step = 0;
         step < RepetitionHelper::kMaxSteps && occurrence.isValid() && dayOf(occurrence) <= dayOf(lastDate);
         ++step) {
        if (!eventDays.contains(dayOf(occurrence)))
            return false;
        occurrence = repetitions.getNextRepetitionDate(occurrence, task);
    }
    return true;
}

// Needs a task with a rule and an end date, which `call` checks beforehand. The finished test
// comes first, because a finished series whose last day has passed would otherwise come out as
// overdue.
Count countOf(const QVTask &task, const QList<QVEvent> &events, const QDateTime &now)
{
    const RepetitionHelper repetitions;
    const std::optional<QDateTime> lastDate = repetitions.getRepetitionDeadlineDateByTask(task);
    // The number of events is a cheap first test that spares the walk; the walk is still needed,
    // as enough events may exist while one occurrence has none.
    if (lastDate && events.size() >= task.repetition->repetitions() &&
        allOccurrencesDone(task, events, *lastDate, repetitions))
        return Count::finished;
    QDateTime firstOpen;
    try {
        firstOpen = repetitions.getFirstRepetitionDate(events, task);
    } catch (const RecurrenceLimitException &) {
        // Every occurrence the calendar holds is done.
        return Count::finished;
    }
    // A series with a last day in the past is overdue even if its first open occurrence is not
    // before `now`.
    return firstOpen < now || (lastDate && *lastDate < now) ? Count::overdue : Count::due;
}

} // namespace

GetVornBoxCountUseCase::GetVornBoxCountUseCase(Sources sources)
    : m_sources(std::move(sources))
{ }

QCoro::Task<std::optional<VornBoxCountResult>> GetVornBoxCountUseCase::call()
{
    const Sources sources = m_sources;
    const QDateTime now = Clock::now();
    VornBoxCountResult result;
    for (const QVTask &task : co_await sources.inboxTasks()) {
        if (task.objectStatus != QVObjectStatus::defaultStatus)
            continue;
        Count count = Count::due;
        // A task missing the rule or either date is treated as one-off, and without an end date it
        // stays due.
        if (!task.repetition || !task.startDate || !task.endDate) {
            if (task.endDate && *task.endDate < now)
                count = Count::overdue;
        } else {
            // Events are read one recurring task at a time, so the number of reads grows with the
            // number of such tasks.
            count = countOf(task, co_await sources.eventsOf(task.uuid), now);
        }
        // A finished series adds to neither counter, so an inbox holding nothing else gives no
        // result.
        if (count == Count::overdue)
            ++result.overdueTaskCount;
        else if (count == Count::due)
            ++result.taskCount;
    }
    if (result.overdueTaskCount + result.taskCount == 0)
        co_return std::nullopt;
    result.overdueTasksTitle = GetDailyPlanCountUseCase::overdueTitle(
        result.overdueTaskCount, result.taskCount, LocalizationHelper::tasks);
    if (result.taskCount > 0)
        result.tasksTitle = LocalizationHelper::tasks(result.taskCount);
    co_return result;
}

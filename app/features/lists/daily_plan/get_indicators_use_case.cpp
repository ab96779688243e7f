#include "features/lists/daily_plan/get_indicators_use_case.h"

#include "core/common/required.h"
#include "core/domain/model/qv_event.h"
#include "core/domain/model/qv_task.h"
#include "core/domain/reads/day_marker_reads.h"
#include "core/domain/util/date_time_ext.h"
#include "core/domain/util/repetition_helper.h"
#include "features/lists/daily_plan/daily_plan_dependencies.h"

#include <QtCore/QHash>

#include <algorithm>

namespace {

bool isMonthlyOrYearly(const QVTask &task)
{
    const RepetitionType type = task.repetition->type();
    return type == RepetitionType::monthly || type == RepetitionType::yearly;
}

} // namespace

GetIndicatorsUseCase::GetIndicatorsUseCase(QDateTime date, std::shared_ptr<DayMarkerReads> reads,
                                           IndicatorsPeriod period)
    : date(std::move(date))
    , period(period)
    , m_reads(std::move(reads))
{ }

QList<QDateTime> GetIndicatorsUseCase::windowDays() const
{
    const QDateTime first = DateTimeExt::subDays(DateTimeExt::startOfDay(date), 10);
    const int count = DateTimeExt::daysInMonth(first) + 20;
    QList<QDateTime> days;
    days.reserve(count);
    for (int i = 0; i < count; ++i)
        days.append(DateTimeExt::addDays(first, i));
    return days;
}

// At most four reads whatever the number of days and series: the days with due one-off tasks (one grouped
// count), the active series, and the completion and skip events of those series; the occurrences
// are then checked in memory, and only on days not marked yet.
QCoro::Task<QSet<QDateTime>> GetIndicatorsUseCase::get() const
{
    const QList<QDateTime> days = windowDays();
    const Required<DayMarkerReads> source = m_reads;
    const RepetitionHelper helper;

    QSet<QDateTime> marked;
    const QSet<QDate> dueDays = co_await source->getDaysWithTasks(days.first().date(), days.last().date());
    for (const QDateTime &day : days) {
        if (dueDays.contains(day.date()))
            marked.insert(day);
    }
    if (marked.size() == days.size())
        co_return marked;

    struct Series
    {
        QVTask task;
        std::optional<QDateTime> deadlineDay;
    };
    QList<Series> series;
    QStringList uuids;
    QList<QVTask> active = co_await source->getRecurringTasksBeforeDate(days.last());
    for (QVTask &task : active) {
        if (task.objectStatus != QVObjectStatus::defaultStatus)
            continue;
        const std::optional<QDateTime> deadline = helper.getRepetitionDeadlineDateByTask(task);
        uuids.append(task.uuid);
        series.append(
            { std::move(task), deadline ? std::optional(DateTimeExt::startOfDay(*deadline)) : std::nullopt });
    }
    if (series.isEmpty())
        co_return marked;
    std::stable_sort(series.begin(), series.end(), [](const Series &a, const Series &b) {
        return a.task.repetition->type() < b.task.repetition->type();
    });
    // The completion and skip events of each series: those of the window, and every one of the
    // monthly and yearly series, whose occurrences may begin long before their last day.
    const QList<QVEventType> types = { QVEventType::completed, QVEventType::skipped };
    QStringList longSeries;
    for (const Series &entry : std::as_const(series)) {
        if (isMonthlyOrYearly(entry.task))
            longSeries.append(entry.task.uuid);
    }
    QHash<QString, QList<QDateTime>> eventDays;
    const QList<QVEvent> windowEvents =
        co_await source->getEventsByObjectsBetween(uuids, days.first(), days.last(), types);
    for (const QVEvent &event : windowEvents)
        eventDays[event.objectUuid].append(event.date);
    if (!longSeries.isEmpty()) {
        for (const QString &uuid : std::as_const(longSeries))
            eventDays.remove(uuid);
        const QList<QVEvent> allEvents = co_await source->getEventsByObjects(longSeries, types);
        for (const QVEvent &event : allEvents)
            eventDays[event.objectUuid].append(event.date);
    }

    for (const QDateTime &day : days) {
        if (marked.contains(day))
            continue;
        for (const Series &entry : std::as_const(series)) {
            const QVTask &task = entry.task;
            const QList<QDateTime> taskEvents = eventDays.value(task.uuid);
            if (taskEvents.contains(day))
                continue;
            if (entry.deadlineDay && *entry.deadlineDay < day)
                continue;
            if (!helper.isScheduledFor(day, *task.endDate, *task.repetition, *task.startDate))
                continue;
            if (isMonthlyOrYearly(task)) {
                // A multi-day occurrence is marked on its last day only, and not once any day of it
                // was completed or skipped.
                const QVTask occurrence = helper.adjustTaskDatesBy(day, task);
                const QDateTime firstDay = DateTimeExt::startOfDay(*occurrence.startDate);
                const QDateTime lastDay = DateTimeExt::startOfDay(*occurrence.endDate);
                if (lastDay != day)
                    continue;
                if (std::any_of(taskEvents.begin(), taskEvents.end(),
                                [&](const QDateTime &done) { return done >= firstDay && done <= lastDay; }))
                    continue;
            }
            marked.insert(day);
            break;
        }
    }
    co_return marked;
}

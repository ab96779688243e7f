/*
 * Turns the timings of a day, week or month into a titled summary with one row per task. get()
 * works out the period, loads and sorts its timings, adds them up per task, then looks up the
 * tasks and their events to build the rows. The sort order of the timings also fixes the row order
 * of the day view.
 */
#include "features/pdf/get_pdf_timings_usecase.h"

#include "core/common/device_settings.h"
#include "core/domain/model/qv_event.h"
#include "core/domain/model/qv_task.h"
#include "core/domain/model/qv_timing.h"
#include "core/domain/repository/event_repository.h"
#include "core/domain/repository/task_repository.h"
#include "core/domain/repository/timing_repository.h"
#include "core/domain/util/date_time_string_formatter.h"
#include "features/shared/timer/timing_formatter.h"
#include "features/shared/timer/timings_duration_calculator.h"

#include <QtCore/QHash>
#include <QtCore/QSet>

#include <algorithm>

GetPdfTimingsUsecase::GetPdfTimingsUsecase(QDateTime dayDate, TimeTrackerViewType viewType,
                                           PdfExportSources sources)
    : dayDate(std::move(dayDate))
    , viewType(viewType)
    , m_sources(std::move(sources))
{ }

std::pair<QDate, QDate> GetPdfTimingsUsecase::periodOf(const QDate &date, TimeTrackerViewType type,
                                                       int firstWeekday)
{
    switch (type) {
    case TimeTrackerViewType::week: {
        // Counts the days back to the start of the week; adding 7 keeps the value from going
        // negative. With Sunday first (6) and a Wednesday (3), it is (3 - 1 - 6 + 7) % 7 = 3,
        // which leads to the Sunday before.
        const int back = (date.dayOfWeek() - 1 - firstWeekday + 7) % 7;
        const QDate first = date.addDays(-back);
        return { first, first.addDays(6) };
    }
    case TimeTrackerViewType::month: {
        const QDate first(date.year(), date.month(), 1);
        // Going one month on and one day back finds the last day for any month length, such as 29
        // February in a leap year.
        return { first, first.addMonths(1).addDays(-1) };
    }
    case TimeTrackerViewType::day:
        break;
    }
    return { date, date };
}

QCoro::Task<TTSummaryData> GetPdfTimingsUsecase::get()
{
    // These references point into this object and are used after the coroutine has been suspended,
    // so the object must live until the task completes.
    const auto &device = m_sources.device;
    const auto &timingRepo = m_sources.timings;
    const auto &taskRepo = m_sources.lists.tasks;
    const auto &eventRepo = m_sources.events;

    const auto [first, last] = periodOf(dayDate.date(), viewType, device->firstWeekday());
    const QString pattern = device->longDateFormat();
    QString title = DateTimeStringFormatter::toFormattedString(first.startOfDay(), pattern);
    if (viewType != TimeTrackerViewType::day)
        title +=
            QStringLiteral(" - ") + DateTimeStringFormatter::toFormattedString(last.startOfDay(), pattern);

    QList<QVTiming> timings = co_await timingRepo->getTimingsForPeriod(first.startOfDay(), last.startOfDay());
    // Latest stop first; running timings before all others.
    std::stable_sort(timings.begin(), timings.end(), [](const QVTiming &a, const QVTiming &b) {
        // Two running timings compare as equal, which keeps the ordering valid for the sort and
        // leaves them in their loaded order.
        if (!a.stopDate || !b.stopDate)
            return !a.stopDate && b.stopDate;
        return *a.stopDate > *b.stopDate;
    });

    QHash<QString, qint64> sums;
    QHash<QString, int> firstPosition;
    // Remembers the lowest index at which a task occurs, that is, its latest or running timing.
    for (int i = 0; i < timings.size(); ++i)
        firstPosition.insert(timings.at(i).parentUuid,
                             std::min(firstPosition.value(timings.at(i).parentUuid, i), i));
    // The callback adds each timing's plain duration to its task. The overall total comes from the
    // calculator's own result and not from adding up the rows.
    const TimingsDurationResult totals = TimingsDurationCalculator().calc(
        dayDate, timings,
        [&sums](int, const QVTiming &timing, qint64 plain, qint64) { sums[timing.parentUuid] += plain; });

    const QStringList uuids = sums.keys();
    QList<QVTask> tasks;
    QList<QVEvent> events;
    // A period without timings needs no lookups and ends as a title with no rows.
    if (!uuids.isEmpty()) {
        tasks = co_await taskRepo->getTasksByUuids(uuids);
        // Only the events of the period's tasks on the day: a long history is not read.
        events = co_await eventRepo->getEventsOnDays(uuids, { dayDate });
    }
    QSet<QString> doneOnDay;
    QSet<QString> skippedOnDay;
    for (const QVEvent &event : events) {
        if (event.date != dayDate)
            continue;
        doneOnDay.insert(event.objectUuid);
        if (event.type == QVEventType::skipped)
            skippedOnDay.insert(event.objectUuid);
    }

    const TimingFormatter formatter;
    QList<TTSummaryRow> rows;
    for (const QVTask &task : tasks) {
        // Rows exist only for tasks the repository returned; time whose task is not found still
        // counts in the total.
        if (!sums.contains(task.uuid))
            continue;
        rows.append({ .uuid = task.uuid,
                      .title = task.title,
                      .durationTitle = formatter.format(sums.value(task.uuid)),
                      .completed = task.state == QVObjectState::completed || doneOnDay.contains(task.uuid),
                      .skipped = skippedOnDay.contains(task.uuid) });
    }
    // The day view follows the positions recorded above, the other views the summed time. Both
    // sorts are stable, so ties keep the repository's order.
    if (viewType == TimeTrackerViewType::day)
        std::stable_sort(rows.begin(), rows.end(),
                         [&firstPosition](const TTSummaryRow &a, const TTSummaryRow &b) {
                             return firstPosition.value(a.uuid) < firstPosition.value(b.uuid);
                         });
    else
        std::stable_sort(rows.begin(), rows.end(), [&sums](const TTSummaryRow &a, const TTSummaryRow &b) {
            return sums.value(a.uuid) > sums.value(b.uuid);
        });

    TTSummaryData data;
    data.totalTitle = formatter.format(totals.totalDuration);
    data.periods.append({ title, rows });
    co_return data;
}

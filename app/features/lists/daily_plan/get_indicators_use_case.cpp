#include "features/lists/daily_plan/get_indicators_use_case.h"

#include "core/common/service_locator.h"
#include "core/data/datasource/data_source.h"
#include "core/domain/model/qv_event.h"
#include "core/domain/model/qv_task.h"
#include "core/domain/repository/event_repository.h"
#include "core/domain/util/date_time_ext.h"
#include "core/domain/util/repetition_helper.h"

#include <algorithm>

namespace {

bool isMonthlyOrYearly(const QVTask &task)
{
    const RepetitionType type = task.repetition->type();
    return type == RepetitionType::monthly || type == RepetitionType::yearly;
}

} // namespace

GetIndicatorsUseCase::GetIndicatorsUseCase(QDateTime date, IndicatorsPeriod period)
    : date(std::move(date))
    , period(period)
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

QCoro::Task<QSet<QDateTime>> GetIndicatorsUseCase::get() const
{
    const QList<QDateTime> days = windowDays();
    const auto source = ServiceLocator::instance().get<DataSource>();
    const auto events = ServiceLocator::instance().get<EventRepository>();
    const RepetitionHelper helper;

    QList<QVTask> series = co_await source->getRecurringTasksBeforeDate(days.last());
    std::stable_sort(series.begin(), series.end(), [](const QVTask &a, const QVTask &b) {
        return a.repetition->type() < b.repetition->type();
    });

    QSet<QDateTime> marked;
    for (const QDateTime &day : days) {
        QSet<QString> doneUuids;
        for (const QVEvent &event : co_await events->getEventsByDate(day))
            doneUuids.insert(event.objectUuid);

        bool found = false;
        for (const QVTask &task : series) {
            if (task.objectStatus != QVObjectStatus::defaultStatus || doneUuids.contains(task.uuid))
                continue;
            const std::optional<QDateTime> deadline = helper.getRepetitionDeadlineDateByTask(task);
            if (deadline && DateTimeExt::startOfDay(*deadline) < day)
                continue;
            if (!helper.isScheduledFor(day, *task.endDate, *task.repetition, *task.startDate))
                continue;
            if (!isMonthlyOrYearly(task)) {
                found = true;
                break;
            }
            // A multi-day occurrence is marked on its last day only, and not once any day of it
            // was completed or skipped.
            const QVTask occurrence = helper.adjustTaskDatesBy(day, task);
            const QDateTime firstDay = DateTimeExt::startOfDay(*occurrence.startDate);
            const QDateTime lastDay = DateTimeExt::startOfDay(*occurrence.endDate);
            if (lastDay != day)
                continue;
            const QList<QVEvent> taskEvents = co_await events->getEventsByObject(task.uuid);
            const bool done = std::any_of(taskEvents.begin(), taskEvents.end(), [&](const QVEvent &event) {
                return event.date >= firstDay && event.date <= lastDay;
            });
            if (!done) {
                found = true;
                break;
            }
        }
        if (found || co_await source->getObjectCountByDate(QVObjectType::task, day) > 0)
            marked.insert(day);
    }
    co_return marked;
}

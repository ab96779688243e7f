/*
 * Collects the rows of one day: tasks first, then projects if the settings ask for them. The
 * constructor fixes the day, and call() passes it with copies of the reader, settings and mapper
 * to a free coroutine that does the reads.
 */
#include "features/widget/get_day_items_use_case.h"

#include "core/common/clock.h"
#include "core/domain/model/qv_project.h"
#include "core/domain/model/qv_task.h"
#include "core/domain/settings/app_settings.h"

// addDays(1) keeps the time of day. An object kept past midnight goes on listing the day it was
// built for.
GetDayItemsUseCase::GetDayItemsUseCase(Day day, DayReader reader, std::shared_ptr<AppSettings> settings,
                                       WidgetDataMapper mapper)
    : m_day(day == Day::today ? Clock::now() : Clock::now().addDays(1))
    , m_reader(std::move(reader))
    , m_settings(std::move(settings))
    , m_mapper(std::move(mapper))
{ }

namespace {

QCoro::Task<QList<WidgetListItemData>> dayItems(QDateTime day, GetDayItemsUseCase::DayReader reader,
                                                std::shared_ptr<AppSettings> settings,
                                                WidgetDataMapper mapper)
{
    const bool alsoAvailable = co_await settings->value(AppSettingKeys::showAlsoAvailableInDailyPlan);
    QList<WidgetListItemData> rows;
    const ObjectsResult<QVTask> tasks = co_await reader.tasks(day, alsoAvailable);
    // The pointers refer to a local result that lives in the coroutine frame, so they stay valid
    // while a row is awaited.
    for (const QList<QVTask> *group : { &tasks.active, &tasks.alsoAvailable })
        for (const QVTask &task : *group)
            rows.append(co_await mapper.mapTask(task));
    // With the setting off, projects are not read at all. With it on, even the due projects follow
    // the also-available tasks.
    if (co_await settings->value(AppSettingKeys::showProjectInDailyPlan)) {
        const ObjectsResult<QVProject> projects = co_await reader.projects(day, alsoAvailable);
        for (const QList<QVProject> *group : { &projects.active, &projects.alsoAvailable })
            for (const QVProject &project : *group)
                rows.append(co_await mapper.mapProject(project));
    }
    co_return rows;
}

} // namespace

QCoro::Task<QList<WidgetListItemData>> GetDayItemsUseCase::call() const
{
    return dayItems(m_day, m_reader, m_settings, m_mapper);
}

/*
 * Builds the bundles of reads that two counting use cases run on, as coroutine lambdas over the
 * service locator. Nothing is looked up or read while a bundle is built: a lambda fetches its
 * service when it is called, so the services have to be registered by the first call, not by the
 * time the bundle is made. The lambdas capture nothing and take their arguments by value, because
 * a suspended coroutine may outlive both the calling expression and the lambda object.
 */
#include "internal/count_sources.h"

#include "core/data/datasource/data_source.h"
#include "core/domain/model/qv_event.h"
#include "core/domain/model/qv_project.h"
#include "core/domain/model/qv_task.h"
#include "core/domain/repository/event_repository.h"
#include "core/domain/settings/app_settings.h"
#include "internal/service_locator.h"

namespace {
// The inbox has no read of its own: its tasks are asked for as the children of this parent id.
const QString vornBoxUuid = QStringLiteral("vorn_box");
} // namespace

GetDailyPlanCountUseCase::Sources dailyPlanCountSources()
{
    GetDailyPlanCountUseCase::Sources sources;
    sources.tasksOfDay = [](QDateTime day) -> QCoro::Task<QList<QVTask>> {
        // The local shared pointer sits in the coroutine frame and keeps the source alive until
        // the awaited read has finished.
        const std::shared_ptr<DataSource> dataSource = locate<DataSource>();
        co_return co_await dataSource->getObjectsByDate<QVTask>(day, false, false);
    };
    sources.projectsOfDay = [](QDateTime day) -> QCoro::Task<QList<QVProject>> {
        const std::shared_ptr<DataSource> dataSource = locate<DataSource>();
        co_return co_await dataSource->getObjectsByDate<QVProject>(day, false, false);
    };
    sources.recurringTasksOfDay = [](QDateTime day) -> QCoro::Task<QList<QVTask>> {
        const std::shared_ptr<DataSource> dataSource = locate<DataSource>();
        co_return co_await dataSource->getRecurringTasksByDate(day, { QVObjectState::active });
    };
    sources.showProjectInDailyPlan = []() -> QCoro::Task<bool> {
        const std::shared_ptr<AppSettings> settings = locate<AppSettings>();
        co_return co_await settings->value(AppSettingKeys::showProjectInDailyPlan);
    };
    sources.eventsBetween = [](QStringList uuids, QDateTime firstDay,
                               QDateTime lastDay) -> QCoro::Task<QList<QVEvent>> {
        const std::shared_ptr<EventRepository> events = locate<EventRepository>();
        co_return co_await events->getEventsByObjectsBetween(uuids, firstDay, lastDay);
    };
    return sources;
}

GetVornBoxCountUseCase::Sources vornBoxCountSources()
{
    GetVornBoxCountUseCase::Sources sources;
    sources.inboxTasks = []() -> QCoro::Task<QList<QVTask>> {
        const std::shared_ptr<DataSource> dataSource = locate<DataSource>();
        co_return co_await dataSource->getObjectsByParent<QVTask>(vornBoxUuid, { QVObjectState::active },
                                                                  { QVObjectStatus::defaultStatus });
    };
    sources.eventsOf = [](QString uuid) -> QCoro::Task<QList<QVEvent>> {
        const std::shared_ptr<EventRepository> events = locate<EventRepository>();
        co_return co_await events->getEventsByObject(uuid);
    };
    return sources;
}

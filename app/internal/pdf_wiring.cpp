/*
 * Supplies PDF export with its data readers and with the function that starts an export. The
 * readers reuse the daily plan's and the project list's own queries, so an export follows the same
 * selection rules as those queries. Each reader is a coroutine that builds its query object for a
 * single call.
 */
#include "internal/pdf_wiring.h"

#include "core/common/device_settings.h"
#include "core/domain/model/qv_event.h"
#include "core/domain/model/qv_project.h"
#include "core/domain/model/qv_task.h"
#include "core/domain/repository/event_repository.h"
#include "core/domain/repository/project_repository.h"
#include "core/domain/repository/timing_repository.h"
#include "core/presentation/widgets/lists/list_item_info.h"
#include "features/lists/daily_plan/day_list_mixin.h"
#include "features/lists/project/get_project_info_use_case.h"
#include "features/pdf/pdf_export_manager.h"
#include "internal/daily_plan_wiring.h"
#include "internal/object_list_wiring.h"
#include "internal/service_locator.h"

PdfExportSources PdfWiring::sources()
{
    PdfExportSources sources { .lists = ObjectListWiring::dependencies(),
                               .timings = locate<TimingRepository>(),
                               .events = locate<EventRepository>(),
                               .device = locate<DeviceSettings>() };
    const DailyPlanDependencies day = DailyPlanWiring::dependencies();
    sources.dayTasks = [day](QDateTime date, bool alsoAvailable,
                             bool completed) -> QCoro::Task<PdfExportSources::DayTasks> {
        // The captured services are read before the first co_await, and the mixin then lives in
        // the coroutine frame for as long as the read is suspended.
        const DayListMixin mixin(std::move(date), day);
        DayListMixin::DayTasks read = co_await mixin.getDayTasks(alsoAvailable, completed);
        // The mixin has its own result type, so tasks and events are moved over field by field; a
        // field added there has to be added here as well.
        co_return PdfExportSources::DayTasks { std::move(read.tasks), std::move(read.events) };
    };
    sources.dayProjects = [day](QDateTime date, bool alsoAvailable,
                                bool completed) -> QCoro::Task<ObjectsResult<QVProject>> {
        const DayListMixin mixin(std::move(date), day);
        co_return co_await mixin.getDayProjects(alsoAvailable, completed);
    };
    // Captures its own copy of the repository pointer, so it does not depend on the sources object
    // staying in place.
    sources.projectInfo = [projects = sources.lists.projects](
                              QString uuid) -> QCoro::Task<std::shared_ptr<const ProjectItemInfo>> {
        const GetProjectInfoUseCase info(std::move(uuid), projects);
        co_return co_await info.call();
    };
    return sources;
}

// The returned function shares ownership of the manager, which was looked up once here, so it
// needs no locator when it is called.
PdfExportBody::Generate PdfWiring::generate(ServiceLocator &locator)
{
    return [manager = locator.get<PdfExportManager>()](PdfListType type, QStringList arguments) {
        return manager->generatePdf(type, std::move(arguments));
    };
}

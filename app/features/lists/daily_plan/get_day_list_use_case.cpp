#include "features/lists/daily_plan/get_day_list_use_case.h"

#include "core/common/localization/localization.h"
#include "core/domain/model/qv_event.h"
#include "core/domain/model/qv_project.h"
#include "core/domain/model/qv_task.h"
#include "core/domain/settings/app_settings.h"
#include "core/domain/util/localization_helper.h"
#include "core/presentation/widgets/lists/list_info.h"
#include "features/lists/common/section_title_helper.h"

namespace {

void addSection(ListInfo &info, const QString &id, const QString &title, const QList<ListItemRef> &rows)
{
    if (rows.isEmpty())
        return;
    info.sections.append({ id, title, int(info.items.size()) });
    info.items.append(rows);
}

QString alsoAvailable(const QString &count)
{
    return translate(QStringLiteral("also_available_title")) + QStringLiteral(": ") + count;
}

} // namespace

GetDayListUseCase::GetDayListUseCase(QDateTime dayDate, DailyPlanDependencies dependencies)
    : DayListMixin(std::move(dayDate), std::move(dependencies))
{ }

QCoro::Task<std::shared_ptr<const ListInfo>> GetDayListUseCase::get()
{
    const std::shared_ptr<AppSettings> settings = appSettings();
    const bool showProjects = co_await settings->showProjectInDailyPlan();
    const bool showAlsoAvailable = co_await settings->showAlsoAvailableInDailyPlan();
    const bool showProjectNames = co_await settings->showProjectNames();

    auto [tasks, events] = co_await getDayTasks();
    // Rows show the checklist state of this day.
    TaskListItemsOptions options { .dayDate = dayDate,
                                   .includeContextsInfo = true,
                                   .includeParentInfo = showProjectNames };
    const QList<ListItemRef> activeTasks = co_await mapToTaskListItems(tasks.active, options);
    const QList<ListItemRef> availableTasks = co_await mapToTaskListItems(tasks.alsoAvailable, options);
    options.skipGetter = [dayEvents = std::move(events)](const QVTask &task) {
        const auto event = dayEvents.constFind(task.uuid);
        return event != dayEvents.constEnd() && event->type == QVEventType::skipped;
    };
    QList<ListItemRef> completed = co_await mapToTaskListItems(tasks.completed, std::move(options));

    QList<ListItemRef> activeProjects;
    QList<ListItemRef> availableProjects;
    if (showProjects) {
        const ObjectsResult<QVProject> projects = co_await getDayProjects();
        activeProjects = co_await mapToProjectListItems(projects.active);
        availableProjects = co_await mapToProjectListItems(projects.alsoAvailable);
        completed.append(co_await mapToProjectListItems(projects.completed));
    }

    auto info = std::make_shared<ListInfo>();
    addSection(*info, QStringLiteral("tasks"), LocalizationHelper::tasks(activeTasks.size()), activeTasks);
    addSection(*info, QStringLiteral("projects"), LocalizationHelper::projects(activeProjects.size()),
               activeProjects);
    if (showAlsoAvailable) {
        addSection(*info, QStringLiteral("also_available_tasks"),
                   alsoAvailable(LocalizationHelper::tasks(availableTasks.size())), availableTasks);
        addSection(*info, QStringLiteral("also_available_projects"),
                   alsoAvailable(LocalizationHelper::projects(availableProjects.size())), availableProjects);
    }
    addSection(*info, QStringLiteral("completed"),
               SectionTitleHelper::generateCompletedSectionTitle(completed), completed);
    co_return info;
}

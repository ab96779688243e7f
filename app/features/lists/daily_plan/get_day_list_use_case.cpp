#include "features/lists/daily_plan/get_day_list_use_case.h"

#include "core/common/localization/localization.h"
#include "core/common/service_locator.h"
#include "core/domain/model/qv_event.h"
#include "core/domain/model/qv_project.h"
#include "core/domain/model/qv_task.h"
#include "core/domain/settings/app_settings.h"
#include "core/domain/util/localization_helper.h"
#include "features/lists/common/list_info.h"
#include "features/lists/common/section_title_helper.h"
#include "features/lists/daily_plan/day_row_mapper.h"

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

QCoro::Task<std::shared_ptr<const ListInfo>> GetDayListUseCase::get() const
{
    const auto settings = ServiceLocator::instance().get<AppSettings>();
    const bool showProjects = co_await settings->showProjectInDailyPlan();
    const bool showAlsoAvailable = co_await settings->showAlsoAvailableInDailyPlan();

    const auto [tasks, events] = co_await getDayTasks();
    const auto isSkipped = [&events = events](const QVTask &task) {
        const auto event = events.constFind(task.uuid);
        return event != events.constEnd() && event->type == QVEventType::skipped;
    };
    const QList<ListItemRef> activeTasks = DayRowMapper::taskRows(tasks.active);
    const QList<ListItemRef> availableTasks = DayRowMapper::taskRows(tasks.alsoAvailable);
    QList<ListItemRef> completed = DayRowMapper::taskRows(tasks.completed, isSkipped);

    QList<ListItemRef> activeProjects;
    QList<ListItemRef> availableProjects;
    if (showProjects) {
        const ObjectsResult<QVProject> projects = co_await getDayProjects();
        activeProjects = DayRowMapper::projectRows(projects.active);
        availableProjects = DayRowMapper::projectRows(projects.alsoAvailable);
        completed.append(DayRowMapper::projectRows(projects.completed));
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

/*
 * Collects the rows for the lists of a PDF: day plan, project, context and favourites. Each use
 * case reads the settings it needs, loads its objects through the sources or a list mixin, and has
 * the helper mixin turn them into row items. The results share one type with active, completed and
 * also-available parts, and a part that the document should not show is left empty. Rows are asked
 * for with lazyRows off wherever tasks are mapped.
 */
#include "features/pdf/pdf_data_use_cases.h"

#include "core/domain/model/qv_event.h"
#include "core/domain/model/qv_project.h"
#include "core/domain/model/qv_sorting.h"
#include "core/domain/model/qv_task.h"
#include "core/domain/repository/sorting_repository.h"
#include "core/domain/repository/task_repository.h"
#include "core/domain/settings/app_settings.h"

namespace {

std::shared_ptr<AppSettings> settingsOf(const PdfExportSources &sources)
{
    return sources.lists.settings;
}

} // namespace

// The base class is initialised before the members, so it reads sources.lists.rows before sources
// is moved into m_sources.
GetPdfDayTasksUseCase::GetPdfDayTasksUseCase(QDateTime day, PdfExportSources sources)
    : ListItemsHelperMixin(sources.lists.rows)
    , day(std::move(day))
    , m_sources(std::move(sources))
{ }

QCoro::Task<ListItemsResult> GetPdfDayTasksUseCase::get()
{
    const std::shared_ptr<AppSettings> settings = settingsOf(m_sources);
    const bool showCompleted = co_await settings->value(AppSettingKeys::showCompletedTasks);
    const bool showAlsoAvailable = co_await settings->value(AppSettingKeys::showAlsoAvailableInDailyPlan);
    const bool showProjectNames = co_await settings->value(AppSettingKeys::showProjectNames);
    // The two settings go into the query itself, so it already knows which groups are wanted. It
    // returns the tasks together with the day's events, which are looked up by task uuid below.
    const PdfExportSources::DayTasks dayTasks =
        co_await m_sources.dayTasks(day, showAlsoAvailable, showCompleted);
    const ObjectsResult<QVTask> &tasks = dayTasks.first;
    TaskListItemsOptions options { .dayDate = day,
                                   .includeChecklists = true,
                                   .includeContextsInfo = true,
                                   .includeParentInfo = showProjectNames,
                                   .lazyRows = false };
    ListItemsResult result;
    // options is passed as a copy here because the calls below use it again.
    result.activeItems = co_await mapToTaskListItems(tasks.active, options);
    if (showAlsoAvailable)
        result.alsoAvailableItems = co_await mapToTaskListItems(tasks.alsoAvailable, options);
    // Set only after the active and also-available rows are mapped, so it applies to the completed
    // ones alone. A task counts as skipped if its event of the day has that type; a task without
    // an event does not. The lambda owns its copy of the events and so does not depend on the
    // local dayTasks.
    options.skipGetter = [dayEvents = dayTasks.second](const QVTask &task) {
        const auto event = dayEvents.constFind(task.uuid);
        return event != dayEvents.constEnd() && event->type == QVEventType::skipped;
    };
    result.completedItems = co_await mapToTaskListItems(tasks.completed, std::move(options));
    co_return result;
}

GetPdfDayProjectsUseCase::GetPdfDayProjectsUseCase(QDateTime day, PdfExportSources sources)
    : ListItemsHelperMixin(sources.lists.rows)
    , day(std::move(day))
    , m_sources(std::move(sources))
{ }

QCoro::Task<ListItemsResult> GetPdfDayProjectsUseCase::get()
{
    const std::shared_ptr<AppSettings> settings = settingsOf(m_sources);
    // With projects switched off in the daily plan, the result is empty and no project is loaded.
    if (!co_await settings->value(AppSettingKeys::showProjectInDailyPlan))
        co_return ListItemsResult {};
    const bool showCompleted = co_await settings->value(AppSettingKeys::showCompletedProjects);
    const bool showAlsoAvailable = co_await settings->value(AppSettingKeys::showAlsoAvailableInDailyPlan);
    const ObjectsResult<QVProject> projects =
        co_await m_sources.dayProjects(day, showAlsoAvailable, showCompleted);
    ListItemsResult result;
    // The three groups are mapped with default options, so unlike the context list below they do
    // not ask for context or parent details.
    result.activeItems = co_await mapToProjectListItems(projects.active);
    result.completedItems = co_await mapToProjectListItems(projects.completed);
    result.alsoAvailableItems = co_await mapToProjectListItems(projects.alsoAvailable);
    co_return result;
}

GetPdfProjectListUseCase::GetPdfProjectListUseCase(QString projectUuid, PdfExportSources sources)
    : ListItemsHelperMixin(sources.lists.rows)
    , projectUuid(std::move(projectUuid))
    , m_sources(std::move(sources))
{ }

QCoro::Task<ListItemsResult> GetPdfProjectListUseCase::call()
{
    // References into m_sources stay in use across the awaits, which is one reason this object has
    // to outlive the call.
    const auto &tasks = m_sources.lists.tasks;
    const auto &sortings = m_sources.lists.sortings;
    QList<QVTask> projectTasks = co_await tasks->getTasksByParent(projectUuid);
    // The stored order is optional: without one, an empty value goes to prepareTaskListItems().
    std::optional<QVSorting> sorting = co_await sortings->getSorting(projectUuid, QVSortingListType::project);
    ListItemsResult result = co_await prepareTaskListItems(std::move(projectTasks),
                                                           { .fetchRepetitionEvents = false,
                                                             .includeChecklists = true,
                                                             .lazyRows = false,
                                                             .sorting = std::move(sorting) });
    // The helper may fill this group, but a project's document does not show it.
    result.alsoAvailableItems.clear();
    co_return result;
}

// Both bases take what they need from sources, so no copy is kept here; the settings are later
// reached through contextDependencies().
GetPdfContextTasksUseCase::GetPdfContextTasksUseCase(PdfExportSources sources)
    : ContextListMixin(sources.lists)
    , ListItemsHelperMixin(sources.lists.rows)
{ }

QCoro::Task<ListItemsResult> GetPdfContextTasksUseCase::call()
{
    // parentUuid is read at the beginning of the call, so it has to be set before. If it has no
    // value, a null string goes to the task query and the sorting lookup alike.
    const QString uuid = parentUuid.value_or(QString());
    const bool showProjectNames =
        co_await contextDependencies().settings->value(AppSettingKeys::showProjectNames);
    QList<QVTask> tasks = co_await getTasksByContext(uuid);
    std::optional<QVSorting> sorting = co_await contextSorting(uuid);
    ListItemsResult result = co_await prepareTaskListItems(std::move(tasks),
                                                           { .fetchRepetitionEvents = false,
                                                             .includeChecklists = true,
                                                             .includeParentInfo = showProjectNames,
                                                             .lazyRows = false,
                                                             .sorting = std::move(sorting) });
    result.alsoAvailableItems.clear();
    co_return result;
}

GetPdfContextProjectsUseCase::GetPdfContextProjectsUseCase(PdfExportSources sources)
    : ContextListMixin(sources.lists)
    , ListItemsHelperMixin(sources.lists.rows)
{ }

QCoro::Task<ListItemsResult> GetPdfContextProjectsUseCase::call()
{
    const QString uuid = parentUuid.value_or(QString());
    const ObjectsResult<QVProject> projects = co_await getProjectsByContext(uuid);
    // The same uuid that selects the projects is handed to the row mapping as filterContextUuid,
    // so both work on one context.
    const ProjectListItemsOptions options { .includeContextsInfo = true,
                                            .includeParentInfo = true,
                                            .filterContextUuid = uuid };
    ListItemsResult result;
    // Also-available projects are not mapped, so that part stays empty. No stored sorting is read
    // either: the rows follow the order in which the projects arrive.
    result.activeItems = co_await mapToProjectListItems(projects.active, options);
    result.completedItems = co_await mapToProjectListItems(projects.completed, options);
    co_return result;
}

// As in the context use cases, the bases hold the dependencies, and the settings come from
// favoritesDependencies().
GetPdfFavoriteTasksUseCase::GetPdfFavoriteTasksUseCase(PdfExportSources sources)
    : FavoritesListMixin(sources.lists)
    , ListItemsHelperMixin(sources.lists.rows)
{ }

QCoro::Task<ListItemsResult> GetPdfFavoriteTasksUseCase::call()
{
    QList<QVTask> tasks = co_await getFavoriteTasks();
    const bool showProjectNames =
        co_await favoritesDependencies().settings->value(AppSettingKeys::showProjectNames);
    std::optional<QVSorting> sorting = co_await getFavoritesSorting();
    const ListItemsResult rows = co_await prepareTaskListItems(std::move(tasks),
                                                               { .fetchRepetitionEvents = false,
                                                                 .includeChecklists = true,
                                                                 .includeParentInfo = showProjectNames,
                                                                 .lazyRows = false,
                                                                 .sorting = std::move(sorting) });
    // The helper splits the tasks into groups, and only the active one is passed on.
    co_return ListItemsResult { rows.activeItems, {}, {} };
}

GetPdfFavoriteProjectsUseCase::GetPdfFavoriteProjectsUseCase(PdfExportSources sources)
    : FavoritesListMixin(sources.lists)
    , ListItemsHelperMixin(sources.lists.rows)
{ }

QCoro::Task<ListItemsResult> GetPdfFavoriteProjectsUseCase::call()
{
    QList<QVProject> projects = co_await getFavoriteProjects();
    // Favourite projects are not split by state: whatever the mixin returns goes into the first
    // group, in that order and with context details.
    co_return ListItemsResult {
        co_await mapToProjectListItems(std::move(projects), { .includeContextsInfo = true }), {}, {}
    };
}

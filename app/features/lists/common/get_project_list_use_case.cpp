#include "features/lists/common/get_project_list_use_case.h"

#include "core/domain/model/qv_project.h"
#include "core/domain/repository/project_repository.h"
#include "core/domain/repository/sorting_repository.h"
#include "core/domain/repository/task_repository.h"
#include "core/domain/util/localization_helper.h"
#include "core/presentation/widgets/lists/list_info.h"
#include "features/lists/common/section_title_helper.h"

GetProjectListUseCase::GetProjectListUseCase(QString projectUuid, ObjectListDependencies dependencies)
    : ListItemsHelperMixin(dependencies.rows)
    , projectUuid(std::move(projectUuid))
    , m_deps(std::move(dependencies))
{ }

QCoro::Task<ListItemsResult> GetProjectListUseCase::getProjectTasks(QString uuid)
{
    return readProjectTasks(std::move(uuid), std::nullopt);
}

QCoro::Task<ListItemsResult> GetProjectListUseCase::readProjectTasks(QString uuid,
                                                                     std::optional<qsizetype> wholeRows)
{
    const auto &projects = m_deps.projects;
    const auto &tasks = m_deps.tasks;
    const auto &sortings = m_deps.sortings;

    // A deleted project is still found; an unknown uuid still lists the tasks stored under it.
    const std::optional<QVProject> project = co_await projects->getProject(uuid);
    QList<QVObjectStatus> statuses { QVObjectStatus::defaultStatus, QVObjectStatus::cancelled };
    // Only an archived project lists its archived tasks.
    if (project && project->objectStatus == QVObjectStatus::archived)
        statuses.append(QVObjectStatus::archived);
    const QList<QVObjectState> states { QVObjectState::active, QVObjectState::completed };
    QList<QVTask> projectTasks = wholeRows ? co_await tasks->getTaskKeysByParent(uuid, states, statuses)
                                           : co_await tasks->getTasksByParent(uuid, states, statuses);
    std::optional<QVSorting> sorting = co_await sortings->getSorting(uuid, QVSortingListType::project);
    const bool hideParent = uuid == u"vorn_box" || uuid == u"1_step_actions";
    co_return co_await prepareTaskListItems(std::move(projectTasks),
                                            { .hideParent = hideParent,
                                              .includeParentInfo = true,
                                              .sorting = std::move(sorting),
                                              .wholeRows = wholeRows });
}

QCoro::Task<std::shared_ptr<const ListInfo>> GetProjectListUseCase::call()
{
    co_return (co_await read(std::nullopt)).info;
}

QCoro::Task<GetProjectListUseCase::FirstScreen> GetProjectListUseCase::getFirstScreen()
{
    return read(kFirstScreenRows);
}

QCoro::Task<GetProjectListUseCase::FirstScreen>
GetProjectListUseCase::read(std::optional<qsizetype> wholeRows)
{
    const ListItemsResult rows = co_await readProjectTasks(projectUuid, wholeRows);
    auto info = std::make_shared<ListInfo>();
    if (!rows.activeItems.isEmpty()) {
        info->sections.append(
            { QStringLiteral("active"), LocalizationHelper::tasks(rows.activeItems.size()), 0 });
        info->items.append(rows.activeItems);
    }
    if (!rows.completedItems.isEmpty()) {
        info->sections.append({ QStringLiteral("completed"),
                                SectionTitleHelper::generateCompletedSectionTitle(rows.completedItems),
                                int(info->items.size()) });
        info->items.append(rows.completedItems);
    }
    co_return FirstScreen { std::move(info), rows.whole };
}

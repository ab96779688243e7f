#include "features/lists/priority_context/get_without_priority_list_use_case.h"

#include "core/common/localization/localization.h"
#include "core/domain/model/qv_project.h"
#include "core/domain/repository/project_repository.h"
#include "core/domain/repository/task_repository.h"
#include "core/domain/util/localization_helper.h"
#include "core/presentation/widgets/lists/list_info.h"

#include <algorithm>

GetWithoutPriorityListUseCase::GetWithoutPriorityListUseCase(ObjectListDependencies dependencies)
    : ListItemsHelperMixin(dependencies.rows)
    , m_deps(std::move(dependencies))
{ }

QCoro::Task<std::shared_ptr<const ListInfo>> GetWithoutPriorityListUseCase::call()
{
    co_return (co_await read(std::nullopt)).info;
}

QCoro::Task<GetWithoutPriorityListUseCase::FirstScreen> GetWithoutPriorityListUseCase::getFirstScreen()
{
    return read(kFirstScreenRows);
}

QCoro::Task<GetWithoutPriorityListUseCase::FirstScreen>
GetWithoutPriorityListUseCase::read(std::optional<qsizetype> wholeRows)
{
    const auto &projects = m_deps.projects;
    const auto &tasks = m_deps.tasks;
    auto info = std::make_shared<ListInfo>();
    QList<QVProject> withoutPriority = co_await projects->getProjectsWithoutPriority();
    // The title counts the rows: each task once, whatever its occurrences, and a finished series
    // (which gives no row) not at all.
    const qint64 projectCount = withoutPriority.size();
    const bool projectsWhole = !wholeRows || projectCount <= *wholeRows;
    // Of a first screen, only the projects on it count their tasks.
    info->items = co_await mapToProjectListItems(
        std::move(withoutPriority),
        { .includeContextsInfo = true, .includeParentInfo = true, .countsOfFirst = wholeRows });
    // The project rows above the tasks are whole already.
    if (wholeRows)
        wholeRows = std::max<qsizetype>(0, *wholeRows - info->items.size());
    if (wholeRows) {
        if (std::optional<TaskListHead> head =
                co_await tasks->getTaskHeadWithoutPriority(std::max<qsizetype>(1, *wholeRows))) {
            const qsizetype taskScreen = *wholeRows;
            const ListItemsResult made = co_await prepareTaskListItems(
                std::move(head->tasks),
                { .fetchRepetitionEvents = false, .prepareCompletedTasks = false, .wholeRows = taskScreen });
            // The open rows of the series are all here; of the one-off tasks only the head.
            const qint64 taskCount = head->openOneOffCount + (made.activeItems.size() - head->openOneOffs);
            if (taskCount > std::max<qsizetype>(1, taskScreen)) {
                info->items.append(made.activeItems.first(taskScreen));
                info->sections.append(
                    { QStringLiteral("without_priority"), titleOf(projectCount, taskCount), 0 });
                co_return FirstScreen { std::move(info), false };
            }
        }
    }
    QList<QVTask> taskObjects =
        wholeRows ? co_await tasks->getTaskKeysWithoutPriority() : co_await tasks->getTasksWithoutPriority();
    // Done rows (finished series) are not offered for sorting, so neither done copies nor their rows
    // are made.
    const ListItemsResult taskRows = co_await prepareTaskListItems(
        std::move(taskObjects),
        { .fetchRepetitionEvents = false, .prepareCompletedTasks = false, .wholeRows = wholeRows });
    const qint64 taskCount = taskRows.activeItems.size();
    info->items.append(taskRows.activeItems);
    if (!info->items.isEmpty())
        info->sections.append({ QStringLiteral("without_priority"), titleOf(projectCount, taskCount), 0 });
    co_return FirstScreen { std::move(info), taskRows.whole && projectsWhole };
}

QCoro::Task<QString> GetWithoutPriorityListUseCase::countTitle()
{
    const auto &projects = m_deps.projects;
    const auto &tasks = m_deps.tasks;
    const qint64 projectCount = co_await projects->getProjectCountWithoutPriority();
    const qint64 taskCount = co_await tasks->getTaskCountWithoutPriority();
    co_return titleOf(projectCount, taskCount);
}

QString GetWithoutPriorityListUseCase::titleOf(qint64 projectCount, qint64 taskCount)
{
    if (projectCount == 0 && taskCount == 0)
        return translate(QStringLiteral("no_tasks_title"));
    QStringList counts;
    if (projectCount > 0)
        counts.append(LocalizationHelper::projects(projectCount));
    if (taskCount > 0)
        counts.append(LocalizationHelper::tasks(taskCount));
    return translate(QStringLiteral("without_priority"),
                     { { QStringLiteral("count"), counts.join(QStringLiteral(", ")) } });
}

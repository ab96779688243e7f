#include "features/lists/priority_context/get_without_priority_list_use_case.h"

#include "core/common/localization/localization.h"
#include "core/domain/model/qv_project.h"
#include "core/domain/repository/project_repository.h"
#include "core/domain/repository/task_repository.h"
#include "core/domain/util/localization_helper.h"
#include "core/presentation/widgets/lists/list_info.h"
#include "features/lists/common/list_row_patch.h"

#include <algorithm>

namespace {

const QString sectionId = QStringLiteral("without_priority");

// Whether the whole read leaves the task out for a link to a priority context (see
// ObjectsWithoutPriorityQuery: their uuids hold "priority", in any case of ASCII letters).
bool hasPriority(const QVTask &task)
{
    return std::any_of(task.contextUuids.cbegin(), task.contextUuids.cend(),
                       [](const QString &uuid) { return uuid.toLatin1().toLower().contains("priority"); });
}

} // namespace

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

QCoro::Task<GetWithoutPriorityListUseCase::FirstScreen> GetWithoutPriorityListUseCase::getWhole()
{
    return read(std::nullopt);
}

QCoro::Task<GetWithoutPriorityListUseCase::FirstScreen>
GetWithoutPriorityListUseCase::read(std::optional<qsizetype> wholeRows)
{
    const auto &projects = m_deps.projects;
    const auto &tasks = m_deps.tasks;
    auto info = std::make_shared<ListInfo>();
    QList<QVProject> withoutPriority = co_await projects->getProjectsWithoutPriority();
    QHash<QString, qint64> projectIds;
    for (const QVProject &project : std::as_const(withoutPriority))
        if (project.internalId)
            projectIds.insert(project.uuid, *project.internalId);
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
        // Projects may fill the screen: then the tasks are only counted.
        if (std::optional<TaskListHead> head = co_await tasks->getTaskHeadWithoutPriority(*wholeRows)) {
            const qsizetype taskScreen = *wholeRows;
            const ListItemsResult made = co_await prepareTaskListItems(
                std::move(head->tasks),
                { .fetchRepetitionEvents = false, .prepareCompletedTasks = false, .wholeRows = taskScreen });
            // Of the one-off tasks only the head is here, of the series those that can reach it.
            const qint64 taskCount =
                head->openOneOffCount + (made.activeItems.size() - head->openOneOffs) + head->seriesRowsLeft;
            if (taskCount > std::max<qsizetype>(1, taskScreen)) {
                info->items.append(made.activeItems.first(taskScreen));
                info->sections.append({ sectionId, titleOf(projectCount, taskCount), 0 });
                co_return FirstScreen { std::move(info), false, std::move(projectIds) };
            }
        }
    }
    QList<QVTask> taskObjects =
        wholeRows ? co_await tasks->getTaskKeysWithoutPriority() : co_await tasks->getTasksWithoutPriority();
    // Done rows (finished series) are not offered for sorting, so neither done copies nor their rows
    // are made.
    ListItemsResult taskRows = co_await prepareTaskListItems(
        std::move(taskObjects),
        { .fetchRepetitionEvents = false, .prepareCompletedTasks = false, .wholeRows = wholeRows });
    const qint64 taskCount = taskRows.activeItems.size();
    // Moved, not copied: tens of thousands of rows.
    info->items.append(std::move(taskRows.activeItems));
    if (!info->items.isEmpty())
        info->sections.append({ sectionId, titleOf(projectCount, taskCount), 0 });
    co_return FirstScreen { std::move(info), taskRows.whole && projectsWhole, std::move(projectIds) };
}

QCoro::Task<std::optional<ListInfo>> GetWithoutPriorityListUseCase::patch(ListInfo held, QSet<QString> uuids,
                                                                          QHash<QString, qint64> projectIds)
{
    // The held rows: the projects, then the tasks. Of the tasks only the rows of those written are
    // looked at: a series places its occurrences, which only a whole read gives.
    qsizetype projectCount = 0;
    while (projectCount < held.items.size() &&
           dynamic_cast<const ProjectItemInfo *>(held.items[projectCount].get())) {
        if (!projectIds.contains(held.items[projectCount]->uuid))
            co_return std::nullopt;
        ++projectCount;
    }
    QList<ListItemRef> projectRows = held.items.first(projectCount);
    ListInfo taskRows;
    taskRows.items = held.items.sliced(projectCount);
    for (const ListItemRef &row : std::as_const(taskRows.items)) {
        if (!uuids.contains(row->uuid))
            continue;
        const auto *task = dynamic_cast<const TaskItemInfo *>(row.get());
        if (!task || task->isRecurring)
            co_return std::nullopt;
    }
    if (!taskRows.items.isEmpty())
        taskRows.sections.append({ sectionId, QString(), 0 });

    QList<QVTask> read = co_await m_deps.tasks->getTasksByUuids(QStringList(uuids.cbegin(), uuids.cend()),
                                                                { QVObjectState::active });
    // The rules of the whole read: active, with the default status, without a priority.
    QList<QVTask> inList;
    for (QVTask &task : read) {
        if (task.objectStatus != QVObjectStatus::defaultStatus || hasPriority(task))
            continue;
        if (task.repetition)
            co_return std::nullopt;
        inList.append(std::move(task));
    }
    QHash<QString, QList<ListItemRef>> fresh;
    if (!inList.isEmpty()) {
        const ListItemsResult made = co_await prepareTaskListItems(
            std::move(inList), { .fetchRepetitionEvents = false, .prepareCompletedTasks = false });
        if (!made.activeItems.isEmpty())
            fresh.insert(sectionId, made.activeItems);
    }
    const std::optional<ListInfo> tasks =
        ListRowPatch({ ListRowPatch::tasksSection(std::nullopt, sectionId) }).apply(taskRows, uuids, fresh);
    if (!tasks)
        co_return std::nullopt;
    // A task written may have left or joined any of the projects: their counts are read again.
    projectRows = co_await withCountsNow(std::move(projectRows), std::move(projectIds));
    ListInfo next;
    next.items = projectRows + tasks->items;
    if (!next.items.isEmpty())
        next.sections.append({ sectionId, titleOf(projectRows.size(), tasks->items.size()), 0 });
    co_return next;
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

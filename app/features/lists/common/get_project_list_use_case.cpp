/*
 * Reads one project's tasks into a list with an "active" and a "completed" section. `call` and
 * `getFirstScreen` share `read`, which differs only by a row limit: with one it first tries
 * `readHead`, which gives just the top of a long list, and otherwise goes through
 * `readProjectTasks`. After a change to a few tasks, `readRowsOf` makes their fresh rows and
 * `patch` puts them into a held list. The rules for statuses, sorting and the hidden parent recur
 * in each of these reads and have to stay the same, or the results won't fit together.
 */
#include "features/lists/common/get_project_list_use_case.h"

#include "core/domain/model/qv_project.h"
#include "core/domain/repository/project_repository.h"
#include "core/domain/repository/sorting_repository.h"
#include "core/domain/repository/task_repository.h"
#include "core/domain/util/localization_helper.h"
#include "core/presentation/widgets/lists/list_info.h"
#include "features/lists/common/list_row_patch.h"
#include "features/lists/common/section_title_helper.h"

// The base is built first and copies `rows`; only then does `m_deps` take over the whole set.
GetProjectListUseCase::GetProjectListUseCase(QString projectUuid, ObjectListDependencies dependencies)
    : ListItemsHelperMixin(dependencies.rows)
    , projectUuid(std::move(projectUuid))
    , m_deps(std::move(dependencies))
{ }

// Works for the uuid it is given, which need not be this object's own project.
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
    // Cancelled tasks are read too, since they are listed among the done rows.
    QList<QVObjectStatus> statuses { QVObjectStatus::defaultStatus, QVObjectStatus::cancelled };
    // Only an archived project lists its archived tasks.
    if (project && project->objectStatus == QVObjectStatus::archived)
        statuses.append(QVObjectStatus::archived);
    const QList<QVObjectState> states { QVObjectState::active, QVObjectState::completed };
    // With a limit only the tasks' keys are read, and the row builder below gets the same limit.
    QList<QVTask> projectTasks = wholeRows ? co_await tasks->getTaskKeysByParent(uuid, states, statuses)
                                           : co_await tasks->getTasksByParent(uuid, states, statuses);
    std::optional<QVSorting> sorting = co_await sortings->getSorting(uuid, QVSortingListType::project);
    // The same test stands in `readRowsOf` and `readHead`; if one changed alone, a row could show
    // its parent after one kind of read and hide it after another.
    const bool hideParent = uuid == u"vorn_box" || uuid == u"1_step_actions";
    co_return co_await prepareTaskListItems(std::move(projectTasks),
                                            { .hideParent = hideParent,
                                              .includeParentInfo = true,
                                              .sorting = std::move(sorting),
                                              .wholeRows = wholeRows });
}

QCoro::Task<std::optional<GetProjectListUseCase::ChangedRows>>
GetProjectListUseCase::readRowsOf(QSet<QString> uuids)
{
    // The list's rules as a whole read finds them: a few rows, read again for every change.
    const std::optional<QVProject> project = co_await m_deps.projects->getProject(projectUuid);
    QList<QVObjectStatus> statuses { QVObjectStatus::defaultStatus, QVObjectStatus::cancelled };
    if (project && project->objectStatus == QVObjectStatus::archived)
        statuses.append(QVObjectStatus::archived);
    ChangedRows changed;
    // Fetched whatever the tasks turn out to be, as `patch` needs the order even when it only
    // removes rows.
    changed.sorting = co_await m_deps.sortings->getSorting(projectUuid, QVSortingListType::project);

    QList<QVTask> read = co_await m_deps.tasks->getTasksByUuids(
        QStringList(uuids.cbegin(), uuids.cend()), { QVObjectState::active, QVObjectState::completed });
    QList<QVTask> inList;
    for (QVTask &task : read) {
        // Tested before membership: a recurring task that has left the project may still have rows
        // in the held list, so it too calls for a whole read.
        if (task.repetition)
            co_return std::nullopt;
        // A task moved to another project, or archived while the project isn't, gets no fresh row,
        // and `patch` then drops its old one.
        if (task.parentUuid == projectUuid && statuses.contains(task.objectStatus))
            inList.append(std::move(task));
    }
    const bool hideParent = projectUuid == u"vorn_box" || projectUuid == u"1_step_actions";
    changed.rows = co_await prepareTaskListItems(
        std::move(inList),
        { .hideParent = hideParent, .includeParentInfo = true, .sorting = changed.sorting });
    co_return changed;
}

std::optional<ListInfo> GetProjectListUseCase::patch(const ListInfo &held, const QSet<QString> &uuids,
                                                     const ChangedRows &changed)
{
    const ListItemsResult &fresh = changed.rows;
    for (const ListItemRef &row : held.items) {
        if (!uuids.contains(row->uuid))
            continue;
        // The cast gives null for a row that isn't a task; such a row can't be replaced by a
        // task's row. The held row is checked too, because a task that recurred when the list was
        // made may no longer do so.
        const auto *task = dynamic_cast<const TaskItemInfo *>(row.get());
        if (!task || task->isRecurring)
            return std::nullopt;
    }
    const ListRowPatch rows({
        ListRowPatch::tasksSection(changed.sorting, QStringLiteral("active")),
        { QStringLiteral("completed"), &SectionTitleHelper::generateCompletedSectionTitle,
          &ListRowPatch::orderTasksAsStored },
    });
    // A row changes section by leaving one and being added to the other: a task just completed has
    // its old row under "active" and its fresh one under "completed". A task with no fresh row
    // only leaves.
    QHash<QString, QList<ListItemRef>> added;
    if (!fresh.activeItems.isEmpty())
        added.insert(QStringLiteral("active"), fresh.activeItems);
    if (!fresh.completedItems.isEmpty())
        added.insert(QStringLiteral("completed"), fresh.completedItems);
    return rows.apply(held, uuids, added);
}

QCoro::Task<std::shared_ptr<const ListInfo>> GetProjectListUseCase::call()
{
    co_return (co_await read(std::nullopt)).info;
}

// Not a coroutine itself; it passes on the task that `read` returns.
QCoro::Task<GetProjectListUseCase::FirstScreen> GetProjectListUseCase::getFirstScreen()
{
    return read(kFirstScreenRows);
}

QCoro::Task<std::optional<GetProjectListUseCase::FirstScreen>> GetProjectListUseCase::readHead(qsizetype rows)
{
    const auto &projects = m_deps.projects;
    const auto &tasks = m_deps.tasks;
    const auto &sortings = m_deps.sortings;

    const std::optional<QVProject> project = co_await projects->getProject(projectUuid);
    // Cancelled tasks make done rows, so they are not among the open statuses; they are added only
    // in the second list passed to the repository.
    QList<QVObjectStatus> openStatuses { QVObjectStatus::defaultStatus };
    if (project && project->objectStatus == QVObjectStatus::archived)
        openStatuses.append(QVObjectStatus::archived);
    std::optional<QVSorting> sorting = co_await sortings->getSorting(projectUuid, QVSortingListType::project);
    const std::optional<QVSortingType> type =
        sorting ? std::optional<QVSortingType>(sorting->type) : std::nullopt;
    // Filled only for a manual order, the one type that depends on the stored item list.
    QStringList named;
    if (type == QVSortingType::manually && sorting->listItems)
        named = *sorting->listItems;
    std::optional<TaskListHead> head = co_await tasks->getTaskHeadByParent(
        projectUuid, openStatuses, openStatuses + QList<QVObjectStatus> { QVObjectStatus::cancelled }, type,
        std::move(named), rows);
    if (!head)
        co_return std::nullopt;
    const bool hideParent = projectUuid == u"vorn_box" || projectUuid == u"1_step_actions";
    // Only the open rows are used below, so the done ones are not prepared.
    const ListItemsResult made = co_await prepareTaskListItems(std::move(head->tasks),
                                                               { .hideParent = hideParent,
                                                                 .includeParentInfo = true,
                                                                 .prepareCompletedTasks = false,
                                                                 .sorting = std::move(sorting),
                                                                 .wholeRows = rows });
    // The open rows of the series are all here; of the one-off tasks only the head.
    const qint64 openRows = head->openOneOffCount + (made.activeItems.size() - head->openOneOffs);
    // A list whose open rows fit the screen shows its done rows too: that one is read as a whole.
    if (openRows <= rows)
        co_return std::nullopt;
    // With 200 open one-off tasks, a head of 80 that makes 80 rows, and 5 rows from series,
    // `openRows` is 200 + (85 - 80) = 205. The title then says 205 while the list holds 80 rows,
    // and there is no "completed" section, as the open rows already run past the screen.
    auto info = std::make_shared<ListInfo>();
    info->sections.append({ QStringLiteral("active"), LocalizationHelper::tasks(openRows), 0 });
    info->items = made.activeItems.first(rows);
    co_return FirstScreen { std::move(info), false };
}

QCoro::Task<GetProjectListUseCase::FirstScreen>
GetProjectListUseCase::read(std::optional<qsizetype> wholeRows)
{
    // Only a first screen takes this short way; when `readHead` gives nothing, the ordinary read
    // below starts afresh.
    if (wholeRows) {
        if (std::optional<FirstScreen> head = co_await readHead(*wholeRows))
            co_return std::move(*head);
    }
    ListItemsResult rows = co_await readProjectTasks(projectUuid, wholeRows);
    auto info = std::make_shared<ListInfo>();
    // The rows move on: a list of ten thousand rows is not copied to be freed.
    if (!rows.activeItems.isEmpty()) {
        // Title and count are taken before the rows are moved out on the next step.
        info->sections.append(
            { QStringLiteral("active"), LocalizationHelper::tasks(rows.activeItems.size()), 0 });
        info->items = std::move(rows.activeItems);
    }
    if (!rows.completedItems.isEmpty()) {
        // The start index is the number of active rows, 12 after 12 of them and 0 if there are
        // none, so it has to be taken before the append. The title also reads the rows while they
        // are still there.
        info->sections.append({ QStringLiteral("completed"),
                                SectionTitleHelper::generateCompletedSectionTitle(rows.completedItems),
                                int(info->items.size()) });
        info->items.append(std::move(rows.completedItems));
    }
    // `whole` is a field of its own, so it still holds after both row lists were moved away.
    co_return FirstScreen { std::move(info), rows.whole };
}

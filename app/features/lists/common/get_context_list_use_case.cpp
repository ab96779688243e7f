/*
 * Reads one level of the context tree into a flat list of rows, with sections that point into it
 * by start index. `parentUuid` chooses the level: the root and the colour group are read in full,
 * while a single context can give a shorter first screen. For that, `contextLevel` tries
 * `readTaskHead` and reads all the tasks when it gives nothing. After a change to a few tasks,
 * `readRowsOf` makes their fresh rows and `patch` puts them into a held list; nullopt from either
 * means the change can't be placed row by row.
 */
#include "features/lists/common/get_context_list_use_case.h"

#include "core/common/localization/localization.h"
#include "core/domain/repository/task_repository.h"
#include "core/domain/settings/app_settings.h"
#include "core/domain/util/localization_helper.h"
#include "core/presentation/widgets/lists/list_info.h"
#include "features/lists/common/child_count_formatter.h"
#include "features/lists/common/list_row_patch.h"
#include "features/lists/common/section_title_helper.h"
#include "features/lists/common/system_contexts.h"

#include <algorithm>

namespace {

// A list of its own moves its rows on: ten thousand rows are not copied to be freed.
void addSection(ListInfo &info, const QString &id, const QString &title, QList<ListItemRef> rows)
{
    // No rows, no section: callers can pass an empty list without a check of their own.
    if (rows.isEmpty())
        return;
    // The start index is the number of rows so far, so it has to be taken before the append: after
    // 3 context rows, the projects start at 3.
    info.sections.append({ id, title, int(info.items.size()) });
    info.items.append(std::move(rows));
}

} // namespace

// The first base gets a copy of the dependencies before the second moves `rows` out of them; the
// bases are built in the order the header names them.
GetContextListUseCase::GetContextListUseCase(std::optional<QString> parentUuid,
                                             ObjectListDependencies dependencies)
    : ContextListMixin(dependencies)
    , ListItemsHelperMixin(std::move(dependencies.rows))
{
    // Inherited, so it can't stand in the initializer list; `this->` tells it from the parameter
    // of the same name.
    this->parentUuid = std::move(parentUuid);
}

QCoro::Task<std::shared_ptr<const ListInfo>> GetContextListUseCase::get()
{
    if (!parentUuid)
        co_return co_await rootLevel();
    if (*parentUuid == QLatin1String(colorUuid))
        co_return co_await colorLevel();
    // Without a row limit each row is made whole, so the `whole` flag is not needed here.
    co_return (co_await contextLevel(*parentUuid, std::nullopt)).info;
}

QCoro::Task<GetContextListUseCase::FirstScreen> GetContextListUseCase::getFirstScreen()
{
    if (!parentUuid || *parentUuid == QLatin1String(colorUuid))
        co_return FirstScreen { co_await get(), true };
    co_return co_await contextLevel(*parentUuid, kFirstScreenRows);
}

QCoro::Task<std::shared_ptr<const ListInfo>> GetContextListUseCase::rootLevel()
{
    const ObjectsResult<QVContext> contexts = co_await getRootContexts();
    QList<ListItemRef> rows = co_await mapToContextListItems(contexts.active);
    // Counted before the extra row is appended: 4 stored contexts give a title for 4 above 5 rows.
    const qint64 stored = rows.size();
    auto noContext = std::make_shared<ContextItemInfo>();
    noContext->uuid = QString::fromUtf16(SystemContexts::noContextUuid);
    noContext->title = translate(QStringLiteral("no_context_title"));
    noContext->subtitle = co_await ChildCountFormatter({ .tasks = taskRepo(),
                                                         .projects = projectRepo(),
                                                         .contexts = contextRepo(),
                                                         .folders = folderRepo(),
                                                         .rows = rowDependencies() })
                              .contextCountTitle(noContext->uuid);
    noContext->isFavorite = false;
    noContext->hasMemo = false;
    rows.append(noContext);
    // `addSection` isn't used here, as the section is wanted even with no stored context: the row
    // without context still stands in it.
    auto info = std::make_shared<ListInfo>();
    // The title counts the stored contexts, not the row of the tasks without context.
    info->sections.append({ QStringLiteral("active"), LocalizationHelper::contexts(stored), 0 });
    info->items = std::move(rows);
    co_return info;
}

QCoro::Task<std::shared_ptr<const ListInfo>> GetContextListUseCase::colorLevel()
{
    const ObjectsResult<QVContext> contexts = co_await getColorContexts();
    const QList<ListItemRef> rows = co_await mapToContextListItems(contexts.active);
    auto info = std::make_shared<ListInfo>();
    addSection(*info, QStringLiteral("contexts"), LocalizationHelper::contexts(rows.size()), rows);
    co_return info;
}

QCoro::Task<std::optional<GetContextListUseCase::TaskHead>>
GetContextListUseCase::readTaskHead(QString uuid, std::optional<QVSorting> sorting, qsizetype rows,
                                    bool showProjectNames)
{
    // Stays empty when the context has no stored sorting; the repository is told so and isn't
    // given a made-up type.
    const std::optional<QVSortingType> type =
        sorting ? std::optional<QVSortingType>(sorting->type) : std::nullopt;
    // Only a manual order depends on the stored item list; for other types the repository gets an
    // empty one.
    QStringList named;
    if (type == QVSortingType::manually && sorting->listItems)
        named = *sorting->listItems;
    std::optional<TaskListHead> head = co_await contextDependencies().tasks->getTaskHeadByContext(
        std::move(uuid), type, std::move(named), rows);
    // Not a failure: the caller then reads the tasks in the ordinary way.
    if (!head)
        co_return std::nullopt;
    const ListItemsResult made = co_await prepareTaskListItems(std::move(head->tasks),
                                                               { .fetchRepetitionEvents = true,
                                                                 .includeParentInfo = showProjectNames,
                                                                 .prepareCompletedTasks = false,
                                                                 .sorting = std::move(sorting),
                                                                 .useDefaultSorting = true,
                                                                 .wholeRows = rows });
    // The open rows of the series are all here; of the one-off tasks only the head.
    const qint64 openRows = head->openOneOffCount + (made.activeItems.size() - head->openOneOffs);
    // Open rows that fit the screen leave room for the done ones: that list is read as a whole.
    if (openRows <= rows)
        co_return std::nullopt;
    // With 500 open one-off tasks, a head of 80 that makes 80 rows, and 3 rows from series, `made`
    // has 83 rows and `openRows` is 500 + (83 - 80) = 503. The title needs that number, while only
    // the first 80 rows are handed out.
    co_return TaskHead { made.activeItems.first(rows), openRows };
}

// Adds the sections in screen order: child contexts, projects, open tasks, done rows. The order
// can't be changed freely, as each section's start index is the number of rows added before it.
// `wholeRows` is the number of rows the first screen needs complete; nullopt asks for the full
// list.
QCoro::Task<GetContextListUseCase::FirstScreen>
GetContextListUseCase::contextLevel(QString uuid, std::optional<qsizetype> wholeRows)
{
    auto info = std::make_shared<ListInfo>();

    const ObjectsResult<QVContext> children = co_await getContextsByContext(uuid);
    const QList<ListItemRef> contextRows = co_await mapToContextListItems(children.active);
    addSection(*info, QStringLiteral("contexts"), LocalizationHelper::contexts(contextRows.size()),
               contextRows);

    const ObjectsResult<QVProject> projects = co_await getProjectsByContext(uuid);
    const ProjectListItemsOptions projectOptions { .includeContextsInfo = true,
                                                   .includeParentInfo = true,
                                                   .filterContextUuid = uuid };
    const QList<ListItemRef> projectRows = co_await mapToProjectListItems(projects.active, projectOptions);
    // Read along with the open projects but kept aside, because these rows belong to the
    // "completed" section at the end.
    const QList<ListItemRef> doneProjectRows =
        co_await mapToProjectListItems(projects.completed, projectOptions);
    addSection(*info, QStringLiteral("projects"), LocalizationHelper::projects(projectRows.size()),
               projectRows);

    // The rows above the tasks on the screen are whole already; the done projects count as well,
    // although they come after the open tasks.
    if (wholeRows)
        wholeRows = std::max<qsizetype>(
            0, *wholeRows - contextRows.size() - projectRows.size() - doneProjectRows.size());
    // A limit of 80 with 5 child contexts, 10 projects and 3 done projects leaves 62 whole task
    // rows. With more than 80 such rows it becomes 0, not nullopt, so the read below is still that
    // of a first screen.
    const auto &settings = contextDependencies().settings;
    const bool showProjectNames = co_await settings->value(AppSettingKeys::showProjectNames);
    std::optional<QVSorting> sorting = co_await contextSorting(uuid);
    // The short read is tried only while there is room for task rows. It gets a copy of `sorting`,
    // since the full path below still needs it when no head comes back. When one does, the open
    // rows alone overflow the room left, so the list ends with them and has no "completed" section
    // yet.
    if (wholeRows && *wholeRows > 0 && uuid != QStringView(SystemContexts::noContextUuid)) {
        if (std::optional<TaskHead> head =
                co_await readTaskHead(uuid, sorting, *wholeRows, showProjectNames)) {
            addSection(*info, QStringLiteral("tasks"), LocalizationHelper::tasks(head->openRows), head->rows);
            co_return FirstScreen { std::move(info), false };
        }
    }
    // With a limit only the tasks' keys are read, and the same limit goes to the row builder
    // below; without one the tasks are read in full.
    QList<QVTask> tasks = wholeRows ? co_await getTaskKeysByContext(uuid) : co_await getTasksByContext(uuid);
    ListItemsResult taskRows = co_await prepareTaskListItems(std::move(tasks),
                                                             { .fetchRepetitionEvents = true,
                                                               .includeParentInfo = showProjectNames,
                                                               .prepareCompletedTasks = true,
                                                               .sorting = std::move(sorting),
                                                               .useDefaultSorting = true,
                                                               .wholeRows = wholeRows });
    // Made before the call that moves the rows: within one call the order of the arguments isn't
    // fixed, so the size could be read from a list already emptied.
    const QString tasksTitle = LocalizationHelper::tasks(taskRows.activeItems.size());
    addSection(*info, QStringLiteral("tasks"), tasksTitle, std::move(taskRows.activeItems));

    // Done projects come before done tasks.
    QList<ListItemRef> done = doneProjectRows + taskRows.completedItems;
    if (!done.isEmpty()) {
        // The title is made from the rows themselves, so it has to come before they are moved.
        const QString title = SectionTitleHelper::generateCompletedSectionTitle(done);
        addSection(*info, QStringLiteral("completed"), title, std::move(done));
    }
    // Only the task rows can be incomplete here, so their flag stands for the whole list.
    co_return FirstScreen { std::move(info), taskRows.whole };
}

// Applies the list's membership rules to the given tasks alone. An empty result and nullopt
// differ: the first means that none of them is in the list now, the second that their rows can't
// be placed singly.
QCoro::Task<std::optional<GetContextListUseCase::ChangedRows>>
GetContextListUseCase::readRowsOf(QSet<QString> uuids)
{
    if (!parentUuid || *parentUuid == QLatin1String(colorUuid) ||
        *parentUuid == QStringView(SystemContexts::noContextUuid))
        co_return std::nullopt;
    const QString uuid = *parentUuid;
    QList<QVTask> read = co_await contextDependencies().tasks->getTasksByUuids(
        QStringList(uuids.cbegin(), uuids.cend()), { QVObjectState::active, QVObjectState::completed });
    // The rules of the whole read: linked to the context, never archived.
    QList<QVTask> inList;
    for (QVTask &task : read) {
        // Checked before the test below, so a recurring or done task that isn't in this list is
        // skipped and doesn't force a whole read.
        if (task.objectStatus == QVObjectStatus::archived || !task.contextUuids.contains(uuid))
            continue;
        // The status counts as well as the state: a task still active but with a status other than
        // the default also ends the attempt.
        if (task.repetition || task.state != QVObjectState::active ||
            task.objectStatus != QVObjectStatus::defaultStatus)
            co_return std::nullopt;
        inList.append(std::move(task));
    }
    ChangedRows changed;
    // Read even if no task is left in the list, because `patch` builds its "tasks" section from
    // it.
    changed.sorting = co_await contextSorting(uuid);
    if (inList.isEmpty())
        co_return changed;
    const bool showProjectNames =
        co_await contextDependencies().settings->value(AppSettingKeys::showProjectNames);
    // These options have to match those in `contextLevel`, or a patched row would look different
    // from the same row after a whole read. `sorting` is copied, not moved, as it is also part of
    // the result.
    changed.rows = co_await prepareTaskListItems(std::move(inList),
                                                 { .fetchRepetitionEvents = true,
                                                   .includeParentInfo = showProjectNames,
                                                   .prepareCompletedTasks = true,
                                                   .sorting = changed.sorting,
                                                   .useDefaultSorting = true });
    co_return changed;
}

// Needs no repository: it works on the held list and on what `readRowsOf` returned for the same
// `uuids`.
std::optional<ListInfo> GetContextListUseCase::patch(const ListInfo &held, const QSet<QString> &uuids,
                                                     const ChangedRows &changed)
{
    // A done row has no known place among the others, so none is ever added to "completed" here.
    if (!changed.rows.completedItems.isEmpty())
        return std::nullopt;
    if (!ListRowPatch::holdsOnlyPlaceableTasks(held, uuids))
        return std::nullopt;
    const ListRowPatch rows({
        ListRowPatch::tasksSection(changed.sorting),
        // Rows only go from here; those that stay keep their order.
        { QStringLiteral("completed"), &SectionTitleHelper::generateCompletedSectionTitle,
          [](QList<ListItemRef> &) { return true; } },
    });
    // A task in `uuids` without a fresh row is simply missing here; that is how one that left the
    // context loses its old row.
    QHash<QString, QList<ListItemRef>> added;
    if (!changed.rows.activeItems.isEmpty())
        added.insert(QStringLiteral("tasks"), changed.rows.activeItems);
    return rows.apply(held, uuids, added);
}

#include "features/lists/contexts/get_no_context_list_use_case.h"

#include "core/common/run_off_thread.h"
#include "core/domain/model/task_list_head.h"
#include "core/domain/repository/task_repository.h"
#include "core/presentation/widgets/lists/list_info.h"
#include "features/lists/common/list_row_patch.h"
#include "features/lists/common/system_contexts.h"

#include <algorithm>

namespace {

// The order of the sections, as the list's sort orders the tasks by parent.
bool parentBefore(QStringView a, QStringView b)
{
    const auto rank = [](QStringView parent) {
        if (parent == QStringView(SystemContexts::inboxUuid))
            return 0;
        if (parent == u"1_step_actions")
            return 1;
        return 2;
    };
    const int rankA = rank(a);
    const int rankB = rank(b);
    if (rankA != rankB)
        return rankA < rankB;
    return a < b;
}

QHash<QString, QString> parentsOf(const QList<QVTask> &tasks)
{
    QHash<QString, QString> parents;
    parents.reserve(tasks.size());
    for (const QVTask &task : tasks)
        parents.insert(task.uuid, task.parentUuid.value_or(QString()));
    return parents;
}

QList<std::pair<QString, QString>> parentsInOrder(const QList<QVTask> &tasks)
{
    QList<std::pair<QString, QString>> parents;
    parents.reserve(tasks.size());
    for (const QVTask &task : tasks)
        parents.append({ task.uuid, task.parentUuid.value_or(QString()) });
    return parents;
}

// The rows as the list shows them: its own order, no done rows, a series once.
PrepareTaskListItemsOptions rowOptions()
{
    return { .fetchRepetitionEvents = false, .prepareCompletedTasks = false, .useDefaultSorting = false };
}

} // namespace

GetNoContextListUseCase::GetNoContextListUseCase(ObjectListDependencies dependencies)
    : ContextListMixin(dependencies)
    , ListItemsHelperMixin(std::move(dependencies.rows))
{ }

QCoro::Task<std::shared_ptr<const ListInfo>> GetNoContextListUseCase::call()
{
    const auto &taskRepository = contextDependencies().tasks;
    QList<QVTask> tasks = co_await taskRepository->getTasksByContext(
        QString::fromUtf16(SystemContexts::noContextUuid), { QVObjectState::active });
    // Thousands of tasks take longer to order than the UI thread may be held.
    auto [sorted, parentOf] = co_await runOffThread([tasks = std::move(tasks)]() mutable {
        sortNoContextTasks(tasks);
        TaskParents parents = parentsInOrder(tasks);
        return std::pair(std::move(tasks), std::move(parents));
    });
    tasks = std::move(sorted);

    ListItemsResult rows = co_await prepareTaskListItems(std::move(tasks), rowOptions());
    co_return co_await sectioned(std::move(rows.activeItems), std::move(parentOf));
}

QCoro::Task<GetNoContextListUseCase::FirstScreen> GetNoContextListUseCase::getFirstScreen()
{
    std::optional<TaskListHead> head =
        co_await contextDependencies().tasks->getNoContextTaskHead(kFirstScreenRows);
    if (!head)
        co_return FirstScreen { co_await call(), true };
    // A head is a few screens of tasks: ordered here.
    QList<QVTask> tasks = std::move(head->tasks);
    sortNoContextTasks(tasks);
    TaskParents parentOf = parentsInOrder(tasks);
    PrepareTaskListItemsOptions options = rowOptions();
    options.wholeRows = kFirstScreenRows;
    const ListItemsResult made = co_await prepareTaskListItems(std::move(tasks), options);
    // Every open one-off task gives a row; the series read give theirs beside them.
    const qint64 openRows = head->openOneOffCount + (made.activeItems.size() - head->openOneOffs);
    // A list that fits the screen is read whole; so is one whose head gave fewer rows than it holds.
    if (openRows <= kFirstScreenRows || made.activeItems.size() < kFirstScreenRows)
        co_return FirstScreen { co_await call(), true };
    co_return FirstScreen { co_await sectioned(made.activeItems.first(kFirstScreenRows), std::move(parentOf)),
                            false };
}

QCoro::Task<std::shared_ptr<ListInfo>> GetNoContextListUseCase::sectioned(QList<ListItemRef> rows,
                                                                          TaskParents parentOf)
{
    // Sections over the rows only: a task that gave no row (a cancelled one) opens none. The rows
    // follow their tasks, so each row's task is found by walking on, not through a hash of every
    // uuid; a row not found there is looked up among all of them.
    auto info = std::make_shared<ListInfo>();
    QStringList parents;
    QString previous;
    qsizetype next = 0;
    std::optional<QHash<QString, QString>> byUuid;
    for (int index = 0; index < rows.size(); ++index) {
        const QString &uuid = rows[index]->uuid;
        qsizetype at = next;
        while (at < parentOf.size() && parentOf[at].first != uuid)
            ++at;
        QString parent;
        if (at < parentOf.size()) {
            parent = parentOf[at].second;
            next = at;
        } else {
            if (!byUuid) {
                byUuid.emplace();
                for (const auto &[task, taskParent] : std::as_const(parentOf))
                    byUuid->insert(task, taskParent);
            }
            parent = byUuid->value(uuid);
        }
        if (index > 0 && parent == previous)
            continue;
        previous = parent;
        parents.append(parent);
        info->sections.append({ parent, QString(), index });
    }
    info->items = std::move(rows);
    if (parents.isEmpty())
        co_return info;
    const QHash<QString, QString> titles = co_await titlesOf(std::move(parents));
    for (ListSection &section : info->sections)
        section.title = titles.value(section.id);
    co_return info;
}

QCoro::Task<QHash<QString, QString>> GetNoContextListUseCase::titlesOf(QStringList parents)
{
    // One read for the titles of every section.
    const QHash<QString, QStringList> breadcrumbs =
        co_await contextDependencies().tasks->getParentTitleBreadcrumbList(parents);
    QHash<QString, QString> titles;
    for (const QString &parent : std::as_const(parents))
        titles.insert(parent, breadcrumbs.value(parent).join(QStringLiteral(" \u203A ")));
    co_return titles;
}

QCoro::Task<std::optional<GetNoContextListUseCase::ChangedRows>>
GetNoContextListUseCase::readRowsOf(QSet<QString> uuids, QSet<QString> knownParents)
{
    QList<QVTask> read = co_await contextDependencies().tasks->getTasksByUuids(
        QStringList(uuids.cbegin(), uuids.cend()), { QVObjectState::active });
    // The rules of the whole read: linked to no existing context, never archived.
    QList<QVTask> inList;
    for (QVTask &task : read) {
        if (task.objectStatus == QVObjectStatus::archived || !task.contextUuids.isEmpty())
            continue;
        if (task.repetition)
            co_return std::nullopt;
        inList.append(std::move(task));
    }
    ChangedRows changed;
    if (inList.isEmpty())
        co_return changed;
    changed.parentOf = parentsOf(inList);
    QStringList unknown;
    for (const QString &parent : std::as_const(changed.parentOf)) {
        if (!knownParents.contains(parent) && !unknown.contains(parent))
            unknown.append(parent);
    }
    changed.rows = (co_await prepareTaskListItems(std::move(inList), rowOptions())).activeItems;
    if (!unknown.isEmpty() && !changed.rows.isEmpty())
        changed.titles = co_await titlesOf(std::move(unknown));
    co_return changed;
}

std::optional<ListInfo> GetNoContextListUseCase::patch(const ListInfo &held, const QSet<QString> &uuids,
                                                       const ChangedRows &changed)
{
    if (!ListRowPatch::holdsOnlyPlaceableTasks(held, uuids))
        return std::nullopt;
    QHash<QString, QString> titles = changed.titles;
    for (const ListSection &section : held.sections)
        titles.insert(section.id, section.title);
    QHash<QString, QList<ListItemRef>> added;
    for (const ListItemRef &row : changed.rows) {
        const auto parent = changed.parentOf.constFind(row->uuid);
        if (parent == changed.parentOf.constEnd() || !titles.contains(*parent))
            return std::nullopt;
        added[*parent].append(row);
    }
    QStringList parents = titles.keys();
    std::ranges::sort(parents, [](const QString &a, const QString &b) { return parentBefore(a, b); });
    QList<ListRowPatch::Section> sections;
    sections.reserve(parents.size());
    for (const QString &parent : std::as_const(parents)) {
        sections.append(
            { parent, [title = titles.value(parent)](const QList<ListItemRef> &) { return title; },
              [](QList<ListItemRef> &rows) { return ListRowPatch::orderTasks(rows, std::nullopt); } });
    }
    return ListRowPatch(std::move(sections)).apply(held, uuids, added);
}

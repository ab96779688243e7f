#include "features/lists/contexts/get_no_context_list_use_case.h"

#include "core/common/run_off_thread.h"
#include "core/domain/repository/task_repository.h"
#include "core/presentation/widgets/lists/list_info.h"
#include "features/lists/common/system_contexts.h"

#include <QtCore/QHash>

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
        QHash<QString, QString> parents;
        parents.reserve(tasks.size());
        for (const QVTask &task : std::as_const(tasks))
            parents.insert(task.uuid, task.parentUuid.value_or(QString()));
        return std::pair(std::move(tasks), std::move(parents));
    });
    tasks = std::move(sorted);

    const ListItemsResult rows = co_await prepareTaskListItems(
        std::move(tasks),
        { .fetchRepetitionEvents = false, .prepareCompletedTasks = false, .useDefaultSorting = false });

    // Sections over the rows only: a task that gave no row (a cancelled one) opens none.
    auto info = std::make_shared<ListInfo>();
    QStringList parents;
    QString previous;
    for (int index = 0; index < rows.activeItems.size(); ++index) {
        const QString parent = parentOf.value(rows.activeItems[index]->uuid);
        if (index > 0 && parent == previous)
            continue;
        previous = parent;
        parents.append(parent);
        info->sections.append({ parent, QString(), index });
    }
    info->items = rows.activeItems;
    if (parents.isEmpty())
        co_return info;
    // One read for the titles of every section.
    const QHash<QString, QStringList> breadcrumbs =
        co_await taskRepository->getParentTitleBreadcrumbList(parents);
    for (ListSection &section : info->sections)
        section.title = breadcrumbs.value(section.id).join(QStringLiteral(" \u203A "));
    co_return info;
}

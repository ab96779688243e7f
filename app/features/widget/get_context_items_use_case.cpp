/*
 * Builds the rows of one context in a fixed order: sub-contexts, then projects, then tasks. The
 * rows are mapped one after another, so their order follows the lists they come from. For the
 * no-context uuid only the task step runs, with a sort of its own. call() passes copies of its
 * members to a free coroutine, so the running task does not refer to the use case.
 */
#include "features/widget/get_context_items_use_case.h"

#include "core/domain/model/qv_context.h"
#include "core/domain/model/qv_project.h"
#include "core/domain/model/qv_sorting.h"
#include "core/domain/model/qv_task.h"
#include "core/domain/repository/sorting_repository.h"
#include "features/lists/common/context_list_mixin.h"
#include "features/lists/common/list_items_helper_mixin.h"
#include "features/lists/common/system_contexts.h"

namespace {

QCoro::Task<QList<WidgetListItemData>> contextItems(QString uuid, ObjectListDependencies dependencies,
                                                    WidgetDataMapper mapper)
{
    const bool noContext = uuid == QStringView(SystemContexts::noContextUuid);
    ContextListMixin contexts(dependencies);
    QList<WidgetListItemData> rows;
    PrepareTaskListOptions options;
    if (!noContext) {
        const ObjectsResult<QVContext> children = co_await contexts.getContextsByContext(uuid);
        for (const QVContext &child : children.active)
            rows.append(co_await mapper.mapContext(child));
        const ObjectsResult<QVProject> projects = co_await contexts.getProjectsByContext(uuid, false);
        // The uuid lets the mapper leave out the chip of the context being listed.
        for (const QVProject &project : projects.active)
            rows.append(co_await mapper.mapProject(project, uuid));
        // Read only for a real context; for the no-context list options.sorting keeps its default.
        options.sorting = co_await dependencies.sortings->getSorting(uuid, QVSortingListType::context);
    }
    QList<QVTask> tasks = co_await contexts.getTasksByContext(uuid, false);
    if (noContext) {
        // The list is put in its own order before the helper sees it, and default sorting is
        // switched off so that this order is not replaced by the default one.
        ContextListMixin::sortNoContextTasks(tasks);
        options.useDefaultSorting = false;
    }
    ListItemsHelperMixin helper(dependencies.rows);
    const ObjectsResult<QVTask> prepared = co_await helper.prepareTaskList(std::move(tasks), options);
    for (const QVTask &task : prepared.active)
        rows.append(co_await mapper.mapTask(task, uuid));
    co_return rows;
}

} // namespace

GetContextItemsUseCase::GetContextItemsUseCase(QString contextUuid, ObjectListDependencies dependencies,
                                               WidgetDataMapper mapper)
    : m_contextUuid(std::move(contextUuid))
    , m_dependencies(std::move(dependencies))
    , m_mapper(std::move(mapper))
{ }

QCoro::Task<QList<WidgetListItemData>> GetContextItemsUseCase::call() const
{
    return contextItems(m_contextUuid, m_dependencies, m_mapper);
}

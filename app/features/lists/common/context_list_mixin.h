#pragma once

#include "core/domain/model/qv_context.h"
#include "core/domain/model/qv_project.h"
#include "core/domain/model/qv_sorting.h"
#include "core/domain/model/qv_task.h"
#include "features/lists/common/object_list_dependencies.h"
#include "features/lists/common/objects_result.h"

#include <QtCore/QList>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <optional>
#include <type_traits>

// The reads of the context tree: the root contexts, the colour contexts, and the child contexts,
// projects and tasks of one context, each level sorted by its stored order ("root_contexts",
// "color", or the context's uuid). Shared by the context lists, the tasks without context and
// whatever else lists a context (an export, the editors' colour choice). Repository errors reach
// the caller.
class ContextListMixin
{
public:
    static constexpr auto rootSortingListId = "root_contexts";
    static constexpr auto colorUuid = "color";

    explicit ContextListMixin(ObjectListDependencies dependencies);
    virtual ~ContextListMixin();

    // The level of the tree the user of the mixin lists: none for the root.
    std::optional<QString> parentUuid;

    // The ten colour contexts, in the order they are asked for (display order comes from sorting).
    static const QStringList &colorContextUuids();

    QCoro::Task<ObjectsResult<QVContext>> getRootContexts();
    // The active colour contexts, sorted, all in `active`.
    QCoro::Task<ObjectsResult<QVContext>> getColorContexts();
    QCoro::Task<ObjectsResult<QVContext>> getContextsByContext(QString contextUuid);
    // Active projects sorted by the context's order; the completed or cancelled ones (when asked
    // for) by the default rules.
    QCoro::Task<ObjectsResult<QVProject>> getProjectsByContext(QString contextUuid,
                                                               bool includeCompletedProjects = true);
    // Never archived ones.
    QCoro::Task<QList<QVTask>> getTasksByContext(QString contextUuid, bool includeCompletedTasks = true);
    // The same tasks, the one-off ones as keys (TaskRepository::getTaskKeysByContext).
    QCoro::Task<QList<QVTask>> getTaskKeysByContext(QString contextUuid);

    // Active objects (for tasks and projects: with the default status) and the rest, in input
    // order; cancelled and archived tasks and projects go with the completed ones.
    template<typename T> static ObjectsResult<T> splitObjects(const QList<T> &objects)
    {
        ObjectsResult<T> result;
        for (const T &object : objects) {
            bool active = object.state == QVObjectState::active;
            if constexpr (std::is_same_v<T, QVTask> || std::is_same_v<T, QVProject>)
                active = active && object.objectStatus == QVObjectStatus::defaultStatus;
            (active ? result.active : result.completed).append(object);
        }
        return result;
    }

    // The tasks of the inbox first, then those of "1_step_actions", then the other parents by
    // uuid; within one parent the default order.
    static void sortNoContextTasks(QList<QVTask> &tasks);

protected:
    const ObjectListDependencies &contextDependencies() const { return m_contextDeps; }
    // The stored order of one level of the context tree.
    QCoro::Task<std::optional<QVSorting>> contextSorting(QString listId);

private:
    ObjectListDependencies m_contextDeps;
};

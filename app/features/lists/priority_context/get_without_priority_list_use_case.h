#pragma once

#include "features/lists/common/list_items_helper_mixin.h"
#include "features/lists/common/object_list_dependencies.h"

#include <qcoro/qcorotask.h>

#include <memory>

struct ListInfo;

// The list under the priority matrix: active projects, then active tasks, that carry none of the
// priority contexts, in one section "without_priority" whose title counts them (none without
// rows). Recurring tasks appear once, on their current occurrence.
class GetWithoutPriorityListUseCase : public ListItemsHelperMixin
{
public:
    explicit GetWithoutPriorityListUseCase(ObjectListDependencies dependencies);

    QCoro::Task<std::shared_ptr<const ListInfo>> call();
    // The section title: the counts of the projects and tasks without a priority.
    QCoro::Task<QString> countTitle();

private:
    static QString titleOf(qint64 projectCount, qint64 taskCount);

    ObjectListDependencies m_deps;
};

#pragma once

#include "features/lists/common/list_items_helper_mixin.h"
#include "features/lists/common/object_list_dependencies.h"

#include <memory>

struct ListInfo;

// The rows of one project's tasks in the sections "active" and "completed" (only sections with
// rows), in the project's stored order. Also the inbox's content (the project "vorn_box").
// Keep the object alive until `call()` completes.
class GetProjectListUseCase : public ListItemsHelperMixin
{
public:
    GetProjectListUseCase(QString projectUuid, ObjectListDependencies dependencies);

    QCoro::Task<std::shared_ptr<const ListInfo>> call();
    // Active rows and done (completed or cancelled) rows; the third list stays empty.
    QCoro::Task<ListItemsResult> getProjectTasks(QString projectUuid);

    const QString projectUuid;

private:
    ObjectListDependencies m_deps;
};

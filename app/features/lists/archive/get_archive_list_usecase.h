#pragma once

#include "features/lists/archive/archive_list_type.h"
#include "features/lists/common/list_items_helper_mixin.h"
#include "features/lists/common/object_list_dependencies.h"

#include <memory>

struct ListInfo;

// The archived folders, projects and tasks, each kind in its own section ("folders", "projects",
// "tasks"; only sections with rows), as the filter selects them. An archived object is listed
// through its archived container when that container is listed too: a folder under an archived
// folder, a project in an archived folder, a task of an archived project are left out then.
// Keep the object alive until `call()` completes.
class GetArchiveListUsecase : public ListItemsHelperMixin
{
public:
    explicit GetArchiveListUsecase(ObjectListDependencies dependencies);

    QCoro::Task<std::shared_ptr<const ListInfo>> call(ArchiveListType listType);

private:
    ObjectListDependencies m_deps;
};

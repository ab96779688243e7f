#pragma once

#include "features/lists/common/context_list_mixin.h"
#include "features/lists/common/list_items_helper_mixin.h"

#include <memory>

struct ListInfo;

// The open tasks without any context, one section per parent project (id = the project's uuid,
// title = its breadcrumb joined by " › "): the inbox first, then "1_step_actions", then the other
// projects by uuid. Cancelled tasks and finished series give no row; a recurring task shows once,
// on its first open occurrence. Keep the object alive until `call()` completes.
class GetNoContextListUseCase : public ContextListMixin, public ListItemsHelperMixin
{
public:
    explicit GetNoContextListUseCase(ObjectListDependencies dependencies);

    QCoro::Task<std::shared_ptr<const ListInfo>> call();
};

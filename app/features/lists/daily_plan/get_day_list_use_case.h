#pragma once

#include "features/lists/common/list_items_helper_mixin.h"
#include "features/lists/daily_plan/day_list_mixin.h"

#include <memory>

struct ListInfo;

// The daily plan of one day as sections of rows: tasks, projects, what is also available, and what
// was done on the day. Keep the object alive until `get()` completes.
class GetDayListUseCase : public DayListMixin, public ListItemsHelperMixin
{
public:
    GetDayListUseCase(QDateTime dayDate, DailyPlanDependencies dependencies);

    QCoro::Task<std::shared_ptr<const ListInfo>> get();
};

#pragma once

#include "features/lists/daily_plan/day_list_mixin.h"

#include <memory>

struct ListInfo;

// The daily plan of one day as sections of rows: tasks, projects, what is also available, and what
// was done on the day.
class GetDayListUseCase : public DayListMixin
{
public:
    using DayListMixin::DayListMixin;

    QCoro::Task<std::shared_ptr<const ListInfo>> get() const;
};

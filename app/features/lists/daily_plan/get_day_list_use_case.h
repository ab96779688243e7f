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

    // The whole list.
    QCoro::Task<std::shared_ptr<const ListInfo>> get();

    // The list as soon as its first screen can be shown: sections, counts and order as `get()`
    // gives them, but of a day longer than a screen only the first rows of each section are
    // whole; the others show their tasks' titles and dates until the whole list replaces them.
    struct FirstScreen
    {
        std::shared_ptr<const ListInfo> info;
        bool whole = true; // every row is as `get()` makes it
    };
    QCoro::Task<FirstScreen> getFirstScreen();

    // More rows than any window shows at once.
    static constexpr qsizetype kFirstScreenRows = 80;

private:
    QCoro::Task<FirstScreen> read(std::optional<qsizetype> wholeRows);
};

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

    // The list as soon as its first screen can be shown: the rows and counts `get()` gives first.
    // A day whose open tasks fill more than a screen gives only its first rows of them, under
    // their section's title; another day longer than a screen gives every row, but only the first
    // ones whole: the others show their tasks' titles and dates until the whole list replaces
    // them.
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
    // The first `rows` of a day whose open tasks fill more than them, alone under their title.
    QCoro::Task<std::optional<FirstScreen>> readHead(qsizetype rows);
};

#pragma once

#include "features/lists/common/list_items_helper_mixin.h"
#include "features/lists/daily_plan/day_list_mixin.h"

#include <QtCore/QSet>

#include <memory>
#include <optional>

struct ListInfo;

// A day's list after some of its one-off tasks changed: the changed tasks are read by their uuids,
// kept when the day's rules select them, and their rows put in place of the held ones, in the
// sections and order a whole read of the day gives. Keep the object alive until `patch()`
// completes.
class DayListPatch : public DayListMixin, public ListItemsHelperMixin
{
public:
    DayListPatch(QDateTime dayDate, DailyPlanDependencies dependencies);

    // `held`, a whole list of the day, with the rows of the tasks `uuids` as they are now. Nullopt
    // when the day must be read whole: one of them is recurring (its occurrences follow the day's
    // events), or a project row shown counts its tasks.
    QCoro::Task<std::optional<std::shared_ptr<const ListInfo>>> patch(std::shared_ptr<const ListInfo> held,
                                                                      QSet<QString> uuids);

    // Whether the day's read of one-off tasks selects `task`, with the parts that are asked for.
    bool isOnDay(const QVTask &task, bool alsoAvailable, bool completed) const;
};

/*
 * Keeps a task and a shared context beside the light row fields, so that the costly parts of a row
 * can be made later. buildFullRow copies the light fields and has TaskRowCompletion fill in the
 * rest, while sameDates compares the inputs of the date display without building either row.
 */
#include "features/lists/common/lazy_task_item_info.h"

#include "features/lists/common/task_row_completion.h"

LazyTaskItemInfo::LazyTaskItemInfo(QVTask task, std::shared_ptr<const TaskRowsContext> context)
    : m_task(std::move(task))
    , m_context(std::move(context))
{ }

ListItemRef LazyTaskItemInfo::copyWith(const MemoGetter &newMemo) const
{
    auto copy = std::make_shared<LazyTaskItemInfo>(*this);
    // An empty getter keeps the memo already copied from this row.
    if (newMemo)
        copy->memo = newMemo();
    return copy;
}

bool LazyTaskItemInfo::sameDates(const LazyListRow &other) const
{
    const auto *row = dynamic_cast<const LazyTaskItemInfo *>(&other);
    if (!row)
        return false;
    const QVTask &a = m_task;
    const QVTask &b = row->m_task;
    const TaskRowsContext &x = *m_context;
    const TaskRowsContext &y = *row->m_context;
    // A task without an end date counts as not past.
    auto past = [](const QVTask &task, const TaskRowsContext &context) {
        return task.endDate && context.clock.isPast(*task.endDate);
    };
    // Equal dates are not enough: rows made on different days compare as different because their
    // clocks' today differs.
    return a.startDate == b.startDate && a.endDate == b.endDate && a.completionDate == b.completionDate &&
        (a.objectStatus == QVObjectStatus::defaultStatus) ==
        (b.objectStatus == QVObjectStatus::defaultStatus) &&
        completed == row->completed && isSkipped == row->isSkipped && x.clock.today == y.clock.today &&
        x.showTaskStartTime == y.showTaskStartTime && x.showTaskEndTime == y.showTaskEndTime &&
        x.showCompletionForRecurring == y.showCompletionForRecurring && past(a, x) == past(b, y);
}

ListItemRef LazyTaskItemInfo::buildFullRow() const
{
    auto row = std::make_shared<TaskItemInfo>(static_cast<const TaskItemInfo &>(*this));
    TaskRowCompletion::complete(*row, m_task, *m_context);
    return row;
}

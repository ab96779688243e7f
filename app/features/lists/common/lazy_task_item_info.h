#pragma once

#include "core/domain/model/qv_task.h"
#include "core/presentation/widgets/lists/lazy_list_row.h"
#include "core/presentation/widgets/lists/list_item_info.h"

#include <memory>

struct TaskRowsContext;

// A task row as a list carries it: the fields that ordering, differencing, section titles and the
// row actions read; the dates texts, context chips and recurrence strip are built when the row is
// shown.
class LazyTaskItemInfo : public TaskItemInfo, public LazyListRow
{
public:
    LazyTaskItemInfo(QVTask task, std::shared_ptr<const TaskRowsContext> context);

    const QVTask &task() const { return m_task; }

    ListItemRef copyWith(const MemoGetter &newMemo = {}) const override;
    bool sameDates(const LazyListRow &other) const override;

protected:
    ListItemRef buildFullRow() const override;

private:
    QVTask m_task;
    std::shared_ptr<const TaskRowsContext> m_context;
};

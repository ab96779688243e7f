#pragma once

#include "core/presentation/widgets/lists/list_info.h"
#include "features/lists/common/list_items_helper_mixin.h"

#include <functional>
#include <memory>

class ActivityReads;

// The rows of the activity log: what the user finished up to the end of today, newest first,
// under one heading per day, read from the database 25 entries at a time.
class GetActivityListUseCase : public ListItemsHelperMixin
{
public:
    static constexpr int pageSize = 25;
    using DayTitle = std::function<QString(const QDateTime &)>;

    GetActivityListUseCase(std::shared_ptr<ActivityReads> reads, DayTitle dayTitle, QDateTime now,
                           ListRowDependencies rows);

    // Adds the next page and gives every section and row so far.
    QCoro::Task<ListInfo> get();
    bool hasMoreData() const { return m_hasMoreData; }

private:
    std::shared_ptr<ActivityReads> m_reads;
    DayTitle m_dayTitle;
    QDateTime m_endOfToday;
    int m_page = 0;
    bool m_hasMoreData = true;
    QList<ListSection> m_sections;
    QList<ListItemRef> m_rows;
};

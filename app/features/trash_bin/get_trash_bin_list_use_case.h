#pragma once

#include "core/presentation/widgets/lists/list_info.h"
#include "features/lists/common/list_items_helper_mixin.h"

#include <functional>
#include <memory>

class TrashBinReads;

// The rows of the trash: every deleted folder, context, project and task, newest deletion first,
// under one heading per day, read from the database one page of 25 objects at a time.
class GetTrashBinListUseCase : public ListItemsHelperMixin
{
public:
    static constexpr int pageSize = 25;
    // The heading of a day (the long date pattern of the device in the app language).
    using DayTitle = std::function<QString(const QDateTime &)>;

    GetTrashBinListUseCase(std::shared_ptr<TrashBinReads> reads, DayTitle dayTitle, ListRowDependencies rows);

    // The first page.
    QCoro::Task<ListInfo> get();
    // Every page so far and the next one; the rows unchanged once no more remain.
    QCoro::Task<ListInfo> loadMore();

    bool hasMoreData() const { return m_hasMoreData; }
    int page() const { return m_page; }

private:
    QCoro::Task<> loadPage();
    void addRow(const QDateTime &changedDate, ListItemRef row);

    std::shared_ptr<TrashBinReads> m_reads;
    DayTitle m_dayTitle;
    int m_page = 0;
    bool m_hasMoreData = true;
    QList<ListSection> m_sections;
    QList<ListItemRef> m_rows;
};

#pragma once

#include "core/domain/model/qv_context.h"
#include "core/domain/model/qv_folder.h"
#include "core/domain/model/qv_project.h"
#include "core/domain/model/qv_task.h"
#include "core/domain/reads/search_index_entry.h"
#include "core/presentation/widgets/lists/list_info.h"
#include "features/lists/common/list_items_helper_mixin.h"
#include "features/lists/common/load_more_data_mixin.h"
#include "features/search/search_filter.h"

#include <QtCore/QHash>
#include <QtCore/QSet>

#include <memory>

class SearchReads;

// The data of the search screen: a snapshot of every searchable folder, context, project and task,
// narrowed to the kind filter and the search text, and turned into rows 25 objects at a time.
//
// Matching runs over a compact index (kind, uuid, lowered title and memo) off the interface
// thread; rows are built for the shown pages only. A text that extends the previous one narrows
// the previous hits. Operations must not interleave: the owner runs them one at a time, and keeps
// the object alive until each has completed.
class GetSearchListUseCase : public ListItemsHelperMixin, public LoadMoreDataMixin<int>
{
public:
    static constexpr int excerptLength = 70;

    // `reads` must not be null.
    // `reads` must not be null.
    GetSearchListUseCase(std::shared_ptr<SearchReads> reads, ListRowDependencies rows);

    QCoro::Task<> pullDatabaseData();
    QCoro::Task<ListInfo> getCachedData(bool loadOnlyFirstPage = false);
    QCoro::Task<ListInfo> applySearchText(QString text);
    QCoro::Task<ListInfo> applyFilter(SearchFilter filter);
    QCoro::Task<ListInfo> loadMore();

    const QString &currentText() const { return m_text; }
    SearchFilter filter() const { return m_filter; }
    bool isRefinement() const { return m_isRefinement; }

    // The memo a row shows for `lowerText`: none when the text is not in it (the hit was in the
    // title), else the memo or, when longer than `excerptLength`, an excerpt around the hit.
    static std::optional<QString> memoExcerpt(const QString &memo, const QString &lowerText);

private:
    struct Range
    {
        int begin = 0;
        int end = 0;
    };
    Range rangeOf(SearchFilter filter) const;
    QCoro::Task<> loadPage(int start, int end);
    ListInfo result() const;

    // What a reload replaces as a whole.
    struct Snapshot
    {
        std::shared_ptr<const SearchIndex> index;
        QHash<QString, QVFolder> folders;
        QHash<QString, QVContext> contexts;
        QHash<QString, QVProject> projects;
        QSet<QString> recurring;
    };

    std::shared_ptr<SearchReads> m_reads;
    std::shared_ptr<const SearchIndex> m_index = std::make_shared<SearchIndex>();
    // Where each kind's entries begin in the index: folders, contexts, projects, tasks, end.
    int m_bounds[5] = { 0, 0, 0, 0, 0 };
    QHash<QString, QVFolder> m_folders;
    QHash<QString, QVContext> m_contexts;
    QHash<QString, QVProject> m_projects;
    // The recurring tasks in the index, found on their open occurrence. Tasks are read whole for
    // their page.
    QSet<QString> m_recurring;

    QString m_text;
    bool m_isRefinement = false;
    SearchFilter m_filter = SearchFilter::all;
    QList<ListItemRef> m_rows;
};

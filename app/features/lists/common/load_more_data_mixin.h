#pragma once

#include <QtCore/QList>
#include <qcoro/qcorotask.h>

#include <functional>

// Hands out the objects of a long list in pages as the user scrolls. The list's use case fills
// `allObjects`, calls `resetPage` whenever it replaces them, and calls `loadMoreData` while
// `hasMoreData` holds; its loader turns the objects from the start index up to the end index
// (excluded) into rows.
template<typename T> class LoadMoreDataMixin
{
public:
    using Loader = std::function<QCoro::Task<>(int start, int end)>;

    QCoro::Task<> loadMoreData(Loader loader)
    {
        const int start = page * pageSize;
        int end = start + pageSize;
        if (end >= allObjects.size()) {
            hasMoreData = false;
            end = int(allObjects.size());
        }
        co_await loader(start, end);
        if (hasMoreData)
            ++page;
    }

    void resetPage()
    {
        page = 0;
        hasMoreData = true;
    }

    int pageSize = 25;
    int page = 0;
    bool hasMoreData = true;
    QList<T> allObjects;
};

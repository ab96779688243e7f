#pragma once

#include "features/search/search_index_entry.h"

#include <qcoro/qcorotask.h>

// The lean read behind the search's largest group; the shell provides it over the database.
class SearchReads
{
public:
    virtual ~SearchReads() = default;

    // The completed tasks without a recurrence rule, newest completion first, as index entries
    // (titles and memos lowered where they are read, off the interface thread).
    virtual QCoro::Task<SearchIndex> getCompletedOneOffTasks() = 0;
};

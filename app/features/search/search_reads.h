#pragma once

#include "features/search/search_index_entry.h"

#include <QtCore/QDateTime>
#include <qcoro/qcorotask.h>

#include <optional>

// What the search needs of an open task: its index entry, what the lists' order compares (the title
// as stored breaks ties) and the rule that moves a recurring task to its open occurrence. The whole
// task is read for its page.
struct SearchTaskRow
{
    bool cancelled = false;
    std::optional<QString> repetition;
    QString title;
    std::optional<QDateTime> startDate;
    std::optional<QDateTime> endDate;
    QDateTime creationDate;
    SearchIndexEntry entry;
};

// The lean reads behind the search's largest groups; the shell provides them over the database.
class SearchReads
{
public:
    virtual ~SearchReads() = default;

    // The active tasks with the default or the cancelled status, in the order they were stored
    // (titles and memos lowered where they are read, off the interface thread).
    virtual QCoro::Task<QList<SearchTaskRow>> getOpenTasks() = 0;
    // The completed tasks without a recurrence rule, newest completion first, as index entries
    // (titles and memos lowered where they are read, off the interface thread).
    virtual QCoro::Task<SearchIndex> getCompletedOneOffTasks() = 0;
};

#pragma once

#include "core/domain/model/qv_task.h"
#include "features/search/search_index_entry.h"

#include <QtCore/QDateTime>
#include <qcoro/qcorotask.h>

#include <optional>

// What the search needs of an open task without a recurrence rule: its index entry and what the
// lists' order compares (the title as stored breaks ties). The whole task is read for its page.
struct SearchTaskRow
{
    qint64 internalId = 0;
    bool cancelled = false;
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

    // The active tasks without a recurrence rule, with the default or the cancelled status, by
    // internal id (titles and memos lowered where they are read, off the interface thread).
    virtual QCoro::Task<QList<SearchTaskRow>> getOpenOneOffTasks() = 0;
    // The active recurring tasks with the default or the cancelled status, whole, in any order.
    virtual QCoro::Task<QList<QVTask>> getOpenRecurringTasks() = 0;
    // The completed tasks without a recurrence rule, newest completion first, as index entries
    // (titles and memos lowered where they are read, off the interface thread).
    virtual QCoro::Task<SearchIndex> getCompletedOneOffTasks() = 0;
};

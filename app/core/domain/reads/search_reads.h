#pragma once

#include "core/domain/model/qv_event.h"
#include "core/domain/reads/search_index_entry.h"

#include <QtCore/QDateTime>
#include <qcoro/qcorotask.h>

#include <optional>

// What the search needs of an open task: its index entry with the texts as stored, what the lists'
// order compares and the rule that moves a recurring task to its open occurrence. The whole task is
// read for its page.
struct SearchTaskRow
{
    bool cancelled = false;
    std::optional<QString> repetition;
    std::optional<QDateTime> startDate;
    std::optional<QDateTime> endDate;
    QDateTime creationDate;
    SearchIndexEntry entry;
};

// A completed task without a recurrence rule, its index entry with the texts as stored.
struct SearchCompletedRow
{
    std::optional<qint64> completionDate; // stored seconds
    qint64 internalId = 0;
    SearchIndexEntry entry;
};

// The lean reads behind the search's largest groups; the shell provides them over the database.
class SearchReads
{
public:
    virtual ~SearchReads() = default;

    // The active tasks with the default or the cancelled status, in the order they were stored.
    virtual QCoro::Task<QList<SearchTaskRow>> getOpenTasks() = 0;
    // The completed tasks without a recurrence rule, in any order.
    virtual QCoro::Task<QList<SearchCompletedRow>> getCompletedOneOffTasks() = 0;
    // The completion and skip events of the recurring tasks among the open ones: picked in the
    // database, so no list of series is gathered and sent back on the caller's thread.
    virtual QCoro::Task<QList<QVEvent>> getOpenSeriesEvents() = 0;
};

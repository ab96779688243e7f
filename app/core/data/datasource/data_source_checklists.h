#pragma once

#include "core/data/database/checklist_queries.h"
#include "core/data/database/db_executor.h"
#include "core/data/database/kept_reads.h"
#include "core/domain/model/qv_enums.h"
#include "core/domain/sync/server_clock.h"

#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <qcoro/qcorotask.h>

#include <optional>

class QVChecklist;

// The data source's operations on checklist items beside saving them (`saveObject`).
class DataSourceChecklists
{
public:
    virtual ~DataSourceChecklists() = default;
    virtual DbExecutor executor() const = 0;
    // The server-corrected clock over this handle's stored time difference.
    virtual ServerClock serverClock() const = 0;

    // The items of a task in the states: without `taskDate` the undated ones, else those of that
    // occurrence day (given as the day's start).
    QCoro::Task<QList<QVChecklist>> getChecklists(qint64 taskId, QList<QVObjectState> states,
                                                  std::optional<QDateTime> taskDate = std::nullopt);
    // The occurrence day of the last-changed item in the states, or absent.
    QCoro::Task<std::optional<QDateTime>> getLatestTaskDate(qint64 taskId, QList<QVObjectState> states);
    // Task id -> item count (see ChecklistItemCountQuery); `queryForRecurringTasks` needs a request.
    QCoro::Task<QHash<qint64, qint64>> getChecklistItemCountMap(QList<ChecklistCountRequest> requests,
                                                                bool queryForRecurringTasks,
                                                                QList<QVObjectState> states);
    // Marks every item of the task deleted.
    QCoro::Task<> deleteAllChecklists(qint64 taskId);

private:
    KeptReads m_kept;
};

#pragma once

#include "core/data/database/db_executor.h"
#include "core/domain/repository/task_repository.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <qcoro/qcorotask.h>

#include <memory>

// The task counts of many projects (see ProjectTaskCountsQuery), kept across writes: the index holds
// of each task that counts for its project (active, or recurring in any state) its project and what
// it adds, and the counts asked for are kept beside it. A later data version re-reads only the tasks
// the connection wrote since and moves the kept counts of their old and new projects by the
// difference; a change it cannot follow (too many rows, another connection) reads it whole.
// Used on the thread that uses the data source, outside transactions.
class ProjectCountIndex
{
public:
    ProjectCountIndex();
    ~ProjectCountIndex();

    // The counts of the projects at the executor's current data version, the active tasks counted
    // in the statuses (codes); a project without active or recurring tasks is missing.
    QCoro::Task<QHash<qint64, ProjectTaskCounts>> counts(DbExecutor executor, QList<qint64> projectIds,
                                                         QList<int> statuses);

    // How many times the index was read whole (for tests).
    int wholeReads() const { return m_wholeReads; }

private:
    struct State;
    struct Read;
    QCoro::Task<> catchUp(DbExecutor executor);

    std::shared_ptr<State> m_state;
    int m_wholeReads = 0;
};

#pragma once

#include "core/data/database/count_queries.h"
#include "core/data/database/db_executor.h"
#include "core/domain/model/qv_enums.h"

#include <QtCore/QHash>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class ContextCountIndex;
class ProjectCountIndex;
class ReadMemo;

// The data source's counts. Counts over a context cover its whole subtree and count active objects
// with the default status, each object once. A map count gives internal id -> count. The map
// counts outside a transaction are kept for the data version they were read at: the side tree, the
// lists and the pickers ask for the same ones again and again while nothing is written.
class DataSourceCounts
{
public:
    virtual ~DataSourceCounts() = default;
    virtual DbExecutor executor() const = 0;

    // Objects in the states (and the statuses, when a non-empty list is given) except the uuids to
    // ignore.
    QCoro::Task<qint64> getObjectCount(QVObjectType type, QList<QVObjectState> states,
                                       std::optional<QList<QVObjectStatus>> statuses = std::nullopt,
                                       QStringList uuidsToIgnore = {});
    // Tasks or projects of a context's subtree, or with "no_context" those without any link.
    QCoro::Task<qint64> getObjectCountByContext(QVObjectType type, QString contextUuid);
    // The same for several contexts at once (at least one); a context with nothing is missing.
    QCoro::Task<QHash<qint64, qint64>> getObjectCountByContexts(QVObjectType type, QList<qint64> contextIds);
    // The children (of `type`) of one parent in the states; recursively (not for tasks) the active
    // descendants below active parents.
    QCoro::Task<qint64> getChildCount(QVObjectType type, QString parentUuid, bool recursive,
                                      QList<QVObjectState> states);
    // The children counts of several parents; see ChildCountMapQuery for which parents are missing.
    QCoro::Task<QHash<qint64, qint64>> getChildCountMap(QVObjectType type, QList<qint64> parentIds,
                                                        bool recursive, QList<QVObjectState> states,
                                                        QList<QVObjectStatus> statuses);
    // Per project (by internal id) the counts of its tasks; see ProjectTaskCountsQuery.
    QCoro::Task<QHash<qint64, ProjectTaskCounts>> getTaskCountsByParents(QList<qint64> projectIds,
                                                                         QList<QVObjectStatus> statuses);
    // Active tasks or projects with the default status and no priority context.
    QCoro::Task<qint64>
    getObjectCountWithoutPriority(QVObjectType type, QList<QVObjectState> states = { QVObjectState::active });

private:
    // The memo of the current data version; null inside a transaction, whose reads see its own
    // writes.
    std::shared_ptr<ReadMemo> memo();

    std::shared_ptr<ReadMemo> m_kept;
    // The subtree counts of many contexts, kept across writes: [0] tasks, [1] projects.
    std::shared_ptr<ContextCountIndex> m_contextCounts[2];
    // The task counts of many projects, kept across writes.
    std::shared_ptr<ProjectCountIndex> m_projectCounts;
};

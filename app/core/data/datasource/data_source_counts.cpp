#include "core/data/datasource/data_source_counts.h"

#include "core/data/database/context_count_index.h"
#include "core/data/database/count_queries.h"
#include "core/data/database/project_count_index.h"
#include "core/data/database/query_support.h"
#include "core/data/database/read_memo.h"
#include "core/domain/model/qv_enums.h"

using query_support::enumCodes;

namespace {

// Up to this many contexts are counted by walking their subtrees in SQL.
constexpr qsizetype kFewContexts = 8;
// Up to this many projects count their tasks in SQL; more (a whole list of projects) keep their
// counts across writes, which costs one read of every counted task at first.
constexpr qsizetype kFewProjects = 128;

} // namespace

namespace {

// The text that tells one count read from another: what is counted and the ids it is asked for.
template<typename... Lists>
QString countKey(const char *what, QVObjectType type, bool flag, const Lists &...lists)
{
    QString key =
        QLatin1String(what) + QLatin1Char(':') + QString::number(int(type)) + QLatin1Char(flag ? '+' : '-');
    const auto add = [&key](const auto &list) {
        key += QLatin1Char('|');
        for (const auto &value : list) {
            key += QString::number(qint64(value));
            key += QLatin1Char(',');
        }
    };
    (add(lists), ...);
    return key;
}

} // namespace

std::shared_ptr<ReadMemo> DataSourceCounts::memo()
{
    if (executor().isTransaction())
        return nullptr;
    if (!m_kept)
        m_kept = std::make_shared<ReadMemo>();
    return m_kept;
}

QCoro::Task<qint64> DataSourceCounts::getObjectCount(QVObjectType type, QList<QVObjectState> states,
                                                     std::optional<QList<QVObjectStatus>> statuses,
                                                     QStringList uuidsToIgnore)
{
    std::optional<QList<int>> statusCodes;
    if (statuses)
        statusCodes = enumCodes(*statuses);
    ObjectCountQuery query(type, enumCodes(states), executor(), std::move(statusCodes),
                           std::move(uuidsToIgnore));
    co_return co_await query.get();
}

QCoro::Task<qint64> DataSourceCounts::getObjectCountByContext(QVObjectType type, QString contextUuid)
{
    ContextObjectCountQuery query(type, std::move(contextUuid), executor());
    co_return co_await query.get();
}

QCoro::Task<QHash<qint64, qint64>> DataSourceCounts::getObjectCountByContexts(QVObjectType type,
                                                                              QList<qint64> contextIds)
{
    const DbExecutor current = executor();
    // Many contexts (the context tree) keep their counts across writes; a few (the priority
    // counters) walk their subtrees in SQL, cheaper than reading every link once.
    if (!current.isTransaction() && contextIds.size() > kFewContexts &&
        (type == QVObjectType::task || type == QVObjectType::project)) {
        auto &index = m_contextCounts[type == QVObjectType::task ? 0 : 1];
        if (!index)
            index = std::make_shared<ContextCountIndex>(type);
        // Kept alive across the read: the data source may be asked again meanwhile.
        const std::shared_ptr<ContextCountIndex> reading = index;
        co_return co_await reading->counts(current, std::move(contextIds));
    }
    const std::shared_ptr<ReadMemo> kept = memo();
    const quint64 version = current.worker().dataVersion();
    const QString key = countKey("contexts", type, false, contextIds);
    if (kept) {
        if (std::optional<QHash<qint64, qint64>> counts = kept->find<QHash<qint64, qint64>>(version, key))
            co_return std::move(*counts);
    }
    ContextObjectCountMapQuery query(type, std::move(contextIds), current);
    QHash<qint64, qint64> counts = co_await query.get();
    if (kept)
        kept->keep(version, current.worker().dataVersion(), key, counts);
    co_return counts;
}

QCoro::Task<qint64> DataSourceCounts::getChildCount(QVObjectType type, QString parentUuid, bool recursive,
                                                    QList<QVObjectState> states)
{
    ChildCountQuery query(type, enumCodes(states), std::move(parentUuid), recursive, executor());
    co_return co_await query.get();
}

QCoro::Task<QHash<qint64, qint64>> DataSourceCounts::getChildCountMap(QVObjectType type,
                                                                      QList<qint64> parentIds, bool recursive,
                                                                      QList<QVObjectState> states,
                                                                      QList<QVObjectStatus> statuses)
{
    const DbExecutor current = executor();
    const std::shared_ptr<ReadMemo> kept = memo();
    const quint64 version = current.worker().dataVersion();
    const QList<int> stateCodes = enumCodes(states);
    const QList<int> statusCodes = enumCodes(statuses);
    const QString key = countKey("children", type, recursive, parentIds, stateCodes, statusCodes);
    if (kept) {
        if (std::optional<QHash<qint64, qint64>> counts = kept->find<QHash<qint64, qint64>>(version, key))
            co_return std::move(*counts);
    }
    ChildCountMapQuery query(type, std::move(parentIds), stateCodes, statusCodes, recursive, current);
    QHash<qint64, qint64> counts = co_await query.get();
    if (kept)
        kept->keep(version, current.worker().dataVersion(), key, counts);
    co_return counts;
}

QCoro::Task<QHash<qint64, ProjectTaskCounts>>
DataSourceCounts::getTaskCountsByParents(QList<qint64> projectIds, QList<QVObjectStatus> statuses)
{
    const DbExecutor current = executor();
    const QList<int> statusCodes = enumCodes(statuses);
    if (!current.isTransaction() && projectIds.size() > kFewProjects) {
        if (!m_projectCounts)
            m_projectCounts = std::make_shared<ProjectCountIndex>();
        // Kept alive across the read: the data source may be asked again meanwhile.
        const std::shared_ptr<ProjectCountIndex> reading = m_projectCounts;
        co_return co_await reading->counts(current, std::move(projectIds), statusCodes);
    }
    const std::shared_ptr<ReadMemo> kept = memo();
    const quint64 version = current.worker().dataVersion();
    const QString key = countKey("projectTasks", QVObjectType::task, false, projectIds, statusCodes);
    if (kept) {
        if (std::optional<QHash<qint64, ProjectTaskCounts>> counts =
                kept->find<QHash<qint64, ProjectTaskCounts>>(version, key))
            co_return std::move(*counts);
    }
    ProjectTaskCountsQuery query(std::move(projectIds), statusCodes, current);
    QHash<qint64, ProjectTaskCounts> counts = co_await query.get();
    if (kept)
        kept->keep(version, current.worker().dataVersion(), key, counts);
    co_return counts;
}

QCoro::Task<qint64> DataSourceCounts::getObjectCountWithoutPriority(QVObjectType type,
                                                                    QList<QVObjectState> states)
{
    ObjectCountWithoutPriorityQuery query(type, executor(), enumCodes(states));
    co_return co_await query.get();
}

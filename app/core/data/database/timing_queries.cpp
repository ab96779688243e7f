#include "core/data/database/timing_queries.h"

#include "core/data/database/object_kind.h"
#include "core/data/database/object_queries.h"
#include "core/data/database/query_support.h"
#include "core/domain/util/date_time_ext.h"

using query_support::listArgument;

TimingsQuery::TimingsQuery(int parentType, qint64 parentId, QList<int> states, DbExecutor executor)
    : BaseQuery(std::move(executor))
    , m_parentType(parentType)
    , m_parentId(parentId)
    , m_states(std::move(states))
{
    const ObjectTable *parent = ObjectTable::forCode(parentType);
    m_getter.initGetter(objectTableOf(QVObjectType::timing), parent ? parent->tableName : QString());
}

QCoro::Task<QList<QVariantMap>> TimingsQuery::get()
{
    co_return co_await executor.rawQuery(
        m_getter.sqlQuery(QStringLiteral("\"Timing\".\"parent_type\" = ? AND \"Timing\".\"parent_id\" = ? "
                                         "AND \"Timing\".\"state\" IN (?)"),
                          { m_parentType, m_parentId, listArgument(m_states) }));
}

TimingsForPeriodQuery::TimingsForPeriodQuery(QDateTime firstDay, QDateTime lastDay, QList<int> states,
                                             DbExecutor executor)
    : BaseQuery(std::move(executor))
    , m_start(DateTimeExt::secondsSinceEpoch(DateTimeExt::startOfDay(firstDay)))
    , m_end(DateTimeExt::secondsSinceEpoch(DateTimeExt::endOfDayDt(lastDay)))
    , m_states(std::move(states))
{ }

QCoro::Task<QList<QVariantMap>> TimingsForPeriodQuery::get()
{
    // Only the start decides whether a timing belongs to the period.
    co_return co_await executor.rawQuery(TimingQuery::parentUnion(
        QStringLiteral("(\"Timing\".\"start_date\" >= ? AND \"Timing\".\"start_date\" <= ?) AND "
                       "\"Timing\".\"state\" IN (?)"),
        { m_start, m_end, listArgument(m_states) }));
}

DeleteTimingQuery::DeleteTimingQuery(int parentType, qint64 parentId, DbExecutor executor, ServerClock clock)
    : BaseQuery(std::move(executor))
    , m_parentType(parentType)
    , m_parentId(parentId)
    , m_clock(std::move(clock))
{ }

QCoro::Task<> DeleteTimingQuery::remove()
{
    const DbExecutor database = executor;
    const ServerClock clock = m_clock;
    const int parentType = m_parentType;
    const qint64 parentId = m_parentId;
    const QDateTime now = co_await clock.now();
    co_await database.rawUpdate(SqlGenerator::instance().update(
        QStringLiteral("Timing"),
        { { QStringLiteral("state"), 1 },
          { QStringLiteral("changed_date"), DateTimeExt::secondsSinceEpoch(now) },
          { QStringLiteral("is_synced"), false } },
        QStringLiteral("\"Timing\".\"parent_type\" = ? AND \"Timing\".\"parent_id\" = ?"),
        { parentType, parentId }));
}

/*
 * Reads and deletes the stored orders of lists, found by list type and list id. The three reads
 * prepare their select in the constructor and bind the values in `get`, with no condition on the
 * state, so an order marked deleted can come back too. A delete removes the row or only marks it,
 * depending on the list type.
 */
#include "core/data/database/sorting_queries.h"

#include "core/data/database/object_kind.h"
#include "core/data/database/query_support.h"
#include "core/domain/util/date_time_ext.h"

namespace {

// The list type must be bound first and the list id second, as arguments are matched by position.
const QString &listCondition()
{
    static const QString where =
        QStringLiteral("\"Sorting\".\"list_type\" = ? AND \"Sorting\".\"list_id\" = ?");
    return where;
}

} // namespace

SortingQuery::SortingQuery(int listType, QString listId, DbExecutor executor)
    : BaseQuery(std::move(executor))
    , m_listType(listType)
    , m_listId(std::move(listId))
{
    m_getter.initGetter(objectTableOf(QVObjectType::sorting), QString());
}

QCoro::Task<std::optional<QVariantMap>> SortingQuery::get()
{
    const QList<QVariantMap> rows =
        co_await executor.rawQuery(m_getter.sqlQuery(listCondition(), { m_listType, m_listId }));
    if (rows.isEmpty())
        co_return std::nullopt;
    co_return rows.first();
}

SortingsQuery::SortingsQuery(int listType, QStringList listIds, DbExecutor executor)
    : BaseQuery(std::move(executor))
    , m_listType(listType)
    , m_listIds(std::move(listIds))
{
    m_getter.initGetter(objectTableOf(QVObjectType::sorting), QString());
}

QCoro::Task<QList<QVariantMap>> SortingsQuery::get()
{
    // The text has no parentheses after IN, so the value set has to bring its own.
    co_return co_await executor.rawQuery(
        m_getter.sqlQuery(QStringLiteral("\"Sorting\".\"list_type\" = ? AND \"Sorting\".\"list_id\" IN ?"),
                          { m_listType, query_support::valueSet(m_listIds) }));
}

SortingsOfTypeQuery::SortingsOfTypeQuery(int listType, DbExecutor executor)
    : BaseQuery(std::move(executor))
    , m_listType(listType)
{
    m_getter.initGetter(objectTableOf(QVObjectType::sorting), QString());
}

QCoro::Task<QList<QVariantMap>> SortingsOfTypeQuery::get()
{
    co_return co_await executor.rawQuery(
        m_getter.sqlQuery(QStringLiteral("\"Sorting\".\"list_type\" = ?"), { m_listType }));
}

DeleteSortingQuery::DeleteSortingQuery(int listType, QString listId, DbExecutor executor, ServerClock clock)
    : BaseQuery(std::move(executor))
    , m_listType(listType)
    , m_listId(std::move(listId))
    , m_clock(std::move(clock))
{ }

QCoro::Task<> DeleteSortingQuery::remove()
{
    // These copies live in the coroutine's frame, and nothing after the first suspension reads a
    // member of the query.
    const DbExecutor database = executor;
    const ServerClock clock = m_clock;
    const QVariantList arguments = { m_listType, m_listId };
    const bool keepsRow = m_listType == enumCode(QVSortingListType::dailyPlan) ||
        m_listType == enumCode(QVSortingListType::favorites);
    if (!keepsRow) {
        co_await database.rawUpdate(
            SqlGenerator::instance().deleteFrom(QStringLiteral("Sorting"), listCondition(), arguments));
        co_return;
    }
    // The time is asked for only on the path that keeps the row; a plain removal returns before
    // it.
    const QDateTime now = co_await clock.now();
    // An update inserts nothing: a list without a stored order gets no deleted marker, and the
    // call still succeeds.
    co_await database.rawUpdate(SqlGenerator::instance().update(
        QStringLiteral("Sorting"),
        { { QStringLiteral("state"), enumCode(QVObjectState::deleted) },
          { QStringLiteral("changed_date"), DateTimeExt::secondsSinceEpoch(now) },
          { QStringLiteral("is_synced"), false } },
        listCondition(), arguments));
}

#include "core/data/database/timing_queries.h"

#include "core/data/database/object_kind.h"
#include "core/data/database/object_queries.h"
#include "core/data/database/query_support.h"
#include "core/domain/model/timing_span.h"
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
    co_return co_await executor.rawQuery(statement());
}

SqlStatement TimingsForPeriodQuery::statement() const
{
    // Only the start decides whether a timing belongs to the period.
    return TimingQuery::parentUnion(
        QStringLiteral("(\"Timing\".\"start_date\" >= ? AND \"Timing\".\"start_date\" <= ?) AND "
                       "\"Timing\".\"state\" IN (?)"),
        { m_start, m_end, listArgument(m_states) });
}

QCoro::Task<QList<TimingSpan>> TimingsForPeriodQuery::spans()
{
    const SqlStatement inner = SqlGenerator::instance().select(
        QStringLiteral("Timing"),
        { QStringLiteral("\"Timing\".\"internal_id\""), QStringLiteral("\"Timing\".\"parent_type\""),
          TimingQuery::parentUuidColumn() + QStringLiteral(" AS \"parent\""),
          QStringLiteral("\"Timing\".\"start_date\""), QStringLiteral("\"Timing\".\"stop_date\""),
          QStringLiteral(
              "CASE WHEN \"Timing\".\"stop_date\" IS NULL THEN \"Timing\".\"uuid\" END AS \"running\"") },
        { .where = QStringLiteral("(\"Timing\".\"start_date\" >= ? AND \"Timing\".\"start_date\" <= ?) AND "
                                  "\"Timing\".\"state\" IN (?)"),
          .whereArgs = { m_start, m_end, listArgument(m_states) } });
    co_return co_await executor.readRows<TimingSpan>(
        SqlStatement { QStringLiteral("SELECT * FROM (") + inner.sql +
                           QStringLiteral(") AS \"result\" WHERE \"result\".\"parent\" IS NOT NULL ORDER BY "
                                          "\"result\".\"internal_id\""),
                       inner.values },
        [](const SqlRow &row) {
            TimingSpan span;
            span.internalId = row.int64(0);
            span.parentType = enumFromCode<QVObjectType>(row.int64(1));
            span.parentUuid = row.text(2);
            span.start = row.int64(3);
            if (!row.isNull(4))
                span.stop = row.int64(4);
            else
                span.uuid = row.text(5);
            return span;
        });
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

SubtreeTimingsQuery::SubtreeTimingsQuery(int rootType, QString rootUuid, DbExecutor executor)
    : BaseQuery(std::move(executor))
    , m_rootType(rootType)
    , m_rootUuid(std::move(rootUuid))
{ }

QCoro::Task<QList<TimingSpan>> SubtreeTimingsQuery::spans()
{
    // UNION (not UNION ALL) in the recursive parts drops rows already seen, which ends loops. The
    // CROSS JOINs keep SQLite's join order: from the few visited objects into their index entries,
    // never through every timing or every context link. A running timing's uuid is looked up in
    // its row; the other columns come from timing_span_index alone.
    static const QString sql = QStringLiteral(
        "WITH RECURSIVE "
        "\"folders\"(\"id\") AS ("
        "SELECT \"internal_id\" FROM \"Folder\" WHERE ? = 0 AND \"uuid\" = ? "
        "UNION SELECT \"Folder\".\"internal_id\" FROM \"folders\" "
        "JOIN \"Folder\" ON \"Folder\".\"parent_id\" = \"folders\".\"id\" AND \"Folder\".\"state\" <> 1), "
        "\"contexts\"(\"id\") AS ("
        "SELECT \"internal_id\" FROM \"Context\" WHERE ? = 1 AND \"uuid\" = ? "
        "UNION SELECT \"Context\".\"internal_id\" FROM \"contexts\" "
        "JOIN \"Context\" ON \"Context\".\"parent_id\" = \"contexts\".\"id\" AND \"Context\".\"state\" <> "
        "1), "
        "\"projects\"(\"id\") AS ("
        "SELECT \"internal_id\" FROM \"Project\" WHERE ? = 2 AND \"uuid\" = ? "
        "UNION SELECT \"Project\".\"internal_id\" FROM \"folders\" "
        "JOIN \"Project\" ON \"Project\".\"parent_id\" = \"folders\".\"id\" AND \"Project\".\"state\" <> 1 "
        "UNION SELECT \"Project\".\"internal_id\" FROM \"contexts\" "
        "CROSS JOIN \"Contexts_Projects\" ON \"Contexts_Projects\".\"context_id\" = \"contexts\".\"id\" "
        "JOIN \"Project\" ON \"Project\".\"internal_id\" = \"Contexts_Projects\".\"project_id\" "
        "AND \"Project\".\"state\" <> 1), "
        "\"tasks\"(\"id\") AS ("
        "SELECT \"internal_id\" FROM \"Task\" WHERE ? = 3 AND \"uuid\" = ? "
        "UNION SELECT \"Task\".\"internal_id\" FROM \"projects\" "
        "JOIN \"Task\" ON \"Task\".\"parent_id\" = \"projects\".\"id\" AND \"Task\".\"state\" <> 1 "
        "WHERE ? <> 1 "
        "UNION SELECT \"Task\".\"internal_id\" FROM \"contexts\" "
        "CROSS JOIN \"Contexts_Tasks\" ON \"Contexts_Tasks\".\"context_id\" = \"contexts\".\"id\" "
        "JOIN \"Task\" ON \"Task\".\"internal_id\" = \"Contexts_Tasks\".\"task_id\" AND \"Task\".\"state\" "
        "<> 1), "
        "\"nodes\"(\"type\", \"id\", \"uuid\") AS ("
        "SELECT 0, \"Folder\".\"internal_id\", \"Folder\".\"uuid\" FROM \"folders\" "
        "JOIN \"Folder\" ON \"Folder\".\"internal_id\" = \"folders\".\"id\" "
        "UNION ALL SELECT 1, \"Context\".\"internal_id\", \"Context\".\"uuid\" FROM \"contexts\" "
        "JOIN \"Context\" ON \"Context\".\"internal_id\" = \"contexts\".\"id\" "
        "UNION ALL SELECT 2, \"Project\".\"internal_id\", \"Project\".\"uuid\" FROM \"projects\" "
        "JOIN \"Project\" ON \"Project\".\"internal_id\" = \"projects\".\"id\" "
        "UNION ALL SELECT 3, \"Task\".\"internal_id\", \"Task\".\"uuid\" FROM \"tasks\" "
        "JOIN \"Task\" ON \"Task\".\"internal_id\" = \"tasks\".\"id\") "
        "SELECT \"Timing\".\"internal_id\", \"nodes\".\"type\", \"nodes\".\"uuid\", "
        "\"Timing\".\"start_date\", "
        "\"Timing\".\"stop_date\", CASE WHEN \"Timing\".\"stop_date\" IS NULL THEN (SELECT "
        "\"running\".\"uuid\" "
        "FROM \"Timing\" AS \"running\" WHERE \"running\".\"internal_id\" = \"Timing\".\"internal_id\") END "
        "FROM \"nodes\" CROSS JOIN \"Timing\" ON \"Timing\".\"parent_type\" = \"nodes\".\"type\" "
        "AND \"Timing\".\"parent_id\" = \"nodes\".\"id\" AND \"Timing\".\"state\" = 0");
    const int type = m_rootType;
    const QString uuid = m_rootUuid;
    co_return co_await executor.readRows<TimingSpan>(
        SqlStatement { sql, { type, uuid, type, uuid, type, uuid, type, uuid, type } },
        [](const SqlRow &row) {
            TimingSpan span;
            span.internalId = row.int64(0);
            span.parentType = enumFromCode<QVObjectType>(row.int64(1));
            span.parentUuid = row.text(2);
            span.start = row.int64(3);
            if (!row.isNull(4))
                span.stop = row.int64(4);
            else
                span.uuid = row.text(5);
            return span;
        });
}

RunningTimingsQuery::RunningTimingsQuery(DbExecutor executor)
    : BaseQuery(std::move(executor))
{ }

QCoro::Task<QList<QVariantMap>> RunningTimingsQuery::get()
{
    co_return co_await executor.rawQuery(
        TimingQuery::parentUnion(QStringLiteral("\"Timing\".\"stop_date\" IS NULL"), {}));
}

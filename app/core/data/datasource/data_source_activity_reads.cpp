/*
 * Pages through finished work, newest first, by merging completed projects, completed tasks and
 * the completed or skipped events of tasks in one statement. A page carries only kind, uuid,
 * moment and a skipped mark; the whole objects come from two further reads by uuid, whose states
 * match those the page admits. One task can fill several entries, since each of its events is a
 * row of its own.
 */
#include "core/data/datasource/data_source_activity_reads.h"

#include "core/data/datasource/data_source.h"
#include "core/domain/util/date_time_ext.h"

DataSourceActivityReads::DataSourceActivityReads(std::shared_ptr<DataSource> source)
    : m_source(std::move(source))
{ }

QCoro::Task<QList<ActivityEntry>> DataSourceActivityReads::getActivityPage(QDateTime latest, int offset,
                                                                           int limit)
{
    // Completion dates and event dates are wall-clock values. Each branch gives its own first
    // `offset + limit` in the common order (walking its date index), which hold the first
    // `offset + limit` of all; "source" and the row id make the order total among equal dates.
    static const QString sql =
        QStringLiteral("SELECT \"kind\", \"uuid\", \"done\", \"skipped\" FROM ("
                       "SELECT * FROM (SELECT %1 AS \"kind\", \"uuid\", \"completion_date\" AS \"done\", 0 "
                       "AS \"skipped\", "
                       "0 AS \"source\", \"internal_id\" AS \"row\" FROM \"Project\" "
                       "WHERE \"state\" = ?1 AND \"completion_date\" <= ?2 "
                       "ORDER BY \"completion_date\" DESC, \"internal_id\" DESC LIMIT ?8) "
                       "UNION ALL SELECT * FROM (SELECT %2, \"uuid\", \"completion_date\", 0, 1, "
                       "\"internal_id\" FROM \"Task\" "
                       "WHERE \"state\" = ?1 AND \"repetition\" IS NULL AND \"completion_date\" <= ?2 "
                       "ORDER BY \"completion_date\" DESC, \"internal_id\" DESC LIMIT ?8) "
                       "UNION ALL SELECT * FROM (SELECT %2, \"uuid\", \"completion_date\", 0, 2, "
                       "\"internal_id\" FROM \"Task\" "
                       "WHERE \"state\" = ?1 AND \"repetition\" IS NOT NULL AND \"completion_date\" <= ?2 "
                       "ORDER BY \"completion_date\" DESC, \"internal_id\" DESC LIMIT ?8) "
                       "UNION ALL SELECT * FROM (SELECT %2, \"Task\".\"uuid\", \"Event\".\"event_date\", "
                       "\"Event\".\"event_type\" = ?4, 3, \"Event\".\"internal_id\" FROM \"Event\" "
                       "JOIN \"Task\" ON \"Task\".\"uuid\" = \"Event\".\"object_uuid\" "
                       "WHERE \"Event\".\"event_type\" IN (?3, ?4) AND \"Event\".\"event_date\" <= ?2 AND "
                       "\"Task\".\"state\" <> ?5 "
                       "ORDER BY \"Event\".\"event_date\" DESC, \"Event\".\"internal_id\" DESC LIMIT ?8)) "
                       "ORDER BY \"done\" DESC, \"source\", \"row\" DESC LIMIT ?6 OFFSET ?7")
            .arg(enumCode(QVObjectType::project))
            .arg(enumCode(QVObjectType::task));
    // The values are bound by position to ?1 to ?8, so their order here must follow the numbers in
    // the text, which is built once and kept. With offset 40 and limit 20, each branch gives up to
    // 60 rows, as one branch alone may hold the first 60; the outer query then skips 40 and
    // returns 20. Rows without a completion date fail the comparison with ?2 and drop out.
    co_return co_await m_source->executor().readRows<ActivityEntry>(
        { sql,
          { enumCode(QVObjectState::completed), DateTimeExt::secondsSinceEpochUtc(latest),
            enumCode(QVEventType::completed), enumCode(QVEventType::skipped),
            enumCode(QVObjectState::deleted), limit, offset, offset + limit } },
        [](const SqlRow &row) {
            // Columns are read by their position in the outer SELECT. The last is a constant 0 for
            // projects and tasks, and for events the result of comparing the type with skipped.
            return ActivityEntry { QVObjectType(row.int64(0)), row.text(1),
                                   DateTimeExt::fromUtcTimestampToLocal(row.int64(2)), row.int64(3) != 0 };
        });
}

QCoro::Task<QList<QVProject>> DataSourceActivityReads::getProjects(QStringList uuids)
{
    // The page lists projects only as completed, so one that has left that state since is missing
    // from the result.
    return m_source->getObjectsByUuids<QVProject>(std::move(uuids), { QVObjectState::completed });
}

QCoro::Task<QList<QVTask>> DataSourceActivityReads::getTasks(QStringList uuids)
{
    // The event branch admits tasks in any state but deleted, so an active task with a completed
    // occurrence must be found too; asking for completed ones alone would leave its entries
    // without a task.
    return m_source->getObjectsByUuids<QVTask>(
        std::move(uuids),
        { QVObjectState::active, QVObjectState::completed, QVObjectState::archived, QVObjectState::hidden });
}

/*
 * Reads and changes the stored checklist items of tasks through SQL run by each query's executor.
 * The single-task queries bind the task id and states directly. The count over many tasks first
 * drops the tasks that have no rows, using checklistParents, and then asks for the rest in one
 * statement. Its recurring form turns the requests into a table with checklistRequestRows and
 * joins the items to it, so a day without items still yields a row. Deleting only marks rows, and
 * the recurring count relies on that mark to tell an emptied day from one never filled.
 */
#include "core/data/database/checklist_queries.h"

#include "core/data/database/object_kind.h"
#include "core/data/database/present_ids.h"
#include "core/data/database/query_support.h"
#include "core/domain/util/date_time_ext.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>

using query_support::listArgument;

// Requests for task 5 on a day starting at 1700000000 and task 7 without a day become
// [[5,1700000000],[7,null]]. An empty list becomes [] and gives no rows.
SqlStatement checklistRequestRows(const QList<ChecklistCountRequest> &requests)
{
    QJsonArray pairs;
    // The day is cut to its start because the joins compare it with the stored day for equality; a
    // request made for the afternoon would otherwise match nothing.
    for (const ChecklistCountRequest &request : requests)
        pairs.append(QJsonArray { request.first,
                                  request.second ? QJsonValue(DateTimeExt::secondsSinceEpoch(
                                                       DateTimeExt::startOfDay(*request.second)))
                                                 : QJsonValue() });
    // json_each gives one row per inner pair, and json_extract turns a JSON null into an SQL NULL,
    // so a missing day stays missing in the table.
    return { QStringLiteral(
                 "SELECT json_extract(value, '$[0]'), json_extract(value, '$[1]') FROM json_each(?)"),
             { QString::fromUtf8(QJsonDocument(pairs).toJson(QJsonDocument::Compact)) } };
}

SqlStatement checklistParents()
{
    return { QStringLiteral("SELECT DISTINCT \"parent_id\" FROM \"Checklist\""), {} };
}

ChecklistsQuery::ChecklistsQuery(qint64 taskId, std::optional<QDateTime> taskDate, QList<int> states,
                                 DbExecutor executor)
    : BaseQuery(std::move(executor))
    , m_taskId(taskId)
    , m_taskDate(std::move(taskDate))
    , m_states(std::move(states))
{
    m_getter.initGetter(objectTableOf(QVObjectType::checklist), QStringLiteral("Task"));
}

QCoro::Task<QList<QVariantMap>> ChecklistsQuery::get()
{
    // Each placeholder has one entry in the argument list, in the order of the text; the states go
    // in as a single list argument. The day condition is added last, and so is its value.
    QString where = QStringLiteral("\"Checklist\".\"parent_id\" = ? AND \"Checklist\".\"state\" IN (?) AND ");
    QVariantList arguments = { m_taskId, listArgument(m_states) };
    // Undated items need their own branch, since a comparison with = NULL is never true in SQL.
    if (m_taskDate) {
        where += QStringLiteral("\"Checklist\".\"task_date\" = ?");
        // The day is compared as it was passed, not cut to its start here, so the caller must give
        // the same instant that the items store.
        arguments.append(DateTimeExt::secondsSinceEpoch(*m_taskDate));
    } else {
        where += QStringLiteral("\"Checklist\".\"task_date\" IS NULL");
    }
    co_return co_await executor.rawQuery(m_getter.sqlQuery(where, arguments));
}

ChecklistsLatestDateQuery::ChecklistsLatestDateQuery(qint64 taskId, QList<int> states, DbExecutor executor)
    : BaseQuery(std::move(executor))
    , m_taskId(taskId)
    , m_states(std::move(states))
{ }

QCoro::Task<std::optional<QDateTime>> ChecklistsLatestDateQuery::get()
{
    // The descending order puts the item changed last in the first row, the only one used below.
    const QList<QVariantMap> rows = co_await executor.rawQuery(SqlGenerator::instance().select(
        QStringLiteral("Checklist"), { QStringLiteral("task_date"), QStringLiteral("changed_date") },
        { .where = QStringLiteral("\"Checklist\".\"parent_id\" = ? AND \"Checklist\".\"state\" IN (?)"),
          .whereArgs = { m_taskId, listArgument(m_states) },
          .orderBy = { OrderByClause { QStringLiteral("changed_date"), OrderByType::desc } } }));
    if (rows.isEmpty())
        co_return std::nullopt;
    const QVariant taskDate = rows.first().value(QStringLiteral("task_date"));
    // Without this check a NULL day would convert to 0 and come back as a day in 1970. An older
    // item that does have a day is not searched for.
    if (taskDate.isNull())
        co_return std::nullopt;
    co_return DateTimeExt::startOfDay(DateTimeExt::fromSecondsSinceEpoch(taskDate.toLongLong()));
}

ChecklistItemCountQuery::ChecklistItemCountQuery(QList<ChecklistCountRequest> requests, QList<int> states,
                                                 DbExecutor executor)
    : BaseQuery(std::move(executor))
    , m_requests(std::move(requests))
    , m_states(std::move(states))
{ }

ChecklistItemCountQuery ChecklistItemCountQuery::forRecurringTasks(QList<ChecklistCountRequest> requests,
                                                                   QList<int> states, DbExecutor executor)
{
    ChecklistItemCountQuery query(std::move(requests), std::move(states), std::move(executor));
    // This flag is what sends get() to the recurring count; without it the days of the requests
    // would be ignored.
    query.m_queryForRecurringTasks = true;
    return query;
}

// The members are read again after suspensions, so the query object must live until the task has
// finished.
QCoro::Task<QHash<qint64, qint64>> ChecklistItemCountQuery::get()
{
    if (m_queryForRecurringTasks)
        co_return co_await getForRecurringTasks();

    QList<qint64> taskIds;
    taskIds.reserve(m_requests.size());
    for (const ChecklistCountRequest &request : std::as_const(m_requests))
        taskIds.append(request.first);
    // Tasks without rows could not appear in the result anyway, so dropping them only shortens the
    // id set.
    taskIds = co_await PresentIds::narrow(executor, std::move(taskIds), checklistParents());
    if (taskIds.isEmpty())
        co_return {};
    // The filter leaves only NULL days, which GROUP BY treats as equal, so each task gives at most
    // one row and no count is overwritten below.
    const QList<QVariantMap> rows = co_await executor.rawQuery(SqlGenerator::instance().select(
        QStringLiteral("Checklist"),
        { QStringLiteral("parent_id"), QStringLiteral("task_date"), QStringLiteral("COUNT(*) AS \"count\"") },
        { .where =
              QStringLiteral("\"Checklist\".\"parent_id\" IN ? AND \"Checklist\".\"task_date\" IS NULL AND "
                             "\"Checklist\".\"state\" IN (?)"),
          .whereArgs = { query_support::valueSet(taskIds), listArgument(m_states) },
          .groupBy = { QStringLiteral("parent_id"), QStringLiteral("task_date") } }));
    QHash<qint64, qint64> counts;
    for (const QVariantMap &row : rows)
        counts.insert(row.value(QStringLiteral("parent_id")).toLongLong(),
                      row.value(QStringLiteral("count")).toLongLong());
    co_return counts;
}

// Builds two temporary tables, the last-changed day per task and the requested days, and a main
// SELECT that joins both to the items. It reads m_requests as it stands, so any narrowing must
// happen before the call.
SqlStatement ChecklistItemCountQuery::recurringStatement() const
{
    const SqlGenerator &sql = SqlGenerator::instance();
    // The day a row stands for: the requested one if it has items, else that of the last-changed
    // item, else the requested one again. With items only on day 200, a request for day 300
    // resolves to 200.
    const QString day = QStringLiteral("COALESCE(c.\"task_date\", l.\"task_date\", rv.\"task_date\")");

    // Per task, the occurrence day of the item that was changed last; only the asked tasks' items
    // are ranked, found through the parent index instead of a walk over every item.
    QList<qint64> parents;
    parents.reserve(m_requests.size());
    for (const ChecklistCountRequest &request : m_requests)
        parents.append(request.first);
    // ROW_NUMBER gives exactly one row number 1 per task even when change dates are equal, so the
    // later join cannot multiply the sums. Items outside the asked states do not decide the day.
    const SqlStatement ranking = sql.select(
        QStringLiteral("Checklist"),
        { QStringLiteral("parent_id"), QStringLiteral("task_date"),
          QStringLiteral(
              "ROW_NUMBER() OVER (PARTITION BY \"parent_id\" ORDER BY \"changed_date\" DESC) AS rn") },
        { .where = QStringLiteral("\"Checklist\".\"parent_id\" IN ? AND \"Checklist\".\"state\" IN (?)"),
          .whereArgs = { query_support::valueSet(parents), listArgument(m_states) } });
    // The ranking sits in a WITH clause because a window function's result cannot be filtered in
    // the WHERE of the same SELECT.
    SqlStatement latest { QStringLiteral("    WITH ranked_tasks AS (\n    "), {} };
    query_support::append(latest, ranking);
    latest.sql += QStringLiteral("\n    ) ");
    query_support::append(latest,
                          sql.select(QStringLiteral("ranked_tasks"),
                                     { QStringLiteral("parent_id"), QStringLiteral("task_date") },
                                     { .where = QStringLiteral("rn = 1") }));

    const SqlStatement required = checklistRequestRows(m_requests);

    // The items of the day the count falls back to, in the states.
    const SqlStatement fallback =
        sql.count(QStringLiteral("Checklist"),
                  QStringLiteral("c2.\"parent_id\" = rv.\"parent_id\" AND c2.\"task_date\" = ") + day +
                      QStringLiteral(" AND c2.\"state\" IN (?)"),
                  { listArgument(m_states) }, {}, QStringLiteral("c2"));
    // The values must follow the placeholders in the column text: the states of the first SUM,
    // then those of the fallback subquery.
    const SqlStatement states = query_support::inList(m_states);
    QVariantList columnValues = states.values;
    columnValues += fallback.values;
    // The left joins keep a requested day that has no items, with both sums 0. The items are
    // joined whatever their state, since deleted_count has to see the deleted ones; the asked
    // states apply only inside the first SUM.
    SqlStatement main = sql.select(
        QStringLiteral("required_values"),
        { QStringLiteral("rv.\"parent_id\""), day + QStringLiteral(" AS \"task_date\""),
          QStringLiteral("SUM(CASE WHEN c.\"state\" IN %1 THEN 1 ELSE 0 END) AS checklist_item_count")
              .arg(states.sql),
          QStringLiteral("SUM(CASE WHEN c.\"state\" = 1 THEN 1 ELSE 0 END) AS deleted_count"),
          QLatin1Char('(') + fallback.sql + QStringLiteral(") as latest_checklist_item_count") },
        { .joins = { JoinClause {
                         .joinType = JoinType::left,
                         .table = QStringLiteral("Checklist"),
                         .alias = QStringLiteral("c"),
                         .column = QStringLiteral("parent_id"),
                         .parentColumn = QStringLiteral("parent_id"),
                         .parentAlias = QStringLiteral("rv"),
                         .extraCondition =
                             SqlFragment { QStringLiteral(" AND rv.\"task_date\" = c.\"task_date\""), {} } },
                     JoinClause { .joinType = JoinType::left,
                                  .table = QStringLiteral("latest_task_date"),
                                  .alias = QStringLiteral("l"),
                                  .column = QStringLiteral("parent_id"),
                                  .parentColumn = QStringLiteral("parent_id"),
                                  .parentAlias = QStringLiteral("rv") } },
          .tableAlias = QStringLiteral("rv"),
          .groupBy = { QStringLiteral("rv.parent_id"), day } });
    // The placeholders of the columns come first in the text.
    main.values = columnValues + main.values;

    // The requested rows get their column names here, as their SELECT gives none; the other table
    // takes them from its own SELECT.
    return sql.withTempTables(
        { { QStringLiteral("latest_task_date"), latest },
          { QStringLiteral("required_values (\"parent_id\", \"task_date\")"), required } },
        main);
}

QCoro::Task<QHash<qint64, qint64>> ChecklistItemCountQuery::getForRecurringTasks()
{
    // A task without items counts 0 whatever its day: only those with items are asked.
    m_requests = co_await PresentIds::narrow<ChecklistCountRequest>(
        executor, std::move(m_requests), checklistParents(),
        [](const ChecklistCountRequest &request) { return request.first; });
    // Tasks dropped above are missing from the result rather than present with 0.
    if (m_requests.isEmpty())
        co_return {};
    const QList<QVariantMap> rows = co_await executor.rawQuery(recurringStatement());
    QHash<qint64, qint64> counts;
    for (const QVariantMap &row : rows) {
        const qint64 own = row.value(QStringLiteral("checklist_item_count")).toLongLong();
        const qint64 deleted = row.value(QStringLiteral("deleted_count")).toLongLong();
        const qint64 latest = row.value(QStringLiteral("latest_checklist_item_count")).toLongLong();
        // With 3 items of its own a day shows 3. With none, 2 deleted and 4 on the last-changed
        // day it shows 0; with none deleted either, it shows 4. The key is the task id alone, so
        // of two days requested for one task the row read last stays.
        counts.insert(row.value(QStringLiteral("parent_id")).toLongLong(),
                      own != 0 ? own : (deleted == 0 ? latest : 0));
    }
    co_return counts;
}

DeleteChecklistQuery::DeleteChecklistQuery(qint64 taskId, DbExecutor executor, ServerClock clock)
    : BaseQuery(std::move(executor))
    , m_taskId(taskId)
    , m_clock(std::move(clock))
{ }

QCoro::Task<> DeleteChecklistQuery::remove()
{
    // The members are copied before the first suspension, so the rest of the coroutine does not
    // depend on this object.
    const DbExecutor database = executor;
    const ServerClock clock = m_clock;
    const qint64 taskId = m_taskId;
    const QDateTime now = co_await clock.now();
    // State 1 is what deleted_count looks for. Rows already deleted get the new change date too,
    // as the condition names only the task.
    co_await database.rawUpdate(SqlGenerator::instance().update(
        QStringLiteral("Checklist"),
        { { QStringLiteral("state"), 1 },
          { QStringLiteral("changed_date"), DateTimeExt::secondsSinceEpoch(now) },
          { QStringLiteral("is_synced"), false } },
        QStringLiteral("\"Checklist\".\"parent_id\" = ?"), { taskId }));
}

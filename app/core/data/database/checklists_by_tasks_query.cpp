/*
 * Reads the checklist items of many tasks with one statement by joining the item SELECT to a
 * temporary table of the requested tasks and days. Tasks without any rows are dropped first, and
 * if none remain the main read is skipped.
 */
#include "core/data/database/checklists_by_tasks_query.h"

#include "core/data/database/object_kind.h"
#include "core/data/database/object_select.h"
#include "core/data/database/present_ids.h"
#include "core/data/database/query_support.h"
#include "core/domain/util/date_time_ext.h"

ChecklistsByTasksQuery::ChecklistsByTasksQuery(QList<ChecklistCountRequest> requests, QList<int> states,
                                               DbExecutor executor)
    : BaseQuery(std::move(executor))
    , m_requests(std::move(requests))
    , m_states(std::move(states))
{ }

QCoro::Task<QList<QVariantMap>> ChecklistsByTasksQuery::get()
{
    // The narrowed list replaces m_requests, and each request keeps its day because only its id is
    // compared.
    m_requests = co_await PresentIds::narrow<ChecklistCountRequest>(
        executor, std::move(m_requests), checklistParents(),
        [](const ChecklistCountRequest &request) { return request.first; });
    if (m_requests.isEmpty())
        co_return {};
    const SqlStatement required = checklistRequestRows(m_requests);
    ObjectSelect getter;
    getter.initGetter(objectTableOf(QVObjectType::checklist), QStringLiteral("Task"));
    // IS treats two NULLs as equal, so a request without a day finds the undated items; with = it
    // would find none. The inner join drops items of days not requested.
    const SqlStatement items = getter.sqlQuery(
        QStringLiteral("\"Checklist\".\"state\" IN (?)"), { query_support::listArgument(m_states) },
        { JoinClause { .joinType = JoinType::inner,
                       .table = QStringLiteral("required_days"),
                       .alias = QStringLiteral("rd"),
                       .column = QStringLiteral("task_id"),
                       .parentColumn = QStringLiteral("parent_id"),
                       .extraCondition = SqlFragment {
                           QStringLiteral(" AND \"Checklist\".\"task_date\" IS rd.\"task_date\""), {} } } });
    co_return co_await executor.rawQuery(SqlGenerator::instance().withTempTables(
        { { QStringLiteral("required_days (\"task_id\", \"task_date\")"), required } }, items));
}

#include "core/data/database/checklists_by_tasks_query.h"

#include "core/data/database/object_kind.h"
#include "core/data/database/object_select.h"
#include "core/data/database/query_support.h"
#include "core/domain/util/date_time_ext.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>

ChecklistsByTasksQuery::ChecklistsByTasksQuery(QList<ChecklistCountRequest> requests, QList<int> states,
                                               DbExecutor executor)
    : BaseQuery(std::move(executor))
    , m_requests(std::move(requests))
    , m_states(std::move(states))
{ }

QCoro::Task<QList<QVariantMap>> ChecklistsByTasksQuery::get()
{
    if (m_requests.isEmpty())
        co_return {};
    // The (task, day) pairs travel as one JSON array of pairs, whatever their number.
    QJsonArray pairs;
    for (const ChecklistCountRequest &request : std::as_const(m_requests))
        pairs.append(QJsonArray { request.first,
                                  request.second ? QJsonValue(DateTimeExt::secondsSinceEpoch(
                                                       DateTimeExt::startOfDay(*request.second)))
                                                 : QJsonValue() });
    const SqlStatement required { QStringLiteral("SELECT json_extract(value, '$[0]'), json_extract(value, "
                                                 "'$[1]') FROM json_each(?)"),
                                  { QString::fromUtf8(
                                      QJsonDocument(pairs).toJson(QJsonDocument::Compact)) } };
    ObjectSelect getter;
    getter.initGetter(objectTableOf(QVObjectType::checklist), QStringLiteral("Task"));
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

/*
 * Reads and changes the rows of Resources_Objects that tie attachments to tasks, many tasks per
 * call. A caller gets the present links from one joined select, compares them with what it wants,
 * and hands back the pairs to remove and to add, which go to the executor as one batch. The two
 * statement builders keep no state and take the object type as an argument, whereas the read and
 * the batch fix it to the task code.
 */
#include "core/data/database/task_resource_links.h"

#include "core/data/database/query_support.h"
#include "core/data/database/sql_generator.h"

namespace {

// Object ids are internal ids of different tables, so the same number can occur under another
// type; a link is identified only together with this code.
constexpr int kLinkedTaskType = 3;

} // namespace

TaskResourceLinks::TaskResourceLinks(DbExecutor executor)
    : m_executor(std::move(executor))
{ }

QCoro::Task<QHash<qint64, QList<TaskResourceLinks::Link>>> TaskResourceLinks::linksOf(QList<qint64> taskIds)
{
    QHash<qint64, QList<Link>> links;
    if (taskIds.isEmpty())
        co_return links;
    // The inner join drops a link whose Resource row is missing, so each Link carries the uuid of
    // an attachment that exists. No order is asked for, so the links of a task come in no promised
    // order.
    const QList<QVariantMap> rows = co_await m_executor.rawQuery(SqlGenerator::instance().select(
        QStringLiteral("Resources_Objects"),
        { QStringLiteral("\"rs_objects\".\"object_id\""), QStringLiteral("\"Resource\".\"internal_id\""),
          QStringLiteral("\"Resource\".\"uuid\"") },
        { .joins = { JoinClause { .joinType = JoinType::inner,
                                  .table = QStringLiteral("Resource"),
                                  .column = QStringLiteral("internal_id"),
                                  .parentColumn = QStringLiteral("resource_id") } },
          .tableAlias = QStringLiteral("rs_objects"),
          .where = QStringLiteral("\"rs_objects\".\"object_type\" = ? AND \"rs_objects\".\"object_id\" IN ?"),
          .whereArgs = { kLinkedTaskType, query_support::valueSet(taskIds) } }));
    // Rows for tasks 7, 7 and 9 give two links under 7 and one under 9; the hash creates a task's
    // list at its first row.
    for (const QVariantMap &row : rows)
        links[row.value(QStringLiteral("object_id")).toLongLong()].append(
            Link { row.value(QStringLiteral("internal_id")).toLongLong(),
                   row.value(QStringLiteral("uuid")).toString() });
    co_return links;
}

QCoro::Task<> TaskResourceLinks::change(QList<std::pair<qint64, qint64>> removed,
                                        QList<std::pair<qint64, qint64>> added)
{
    std::vector<SqlStatement> statements;
    statements.reserve(size_t(removed.size() + added.size()));
    // The pairs hold the task first, but the builders take the attachment first. Both are qint64,
    // so a swapped call would compile and touch the wrong link.
    for (const auto &[taskId, resourceId] : std::as_const(removed))
        statements.push_back(removal(resourceId, taskId, kLinkedTaskType));
    for (const auto &[taskId, resourceId] : std::as_const(added))
        statements.push_back(addition(resourceId, taskId, kLinkedTaskType));
    if (!statements.empty())
        co_await m_executor.batch(std::move(statements));
}

SqlStatement TaskResourceLinks::removal(qint64 resourceId, qint64 objectId, int objectType)
{
    return SqlGenerator::instance().deleteFrom(
        QStringLiteral("Resources_Objects"),
        QStringLiteral(
            "\"Resources_Objects\".\"resource_id\" = ? AND \"Resources_Objects\".\"object_id\" = ? AND "
            "\"Resources_Objects\".\"object_type\" = ?"),
        { resourceId, objectId, objectType });
}

// The three values are bound twice: first as the row to insert, then as the test for an existing
// one.
SqlStatement TaskResourceLinks::addition(qint64 resourceId, qint64 objectId, int objectType)
{
    // One statement, so that nothing can add the same link between the test and the insert.
    return { QStringLiteral(
                 "INSERT INTO \"Resources_Objects\"(\"resource_id\", \"object_id\", \"object_type\") "
                 "SELECT ?, ?, ? WHERE NOT EXISTS (SELECT 1 FROM \"Resources_Objects\" WHERE "
                 "\"resource_id\" = ? AND \"object_id\" = ? AND \"object_type\" = ?)"),
             { resourceId, objectId, objectType, resourceId, objectId, objectType } };
}

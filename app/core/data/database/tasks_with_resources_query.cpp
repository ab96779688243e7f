/*
 * Reduces a list of task ids to those linked to an attachment whose row exists. The ids are first
 * narrowed against the link table alone, and what remains is joined with Resource. The narrowed
 * list replaces the member, so a second call on the same object starts from the shorter list.
 */
#include "core/data/database/tasks_with_resources_query.h"

#include "core/data/database/present_ids.h"
#include "core/data/database/query_support.h"
#include "core/domain/model/qv_enum_traits.h"
#include "core/domain/model/qv_enums.h"

TasksWithResourcesQuery::TasksWithResourcesQuery(QList<qint64> taskIds, DbExecutor executor)
    : BaseQuery(std::move(executor))
    , m_taskIds(std::move(taskIds))
{ }

QCoro::Task<QSet<qint64>> TasksWithResourcesQuery::get()
{
    const int task = enumCode(QVObjectType::task);
    // This statement looks at links only, so a task whose sole link points to a missing Resource
    // row can still pass; the join below leaves it out.
    m_taskIds = co_await PresentIds::narrow(
        executor, std::move(m_taskIds),
        { QStringLiteral(
              "SELECT DISTINCT \"object_id\" FROM \"Resources_Objects\" WHERE \"object_type\" = ?"),
          { task } });
    if (m_taskIds.isEmpty())
        co_return {};
    // Without DISTINCT a task with three attachments would come back as three rows.
    const QList<QVariantMap> rows = co_await executor.rawQuery(SqlGenerator::instance().select(
        QStringLiteral("Resources_Objects"), { QStringLiteral("DISTINCT \"rs\".\"object_id\"") },
        { .joins = { JoinClause { .joinType = JoinType::inner,
                                  .table = QStringLiteral("Resource"),
                                  .column = QStringLiteral("internal_id"),
                                  .parentColumn = QStringLiteral("resource_id") } },
          .tableAlias = QStringLiteral("rs"),
          .where = QStringLiteral("\"rs\".\"object_id\" IN ? AND \"rs\".\"object_type\" = ?"),
          .whereArgs = { query_support::valueSet(m_taskIds), task } }));
    QSet<qint64> ids;
    for (const QVariantMap &row : rows)
        ids.insert(row.value(QStringLiteral("object_id")).toLongLong());
    co_return ids;
}

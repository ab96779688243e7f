/*
 * Reads the reminders of many objects in two steps: PresentIds first gets the id list together
 * with a SELECT of the object ids that have reminders of this type, then one SELECT fetches the
 * rows of the ids it gives back.
 */
#include "core/data/database/reminder_queries.h"

#include "core/data/database/present_ids.h"
#include "core/data/database/query_support.h"

using query_support::listArgument;

RemindersQuery::RemindersQuery(QList<qint64> objectIds, int objectType, DbExecutor executor,
                               QList<int> states)
    : BaseQuery(std::move(executor))
    , m_objectIds(std::move(objectIds))
    , m_objectType(objectType)
    , m_states(std::move(states))
{ }

QCoro::Task<QList<QVariantMap>> RemindersQuery::get()
{
    // The member list is replaced, so a later get() starts from the narrowed ids.
    m_objectIds = co_await PresentIds::narrow(
        executor, std::move(m_objectIds),
        { QStringLiteral("SELECT DISTINCT \"object_id\" FROM \"Reminder\" WHERE \"object_type\" = ?"),
          { m_objectType } });
    // Without ids no row could match, so the second SELECT is skipped.
    if (m_objectIds.isEmpty())
        co_return {};
    co_return co_await executor.rawQuery(SqlGenerator::instance().select(
        QStringLiteral("Reminder"), { QStringLiteral("\"Reminder\".*") },
        { .where = QStringLiteral("\"Reminder\".\"object_type\" = ? AND \"Reminder\".\"object_id\" IN ? AND "
                                  "\"Reminder\".\"state\" IN (?)"),
          .whereArgs = { m_objectType, query_support::valueSet(m_objectIds), listArgument(m_states) } }));
}

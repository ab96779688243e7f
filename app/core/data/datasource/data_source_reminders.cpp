/*
 * Reads the reminders of a set of objects and groups them by object id. A result kept from an
 * earlier call is returned at once; otherwise the rows are queried, turned into reminders and
 * handed to the kept read for later calls.
 */
#include "core/data/datasource/data_source_reminders.h"

#include "core/data/database/object_getter.h"
#include "core/data/database/query_support.h"
#include "core/data/database/reminder_queries.h"
#include "core/domain/model/qv_reminder.h"

using query_support::enumCodes;

QCoro::Task<QHash<qint64, QList<QVReminder>>>
DataSourceReminders::getRemindersByObjects(QList<qint64> objectIds, QVObjectType objectType,
                                           QList<QVObjectState> states)
{
    using Reminders = QHash<qint64, QList<QVReminder>>;
    const DbExecutor current = executor();
    const QList<int> stateCodes = enumCodes(states);
    // Type, states and ids all shape the result, so all are in the key, with `|` marking where the
    // states end. The key and the size are taken before the ids are moved into the query.
    const KeptTableRead<Reminders> kept = m_kept.read<Reminders>(
        current,
        QStringLiteral("reminders:%1:").arg(enumCode(objectType)) + KeptReads::keyOf(stateCodes) +
            QLatin1Char('|') + KeptReads::keyOf(objectIds),
        { QStringLiteral("Reminder") }, objectIds.size() <= KeptReads::kMaxIds);
    if (std::optional<Reminders> found = kept.find())
        co_return std::move(*found);
    RemindersQuery query(std::move(objectIds), enumCode(objectType), current, stateCodes);
    const QList<QVariantMap> rows = co_await query.get();
    Reminders reminders;
    // The object id is taken from the raw row, since it is the key of the grouping.
    for (const QVariantMap &row : rows)
        reminders[row.value(QStringLiteral("object_id")).toLongLong()].append(
            ObjectGetter<QVReminder>::toObject(row));
    co_return kept.keep(std::move(reminders));
}

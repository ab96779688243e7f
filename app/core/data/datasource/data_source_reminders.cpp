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
    RemindersQuery query(std::move(objectIds), enumCode(objectType), executor(), enumCodes(states));
    const QList<QVariantMap> rows = co_await query.get();
    QHash<qint64, QList<QVReminder>> reminders;
    for (const QVariantMap &row : rows)
        reminders[row.value(QStringLiteral("object_id")).toLongLong()].append(
            ObjectGetter<QVReminder>::toObject(row));
    co_return reminders;
}

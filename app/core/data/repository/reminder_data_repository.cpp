/*
 * Reads active reminders of objects from the data source, for many objects at once or for one,
 * which is the same query with a list of one id.
 */
#include "core/data/repository/reminder_data_repository.h"

#include "core/data/datasource/data_source.h"
#include "core/domain/model/qv_reminder.h"

ReminderDataRepository::ReminderDataRepository(std::shared_ptr<DataSource> dataSource)
    : m_dataSource(std::move(dataSource))
{ }

QCoro::Task<QHash<qint64, QList<QVReminder>>>
ReminderDataRepository::getRemindersByObjects(QList<qint64> objectIds, QVObjectType objectType)
{
    return m_dataSource->getRemindersByObjects(std::move(objectIds), objectType, { QVObjectState::active });
}

QCoro::Task<QList<QVReminder>> ReminderDataRepository::getRemindersByObject(qint64 objectId,
                                                                            QVObjectType objectType)
{
    // This copy lives in the coroutine, so the data source survives the suspension even if the
    // repository does not.
    const std::shared_ptr<DataSource> source = m_dataSource;
    const QHash<qint64, QList<QVReminder>> reminders =
        co_await source->getRemindersByObjects({ objectId }, objectType, { QVObjectState::active });
    // An object without an entry in the hash yields an empty list, not an error.
    co_return reminders.value(objectId);
}

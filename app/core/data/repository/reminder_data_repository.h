/*
 * Declares read access to the reminders of objects, which are identified by numeric id together
 * with their type.
 */
#pragma once

#include "core/domain/repository/reminder_repository.h"

#include <memory>

class DataSource;

// ReminderRepository over the data source.
class ReminderDataRepository final : public ReminderRepository
{
public:
    explicit ReminderDataRepository(std::shared_ptr<DataSource> dataSource);

    QCoro::Task<QHash<qint64, QList<QVReminder>>> getRemindersByObjects(QList<qint64> objectIds,
                                                                        QVObjectType objectType) override;
    // Gives an empty list when the object has no active reminders.
    QCoro::Task<QList<QVReminder>> getRemindersByObject(qint64 objectId, QVObjectType objectType) override;

private:
    std::shared_ptr<DataSource> m_dataSource;
};

#pragma once

#include "core/domain/model/qv_enums.h"

#include <QtCore/QHash>
#include <qcoro/qcorotask.h>

class QVReminder;

// The active reminders of tasks and projects (read only).
class ReminderRepository
{
public:
    virtual ~ReminderRepository() = default;

    // Object id -> its active reminders; ids without any are missing.
    virtual QCoro::Task<QHash<qint64, QList<QVReminder>>> getRemindersByObjects(QList<qint64> objectIds,
                                                                                QVObjectType objectType) = 0;
    virtual QCoro::Task<QList<QVReminder>> getRemindersByObject(qint64 objectId, QVObjectType objectType) = 0;
};

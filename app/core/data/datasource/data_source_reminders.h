#pragma once

#include "core/data/database/db_executor.h"
#include "core/data/database/kept_reads.h"
#include "core/domain/model/qv_enums.h"

#include <QtCore/QHash>
#include <qcoro/qcorotask.h>

class QVReminder;

// The data source's read of reminders (they are never written here).
class DataSourceReminders
{
public:
    virtual ~DataSourceReminders() = default;
    virtual DbExecutor executor() const = 0;

    // Object id -> its reminders in the states, in row order; ids without any are missing.
    QCoro::Task<QHash<qint64, QList<QVReminder>>>
    getRemindersByObjects(QList<qint64> objectIds, QVObjectType objectType, QList<QVObjectState> states);

private:
    KeptReads m_kept;
};

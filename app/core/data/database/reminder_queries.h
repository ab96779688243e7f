#pragma once

#include "core/data/database/base_query.h"

#include <QtCore/QVariantMap>
#include <qcoro/qcorotask.h>

// The reminders of several objects of one type (by internal id) in the given states, as rows of
// "Reminder" in the order the database gives them.
class RemindersQuery : public BaseQuery
{
public:
    RemindersQuery(QList<qint64> objectIds, int objectType, DbExecutor executor, QList<int> states = { 0 });

    QCoro::Task<QList<QVariantMap>> get();

private:
    QList<qint64> m_objectIds;
    int m_objectType;
    QList<int> m_states;
};

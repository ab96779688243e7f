#pragma once

#include "core/data/database/base_query.h"

#include <QtCore/QSet>
#include <qcoro/qcorotask.h>

// Which of the given tasks have at least one linked attachment (in any state).
class TasksWithResourcesQuery : public BaseQuery
{
public:
    TasksWithResourcesQuery(QList<qint64> taskIds, DbExecutor executor);

    QCoro::Task<QSet<qint64>> get();

private:
    QList<qint64> m_taskIds;
};

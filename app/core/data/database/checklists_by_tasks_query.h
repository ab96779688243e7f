#pragma once

#include "core/data/database/base_query.h"
#include "core/data/database/checklist_queries.h"

#include <QtCore/QVariantMap>
#include <qcoro/qcorotask.h>

// The checklist items of many tasks in one read: for each request (task id, occurrence day) the
// undated items of a one-off task, or those of that occurrence day. Rows of the object SELECT of
// checklist items.
class ChecklistsByTasksQuery : public BaseQuery
{
public:
    ChecklistsByTasksQuery(QList<ChecklistCountRequest> requests, QList<int> states, DbExecutor executor);

    QCoro::Task<QList<QVariantMap>> get();

private:
    QList<ChecklistCountRequest> m_requests;
    QList<int> m_states;
};

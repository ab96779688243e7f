#pragma once

#include "features/lists/priority_context/priority_context_dependencies.h"

#include <QtCore/QHash>
#include <QtCore/QMap>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

// The counters of the matrix cells: for each priority context the active tasks ("priority1_t"
// ...) and projects ("priority1_p" ...) with the default status linked to it; all eight keys,
// zeros included. A priority context the user deleted counts nothing.
class GetCountersInfoUseCase
{
public:
    explicit GetCountersInfoUseCase(PriorityContextDependencies dependencies);

    QCoro::Task<QMap<QString, qint64>> call();
    // The counters and the priority contexts that take objects, read together.
    struct Counters
    {
        QMap<QString, qint64> counts;
        QSet<QString> activeContexts;
    };
    QCoro::Task<Counters> read();
    // The priority contexts ("priority1" ... "priority4") that are there and not deleted.
    QCoro::Task<QSet<QString>> activePriorityContexts();

private:
    // Uuid -> internal id of the priority contexts that are there and not deleted.
    QCoro::Task<QHash<QString, qint64>> activePriorityContextIds();

    PriorityContextDependencies m_deps;
};

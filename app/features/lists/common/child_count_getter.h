#pragma once

#include <QtCore/QHash>
#include <QtCore/QList>
#include <qcoro/qcorotask.h>

class QVProject;

// Counts the open tasks of projects: a recurring series counts once while it has an open
// occurrence; done and cancelled tasks do not count.
class ChildCountGetter
{
public:
    // Project internal id -> open task count; projects without open tasks may be missing. With
    // `allowArchived`, archived tasks count too.
    static QCoro::Task<QHash<qint64, qint64>> getTaskCountMap(QList<QVProject> projects, bool allowArchived);
};

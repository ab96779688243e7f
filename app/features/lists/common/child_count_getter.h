#pragma once

#include <QtCore/QHash>
#include <QtCore/QList>
#include <qcoro/qcorotask.h>

#include <memory>

class EventRepository;
class QVProject;
class TaskRepository;

// Counts the open tasks of projects: a recurring series counts once while it has an open
// occurrence; done and cancelled tasks do not count.
class ChildCountGetter
{
public:
    // Project internal id -> open task count; projects without open tasks may be missing. With
    // `allowArchived`, archived tasks count too.
    static QCoro::Task<QHash<qint64, qint64>> getTaskCountMap(std::shared_ptr<TaskRepository> tasks,
                                                              std::shared_ptr<EventRepository> events,
                                                              QList<QVProject> projects, bool allowArchived);
};

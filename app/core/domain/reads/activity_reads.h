#pragma once

#include "core/domain/model/qv_project.h"
#include "core/domain/model/qv_task.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

// One line of the activity log: a completed project or task, or a completed or skipped
// occurrence of a recurring task, with the date it was done.
struct ActivityEntry
{
    QVObjectType kind = QVObjectType::task;
    QString uuid;
    QDateTime completionDate;
    bool isSkipped = false;
    bool operator==(const ActivityEntry &other) const = default;
};

// The activity log's reads; the shell provides them over the database.
class ActivityReads
{
public:
    virtual ~ActivityReads() = default;

    // Completed projects (any status), completed tasks and the completion and skip events of tasks
    // that are not deleted, done at or before `latest`, newest first, with a fixed order among
    // equal dates so that pages never repeat or skip an entry; `limit` from `offset`. Entries
    // without a completion date are left out.
    virtual QCoro::Task<QList<ActivityEntry>> getActivityPage(QDateTime latest, int offset, int limit) = 0;
    // The projects and the tasks (not deleted) of the uuids, in any order.
    virtual QCoro::Task<QList<QVProject>> getProjects(QStringList uuids) = 0;
    virtual QCoro::Task<QList<QVTask>> getTasks(QStringList uuids) = 0;
};

#pragma once

#include "core/domain/model/qv_context.h"
#include "core/domain/model/qv_folder.h"
#include "core/domain/model/qv_project.h"
#include "core/domain/model/qv_task.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

// One deleted object in the order of the trash.
struct TrashEntry
{
    QVObjectType kind = QVObjectType::task;
    QString uuid;
    bool operator==(const TrashEntry &other) const = default;
};

// The trash's reads; the shell provides them over the database.
class TrashBinReads
{
public:
    virtual ~TrashBinReads() = default;

    // The deleted folders, contexts, projects and tasks, newest change first, with a fixed order
    // among equal change dates so that pages never repeat or skip an object; `limit` from `offset`.
    virtual QCoro::Task<QList<TrashEntry>> getDeletedPage(int offset, int limit) = 0;
    // The deleted objects of the uuids, in any order.
    virtual QCoro::Task<QList<QVFolder>> getDeletedFolders(QStringList uuids) = 0;
    virtual QCoro::Task<QList<QVContext>> getDeletedContexts(QStringList uuids) = 0;
    virtual QCoro::Task<QList<QVProject>> getDeletedProjects(QStringList uuids) = 0;
    virtual QCoro::Task<QList<QVTask>> getDeletedTasks(QStringList uuids) = 0;
};

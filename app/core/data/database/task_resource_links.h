#pragma once

#include "core/data/database/db_executor.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <vector>

// The attachment links of many tasks at once: what a downloaded list of tasks needs to make each
// task's links match the list its record carries, in one read and one write.
class TaskResourceLinks
{
public:
    struct Link
    {
        qint64 resourceId = 0;
        QString resourceUuid;
    };

    explicit TaskResourceLinks(DbExecutor executor);

    // The linked attachments of each task (tasks without links are absent).
    QCoro::Task<QHash<qint64, QList<Link>>> linksOf(QList<qint64> taskIds);
    // Runs, in order, the removals and then the additions (an existing link is not added twice).
    QCoro::Task<> change(QList<std::pair<qint64, qint64>> removed, QList<std::pair<qint64, qint64>> added);

    // The statements of one removal and one addition of the link between an attachment and an
    // object of a kind (object-type code).
    static SqlStatement removal(qint64 resourceId, qint64 objectId, int objectType);
    static SqlStatement addition(qint64 resourceId, qint64 objectId, int objectType);

private:
    DbExecutor m_executor;
};

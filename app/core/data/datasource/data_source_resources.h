#pragma once

#include "core/data/database/db_executor.h"
#include "core/data/database/kept_reads.h"
#include "core/domain/model/qv_enums.h"

#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <optional>
#include <utility>

class QVResource;

// The data source's operations on attachments and their links to tasks, beside saving attachments
// (`saveObject`). Links always name the object type task.
class DataSourceResources
{
public:
    virtual ~DataSourceResources() = default;
    virtual DbExecutor executor() const = 0;

    // The attachments linked to the task (optionally of one type), in every state. `objectType` is
    // not used: links belong to tasks.
    QCoro::Task<QList<QVResource>> getResourcesByParent(qint64 objectId, QVObjectType objectType,
                                                        std::optional<QVResourceType> type = std::nullopt);
    // Links the attachment to the task; an existing link is not stored twice.
    QCoro::Task<> saveResourceRelation(qint64 objectId, QVObjectType objectType, qint64 resourceId);
    // Removes every link between the attachment and the object.
    QCoro::Task<> deleteResourceRelation(qint64 objectId, QVObjectType objectType, qint64 resourceId);
    // (object id, object type) of every link of the attachment.
    QCoro::Task<QList<std::pair<qint64, QVObjectType>>> getParentIdsByResource(qint64 resourceId);
    // The active attachments of a file folder / outside any file folder, of the types when given.
    QCoro::Task<QList<QVResource>>
    getResourcesByFileFolderUuid(QString fileFolderUuid,
                                 std::optional<QList<QVResourceType>> types = std::nullopt);
    QCoro::Task<QList<QVResource>> getRootResources(std::optional<QList<QVResourceType>> types);
    QCoro::Task<QList<QVResource>> getResourcesByTypes(QList<QVObjectState> states,
                                                       QList<QVResourceType> types);
    QCoro::Task<QList<QVResource>> getResourcesByType(QList<QVObjectState> states, QVResourceType type);
    // The sum of "fileSize" of the metadata of the attachments of the type in the states.
    QCoro::Task<qint64> getResourceSize(QList<QVObjectState> states, QVResourceType type);
    QCoro::Task<qint64> getResourceCount(QList<QVObjectState> states, QVResourceType type);
    // The same for several types in one read each: one value per type, in the order of `types`.
    // The sizes are decoded on the SQL thread from the metadata column alone.
    QCoro::Task<QList<qint64>> getResourceSizes(QList<QVObjectState> states, QList<QVResourceType> types);
    QCoro::Task<QList<qint64>> getResourceCounts(QList<QVObjectState> states, QList<QVResourceType> types);
    // The number of links of the task whose attachment is in the states.
    QCoro::Task<qint64> getResourceCountByParent(qint64 objectId, QVObjectType objectType,
                                                 QList<QVObjectState> states);
    // The tasks among `taskIds` linked to an attachment.
    QCoro::Task<QSet<qint64>> getTaskIdsWithResources(QList<qint64> taskIds);

private:
    KeptReads m_kept;
};

#pragma once

#include "core/domain/model/qv_enums.h"

#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <optional>
#include <utility>

class QVResource;

// The stored attachments and their links to tasks. Links always belong to tasks, whatever object
// type is passed. Saving stores the attachment as it is (the caller stamps it first); the caller
// that links or unlinks marks the task as changed. Nothing here announces a change.
class ResourceRepository
{
public:
    virtual ~ResourceRepository() = default;

    // The attachments linked to the task (optionally of one type), in every state.
    virtual QCoro::Task<QList<QVResource>>
    getResourcesByParent(qint64 objectId, QVObjectType objectType,
                         std::optional<QVResourceType> type = std::nullopt) = 0;
    // An existing link is not stored twice.
    virtual QCoro::Task<> saveResourceRelation(qint64 objectId, QVObjectType objectType,
                                               qint64 resourceId) = 0;
    virtual QCoro::Task<> deleteResourceRelation(qint64 objectId, QVObjectType objectType,
                                                 qint64 resourceId) = 0;
    // (object id, object type) of every link of the attachment.
    virtual QCoro::Task<QList<std::pair<qint64, QVObjectType>>> getParentIdsByResource(qint64 resourceId) = 0;
    virtual QCoro::Task<std::optional<QVResource>> getResource(QString uuid) = 0;
    // Active attachments of a file folder / outside any, of the types when given.
    virtual QCoro::Task<QList<QVResource>>
    getResourcesByFileFolderUuid(QString fileFolderUuid,
                                 std::optional<QList<QVResourceType>> types = std::nullopt) = 0;
    virtual QCoro::Task<QList<QVResource>> getRootResources(std::optional<QList<QVResourceType>> types) = 0;
    // Active attachments of the types / of one type.
    virtual QCoro::Task<QList<QVResource>> getResourcesByTypes(QList<QVResourceType> types) = 0;
    virtual QCoro::Task<QList<QVResource>> getResourcesByType(QVResourceType type) = 0;
    // Total size in bytes, and number, of the attachments of a type in the states.
    virtual QCoro::Task<qint64> getResourceSize(QList<QVObjectState> states, QVResourceType type) = 0;
    virtual QCoro::Task<qint64> getResourceCount(QList<QVObjectState> states, QVResourceType type) = 0;
    // The same for several types, one read each: one value per type, in the order of `types`.
    virtual QCoro::Task<QList<qint64>> getResourceSizes(QList<QVObjectState> states,
                                                        QList<QVResourceType> types) = 0;
    virtual QCoro::Task<QList<qint64>> getResourceCounts(QList<QVObjectState> states,
                                                         QList<QVResourceType> types) = 0;
    // The number of the task's links whose attachment is in the states.
    virtual QCoro::Task<qint64> getResourceCountByParent(qint64 objectId, QVObjectType objectType,
                                                         QList<QVObjectState> states) = 0;
    virtual QCoro::Task<qint64> saveResource(QVResource resource) = 0;
    // Which of the tasks have at least one linked attachment (in any state), in one read.
    virtual QCoro::Task<QSet<qint64>> getTaskIdsWithResources(QList<qint64> taskIds) = 0;
};

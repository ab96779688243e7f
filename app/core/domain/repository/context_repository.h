#pragma once

#include "core/domain/model/qv_enums.h"
#include "core/domain/repository/data_repository.h"

#include <QtCore/QHash>

class QVContext;

// The stored contexts. A save marks the context unsynchronised with the server-corrected now as its
// change date; the caller records its changed fields first and announces the change afterwards.
// The object handed in is copied: read the context back for the stored stamp.
class ContextRepository : public DataRepository<QVContext>
{
public:
    // Saves the context in one transaction. A deleted context deletes its active sub-contexts and
    // is unlinked from the active and completed projects and tasks that carry it.
    virtual QCoro::Task<qint64> saveContext(QVContext context) = 0;

    virtual QCoro::Task<std::optional<QVContext>> getContext(QString uuid) = 0;
    virtual QCoro::Task<QList<QVContext>>
    getContextsByUuids(QStringList uuids, QList<QVObjectState> states = { QVObjectState::active }) = 0;
    virtual QCoro::Task<QList<QVContext>> getAllContexts(QList<QVObjectState> states = {
                                                             QVObjectState::active }) = 0;
    // The same objects, shared, holding only what a tree shows and orders by (see TreeObjectsQuery): for
    // showing, never for saving.
    virtual QCoro::Task<QList<std::shared_ptr<const QVContext>>>
    getTreeContexts(QList<QVObjectState> states = { QVObjectState::active }) = 0;
    // Active top-level contexts.
    virtual QCoro::Task<QList<QVContext>> getRootContexts() = 0;
    virtual QCoro::Task<QList<QVContext>> getFavoriteContexts() = 0;
    virtual QCoro::Task<QList<QVContext>> getFavoriteObjects() = 0;
    virtual QCoro::Task<QList<QVContext>>
    getContextsByParent(QString contextUuid, QList<QVObjectState> states = { QVObjectState::active }) = 0;
    // Context uuid -> the titles along its path.
    virtual QCoro::Task<QHash<QString, QStringList>>
    getParentTitleBreadcrumbList(QStringList contextUuids) = 0;

    // --- counts ---
    virtual QCoro::Task<qint64> getContextCount(QList<QVObjectState> states = { QVObjectState::active },
                                                QStringList uuidsToIgnore = {}) = 0;
    // Active contexts anywhere below the context.
    virtual QCoro::Task<qint64> getChildCount(QString contextUuid) = 0;
    // Context internal id -> count of the contexts below it.
    virtual QCoro::Task<QHash<qint64, qint64>> getChildCountByParents(QList<qint64> contextIds) = 0;
};

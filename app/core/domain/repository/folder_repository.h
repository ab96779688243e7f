#pragma once

#include "core/domain/model/qv_enums.h"
#include "core/domain/repository/data_repository.h"

#include <QtCore/QHash>

class QVFolder;

// The stored folders of projects. A save marks the folder unsynchronised with the server-corrected
// now as its change date; the caller records its changed fields first and announces the change
// afterwards. The object handed in is copied: read the folder back for the stored stamp.
class FolderRepository : public DataRepository<QVFolder>
{
public:
    // Saves the folder in one transaction. A deleted folder deletes its active and completed
    // sub-folders and projects, recursively; archived ones stay unless `parentArchived` (by
    // default whether the folder itself is archived).
    virtual QCoro::Task<qint64> saveFolder(QVFolder folder,
                                           std::optional<bool> parentArchived = std::nullopt) = 0;
    // Stores the status, favourite mark, change date and changed fields of many folders in
    // one write and marks them unsynchronised; the caller sets the change date. None of the rules
    // of saveFolder apply: for changes that leave them nothing to do.
    virtual QCoro::Task<> saveStatusChanges(QList<QVFolder> folders) = 0;

    virtual QCoro::Task<std::optional<QVFolder>> getFolder(QString uuid) = 0;
    // Active folders of the uuids.
    virtual QCoro::Task<QList<QVFolder>> getFoldersByUuids(QStringList uuids) = 0;
    // Without statuses, any status.
    virtual QCoro::Task<QList<QVFolder>>
    getAllFolders(QList<QVObjectState> states = { QVObjectState::active },
                  std::optional<QList<QVObjectStatus>> statuses = std::nullopt) = 0;
    // The same objects, shared, holding only what a tree shows and orders by (see TreeObjectsQuery): for
    // showing, never for saving.
    virtual QCoro::Task<QList<std::shared_ptr<const QVFolder>>>
    getTreeFolders(QList<QVObjectState> states = { QVObjectState::active },
                   std::optional<QList<QVObjectStatus>> statuses = std::nullopt) = 0;
    // Active top-level folders.
    virtual QCoro::Task<QList<QVFolder>> getRootFolders() = 0;
    virtual QCoro::Task<QList<QVFolder>> getFavoriteFolders() = 0;
    virtual QCoro::Task<QList<QVFolder>> getFavoriteObjects() = 0;
    virtual QCoro::Task<QList<QVFolder>> getFoldersByParent(
        QString folderUuid, QList<QVObjectState> states = { QVObjectState::active, QVObjectState::completed },
        QList<QVObjectStatus> statuses = { QVObjectStatus::defaultStatus, QVObjectStatus::cancelled }) = 0;

    // --- counts ---
    // Active folders anywhere below the folder.
    virtual QCoro::Task<qint64> getChildCount(QString folderUuid) = 0;
    // Folder internal id -> count of the folders below it.
    virtual QCoro::Task<QHash<qint64, qint64>> getChildCountByParents(QList<qint64> folderIds,
                                                                      QList<QVObjectStatus> statuses) = 0;
};

#pragma once

#include "core/domain/model/qv_enums.h"
#include "core/domain/repository/data_repository.h"

class QVFileFolder;

// The stored folders of attachments. A save marks the folder unsynchronised with the
// server-corrected now as its change date; there is no cascade (the caller removes the contents).
// The object handed in is copied: read the folder back for the stored stamp.
class FileFolderRepository : public DataRepository<QVFileFolder>
{
public:
    virtual QCoro::Task<qint64> saveFolder(QVFileFolder folder) = 0;

    virtual QCoro::Task<std::optional<QVFileFolder>> getFolder(QString uuid) = 0;
    // Active folders of the uuids.
    virtual QCoro::Task<QList<QVFileFolder>> getFoldersByUuids(QStringList uuids) = 0;
    // Active folders, of the type when given, in stored order.
    virtual QCoro::Task<QList<QVFileFolder>>
    getAllFolders(std::optional<QVFileFolderType> type = std::nullopt) = 0;
    // The active folders, shared, holding only what a tree shows and orders by (see TreeObjectsQuery): for
    // showing, never for saving.
    virtual QCoro::Task<QList<std::shared_ptr<const QVFileFolder>>> getTreeFolders() = 0;
    // Active top-level folders of the type, oldest first.
    virtual QCoro::Task<QList<QVFileFolder>> getRootFolders(QVFileFolderType type) = 0;
    // Active sub-folders, oldest first.
    virtual QCoro::Task<QList<QVFileFolder>> getFoldersByParent(QString folderUuid) = 0;
};

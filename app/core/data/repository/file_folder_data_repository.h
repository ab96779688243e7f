/*
 * Declares file folder storage over a shared data source, with the clock for its saves coming from
 * the mixin. Two private static coroutines do the shared work: one stamps and writes a folder, the
 * other filters and sorts lists after they are read.
 */
#pragma once

#include "core/data/repository/now_corrector_mixin.h"
#include "core/domain/repository/file_folder_repository.h"

#include <memory>

class DataSource;

// FileFolderRepository over the data source.
class FileFolderDataRepository final : public FileFolderRepository, public NowCorrectorMixin
{
public:
    explicit FileFolderDataRepository(std::shared_ptr<DataSource> dataSource);
    // Over a transaction's handle, with the clock read through that handle.
    FileFolderDataRepository(std::shared_ptr<DataSource> dataSource, ServerClock clock);

    // Writes this one folder only, even when its state is deleted; the contents are for the caller
    // to remove beforehand or afterwards.
    QCoro::Task<qint64> saveFolder(QVFileFolder folder) override;

    QCoro::Task<std::optional<QVFileFolder>> getFolder(QString uuid) override;
    QCoro::Task<QList<QVFileFolder>> getFoldersByUuids(QStringList uuids) override;
    // An empty type returns the active folders of all types.
    QCoro::Task<QList<QVFileFolder>> getAllFolders(std::optional<QVFileFolderType> type) override;
    QCoro::Task<QList<std::shared_ptr<const QVFileFolder>>> getTreeFolders() override;
    QCoro::Task<QList<QVFileFolder>> getRootFolders(QVFileFolderType type) override;
    QCoro::Task<QList<QVFileFolder>> getFoldersByParent(QString folderUuid) override;

    QCoro::Task<qint64> saveObject(const QVBaseObject &object) override;
    QCoro::Task<std::optional<QVFileFolder>> getObject(QString uuid) override;
    QCoro::Task<std::optional<QVFileFolder>> getObjectById(qint64 internalId) override;
    QCoro::Task<QList<QVFileFolder>> getObjectsByUuids(QStringList uuids) override;
    QCoro::Task<QStringList> getParentUuidBreadcrumb(QString uuid) override;

private:
    // Static so that it cannot touch the repository after a suspension; everything it uses sits in
    // its own parameters.
    static QCoro::Task<qint64> save(std::shared_ptr<DataSource> source, ServerClock clock,
                                    QVFileFolder folder);
    // The task is passed by value, which makes this coroutine the owner of the pending read.
    static QCoro::Task<QList<QVFileFolder>> filtered(QCoro::Task<QList<QVFileFolder>> read,
                                                     std::optional<QVFileFolderType> type, bool oldestFirst);

    std::shared_ptr<DataSource> m_dataSource;
};

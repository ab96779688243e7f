/*
 * Declares folder storage whose methods hand back QCoro tasks, so a caller has to await them to
 * get a result or an error. The two constructors differ in where the clock comes from: one is
 * given only the data source, the other also takes a clock, so that nested repositories can share
 * it. The private static save receives the data source and the clock as arguments and has no
 * repository to lean on.
 */
#pragma once

#include "core/data/repository/now_corrector_mixin.h"
#include "core/domain/repository/folder_repository.h"

#include <memory>

class DataSource;

// FolderRepository over the data source. Work that continues after a suspension holds its own
// references to the data source and the sync configuration, never to the repository.
class FolderDataRepository final : public FolderRepository, public NowCorrectorMixin
{
public:
    // Explicit, so a bare pointer to a data source never turns into a repository by implicit
    // conversion.
    explicit FolderDataRepository(std::shared_ptr<DataSource> dataSource);
    // Over a transaction's handle, with the configuration of the repository that cascades.
    FolderDataRepository(std::shared_ptr<DataSource> dataSource, ServerClock clock);

    // An empty parentArchived is a third case beside true and false: the caller states nothing
    // about the parent.
    QCoro::Task<qint64> saveFolder(QVFolder folder, std::optional<bool> parentArchived) override;
    QCoro::Task<> saveStatusChanges(QList<QVFolder> folders) override;

    QCoro::Task<std::optional<QVFolder>> getFolder(QString uuid) override;
    QCoro::Task<QList<QVFolder>> getFoldersByUuids(QStringList uuids) override;
    QCoro::Task<QList<QVFolder>> getAllFolders(QList<QVObjectState> states,
                                               std::optional<QList<QVObjectStatus>> statuses) override;
    QCoro::Task<QList<std::shared_ptr<const QVFolder>>>
    getTreeFolders(QList<QVObjectState> states, std::optional<QList<QVObjectStatus>> statuses) override;
    QCoro::Task<QList<QVFolder>> getRootFolders() override;
    QCoro::Task<QList<QVFolder>> getFavoriteFolders() override;
    QCoro::Task<QList<QVFolder>> getFavoriteObjects() override;
    QCoro::Task<QList<QVFolder>> getFoldersByParent(QString folderUuid, QList<QVObjectState> states,
                                                    QList<QVObjectStatus> statuses) override;

    QCoro::Task<qint64> getChildCount(QString folderUuid) override;
    QCoro::Task<QHash<qint64, qint64>> getChildCountByParents(QList<qint64> folderIds,
                                                              QList<QVObjectStatus> statuses) override;

    // The object comes by reference, so this signature alone does not keep it alive for the
    // returned task.
    QCoro::Task<qint64> saveObject(const QVBaseObject &object) override;
    QCoro::Task<std::optional<QVFolder>> getObject(QString uuid) override;
    QCoro::Task<std::optional<QVFolder>> getObjectById(qint64 internalId) override;
    QCoro::Task<QList<QVFolder>> getObjectsByUuids(QStringList uuids) override;
    QCoro::Task<QStringList> getParentUuidBreadcrumb(QString uuid) override;

private:
    static QCoro::Task<qint64> save(std::shared_ptr<DataSource> source, ServerClock clock, QVFolder folder,
                                    std::optional<bool> parentArchived);

    // Shared ownership keeps the data source alive at least as long as the repository.
    std::shared_ptr<DataSource> m_dataSource;
};

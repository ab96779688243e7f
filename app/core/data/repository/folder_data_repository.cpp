/*
 * Stores folders and carries the deletion of one down through its sub-folders and projects. A save
 * opens a data-source transaction, stamps and writes the folder, and for a deleted one saves each
 * child as deleted through repositories built over the same handle. One decision, whether archived
 * children go too, is made where the deletion starts and is handed down as parentArchived. Status
 * changes to many folders take a separate path that skips this cascade.
 */
#include "core/data/repository/folder_data_repository.h"

#include "core/data/database/database_errors.h"
#include "core/data/datasource/data_source.h"
#include "core/data/repository/cascade_sync_fields.h"
#include "core/data/repository/failed_task.h"
#include "core/data/repository/project_data_repository.h"
#include "core/data/repository/status_rows.h"
#include "core/domain/model/qv_folder.h"
#include "core/domain/model/qv_project.h"

// The reads only forward and return the data source's task (see TaskDataRepository).

namespace {

// Serves as the state filter for both sub-folders and projects in the cascade.
const QList<QVObjectState> activeAndCompletedFolders = { QVObjectState::active, QVObjectState::completed };
// The cascade has to ask for archived children as well, because whether they are deleted is
// decided in its loops and not by the query.
const QList<QVObjectStatus> everyStatus = { QVObjectStatus::defaultStatus, QVObjectStatus::archived,
                                            QVObjectStatus::cancelled };

} // namespace

FolderDataRepository::FolderDataRepository(std::shared_ptr<DataSource> dataSource)
    : m_dataSource(std::move(dataSource))
{
    initNowCorrector(m_dataSource->serverClock());
}

FolderDataRepository::FolderDataRepository(std::shared_ptr<DataSource> dataSource, ServerClock clock)
    : m_dataSource(std::move(dataSource))
{
    // Keeps the clock of the save that began the cascade.
    m_clock = std::move(clock);
}

// Leave parentArchived empty for a save that starts on its own; a value means that a parent's
// deletion has already decided about archived children. It has no effect unless the folder's state
// is deleted.
QCoro::Task<qint64> FolderDataRepository::saveFolder(QVFolder folder, std::optional<bool> parentArchived)
{
    // The lambda holds copies and no pointer to the repository, which may be gone before the
    // transaction ends.
    return m_dataSource->transaction<qint64>(
        [clock = m_clock, folder = std::move(folder), parentArchived](std::shared_ptr<DataSource> handle) {
            return save(std::move(handle), clock, folder, parentArchived);
        });
}

QCoro::Task<qint64> FolderDataRepository::save(std::shared_ptr<DataSource> source, ServerClock clock,
                                               QVFolder folder, std::optional<bool> parentArchived)
{
    folder.isSynced = false;
    // Awaited before the write so that the stored row carries the new date.
    folder.changedDate = co_await clock.now();
    const qint64 id = co_await source->saveObject(folder);
    // Only a deletion goes on to the children; any other save ends with the folder's own row.
    if (folder.state != QVObjectState::deleted)
        co_return id;

    // The archived line decided where the deletion started holds for the whole sub-tree: archived
    // children (and all inside them) stay unless the deleted folder itself was archived.
    const bool archivedLine = parentArchived.value_or(folder.objectStatus == QVObjectStatus::archived);
    // The fields that a deleted child changes. The loops set only the state; for sub-folders the
    // date is stamped by their own save().
    const QStringList deleted = { field_names::uuid, field_names::changedDate, field_names::state };
    // Built over the handle, not the plain data source, so that the children are read and written
    // inside this transaction.
    FolderDataRepository folders(source, clock);
    const QList<QVFolder> subFolders =
        co_await folders.getFoldersByParent(folder.uuid, activeAndCompletedFolders, everyStatus);
    for (QVFolder subFolder : subFolders) {
        // Deleting an active folder gives archivedLine false: an active child is deleted, while an
        // archived one is skipped and nothing below it is visited. If the deleted folder is itself
        // archived, archivedLine is true and both children go.
        if (subFolder.objectStatus == QVObjectStatus::archived && !archivedLine)
            continue;
        subFolder.state = QVObjectState::deleted;
        cascade_sync_fields::add(subFolder, deleted);
        // Passing archivedLine on matters once an archived folder is deleted. Its active child
        // gets true, so an archived grandchild is deleted as well; without the value, the child
        // would decide by its own status, arrive at false and keep that grandchild.
        co_await folders.saveFolder(subFolder, archivedLine);
    }
    ProjectDataRepository projects(source, clock);
    const QList<QVProject> children =
        co_await projects.getProjectsByParent(folder.uuid, activeAndCompletedFolders, everyStatus);
    for (QVProject project : children) {
        // The same rule as for sub-folders, so an archived project survives the deletion of a
        // folder that was not archived.
        if (project.objectStatus == QVObjectStatus::archived && !archivedLine)
            continue;
        project.state = QVObjectState::deleted;
        cascade_sync_fields::add(project, deleted);
        // The project gets the decision too, so that it does not have to be made again from the
        // project's own status.
        co_await projects.saveProject(project, archivedLine);
    }
    // Returns the id of the folder given to this call; those of the children are dropped.
    co_return id;
}

QCoro::Task<std::optional<QVFolder>> FolderDataRepository::getFolder(QString uuid)
{
    return m_dataSource->getObject<QVFolder>(std::move(uuid));
}

QCoro::Task<QList<QVFolder>> FolderDataRepository::getFoldersByUuids(QStringList uuids)
{
    // Folders in any state but active are left out, whereas getFolder asks for a single uuid
    // without naming a state.
    return m_dataSource->getObjectsByUuids<QVFolder>(std::move(uuids), { QVObjectState::active });
}

QCoro::Task<QList<QVFolder>>
FolderDataRepository::getAllFolders(QList<QVObjectState> states,
                                    std::optional<QList<QVObjectStatus>> statuses)
{
    // An empty optional is passed on as it is, which is distinct from passing a list with no
    // statuses.
    return m_dataSource->getAllObjects<QVFolder>(std::move(states), std::move(statuses));
}

QCoro::Task<QList<std::shared_ptr<const QVFolder>>>
FolderDataRepository::getTreeFolders(QList<QVObjectState> states,
                                     std::optional<QList<QVObjectStatus>> statuses)
{
    return m_dataSource->getTreeFolders(std::move(states), std::move(statuses));
}

QCoro::Task<QList<QVFolder>> FolderDataRepository::getRootFolders()
{
    return m_dataSource->getRootObjects<QVFolder>({ QVObjectState::active });
}

QCoro::Task<QList<QVFolder>> FolderDataRepository::getFavoriteFolders()
{
    return m_dataSource->getFavoriteObjects<QVFolder>();
}

QCoro::Task<QList<QVFolder>> FolderDataRepository::getFavoriteObjects()
{
    return getFavoriteFolders();
}

QCoro::Task<QList<QVFolder>> FolderDataRepository::getFoldersByParent(QString folderUuid,
                                                                      QList<QVObjectState> states,
                                                                      QList<QVObjectStatus> statuses)
{
    return m_dataSource->getObjectsByParent<QVFolder>(std::move(folderUuid), std::move(states),
                                                      std::move(statuses));
}

QCoro::Task<qint64> FolderDataRepository::getChildCount(QString folderUuid)
{
    return m_dataSource->getChildCount(QVObjectType::folder, std::move(folderUuid), true,
                                       { QVObjectState::active });
}

QCoro::Task<QHash<qint64, qint64>>
FolderDataRepository::getChildCountByParents(QList<qint64> folderIds, QList<QVObjectStatus> statuses)
{
    // Here the caller chooses the statuses, while getChildCount names none; both ask for active
    // children only.
    return m_dataSource->getChildCountMap(QVObjectType::folder, std::move(folderIds), true,
                                          { QVObjectState::active }, std::move(statuses));
}

QCoro::Task<qint64> FolderDataRepository::saveObject(const QVBaseObject &object)
{
    // Counts as the start of a deletion, so the folder's own status decides about its archived
    // children. The folder is copied before the task is returned.
    if (const auto *folder = dynamic_cast<const QVFolder *>(&object))
        return saveFolder(*folder, std::nullopt);
    // An object of another type fails when the task is awaited, and nothing is written.
    return failedTask<qint64>(std::make_exception_ptr(UnimplementedError(
        QStringLiteral("Folder storage cannot save %1").arg(enumText(object.objectType())))));
}

QCoro::Task<std::optional<QVFolder>> FolderDataRepository::getObject(QString uuid)
{
    return getFolder(std::move(uuid));
}

QCoro::Task<std::optional<QVFolder>> FolderDataRepository::getObjectById(qint64 internalId)
{
    return m_dataSource->getObjectById<QVFolder>(internalId);
}

QCoro::Task<QList<QVFolder>> FolderDataRepository::getObjectsByUuids(QStringList uuids)
{
    return getFoldersByUuids(std::move(uuids));
}

QCoro::Task<QStringList> FolderDataRepository::getParentUuidBreadcrumb(QString uuid)
{
    return m_dataSource->getParentBreadcrumb(std::move(uuid), QVObjectType::folder, QStringLiteral("uuid"));
}

QCoro::Task<> FolderDataRepository::saveStatusChanges(QList<QVFolder> folders)
{
    // Goes straight to the status rows and not through save(), so neither its stamping nor its
    // cascade runs for these folders.
    return status_rows::save(m_dataSource, QVObjectType::folder, std::move(folders), false);
}

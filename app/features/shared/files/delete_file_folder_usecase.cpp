/*
 * Marks a file folder tree as deleted in the database, then removes the stored files that belonged
 * to it. The recursion runs inside one transaction and only collects file names; exec() hands them
 * to the storage once the transaction has returned. The name list is shared between both stages
 * through a shared pointer.
 */
#include "features/shared/files/delete_file_folder_usecase.h"

#include "core/domain/model/qv_file_folder.h"
#include "core/domain/model/qv_resource.h"
#include "core/domain/repository/file_folder_repository.h"
#include "core/domain/repository/resource_repository.h"
#include "core/domain/repository/transaction_runner.h"
#include "features/shared/files/delete_resources_in.h"
#include "features/shared/files/stored_file_removal.h"

#include <QtCore/QSet>

namespace {

// Deletes the folder's tree inside `tx`; the stored names of its deleted attachments are added to
// `storedNames`. `visited` stops a parent cycle from recursing for ever.
QCoro::Task<> deleteTree(Repositories &tx, QString uuid, std::shared_ptr<QStringList> storedNames,
                         std::shared_ptr<QSet<QString>> visited)
{
    if (visited->contains(uuid))
        co_return;
    visited->insert(uuid);
    std::optional<QVFileFolder> folder = co_await tx.fileFolders().getFolder(uuid);
    // An unknown folder ends this branch before its children or attachments are looked up.
    if (!folder)
        co_return;
    const QList<QVFileFolder> children = co_await tx.fileFolders().getFoldersByParent(uuid);
    for (const QVFileFolder &child : children)
        co_await deleteTree(tx, child.uuid, storedNames, visited);
    const QList<QVResource> resources = co_await tx.resources().getResourcesByFileFolderUuid(uuid);
    for (const QVResource &resource : resources) {
        co_await DeleteResourcesIn::deleteResource(tx, resource);
        // Only the name is noted here: a removed file could not be brought back if the transaction
        // failed later.
        if (const std::optional<QString> name = StoredFileRemoval::storedNameOf(resource))
            storedNames->append(*name);
    }
    folder->state = QVObjectState::deleted;
    co_await tx.fileFolders().saveFolder(*folder);
}

} // namespace

DeleteFileFolderUsecase::DeleteFileFolderUsecase(FilesDependencies services, QString fileFolderUuid_)
    : fileFolderUuid(std::move(fileFolderUuid_))
    , m_services(std::move(services))
{ }

QCoro::Task<> DeleteFileFolderUsecase::exec()
{
    // Local copies live in the coroutine frame, so nothing after the first suspension reads this
    // object's members.
    const FilesDependencies services = m_services;
    const QString uuid = fileFolderUuid;
    auto storedNames = std::make_shared<QStringList>();
    co_await services.transactions->transaction([uuid, storedNames](Repositories &tx) {
        return deleteTree(tx, uuid, storedNames, std::make_shared<QSet<QString>>());
    });
    // An exception leaving the transaction skips this line, and the stored files stay in place.
    co_await StoredFileRemoval::remove(services.storage, *storedNames);
}

/*
 * Deletes a single attachment: the database change goes first, in a transaction, and the stored
 * file follows. The resource is copied before the first wait, so both steps work on the same data
 * even if `rfContainer` changes meanwhile.
 */
#include "features/shared/files/delete_resource_usecase.h"

#include "core/domain/repository/transaction_runner.h"
#include "features/shared/files/delete_resources_in.h"
#include "features/shared/files/stored_file_removal.h"

DeleteResourceUsecase::DeleteResourceUsecase(FilesDependencies services)
    : m_services(std::move(services))
{ }

QCoro::Task<> DeleteResourceUsecase::exec()
{
    if (!rfContainer.resource)
        co_return;
    const FilesDependencies services = m_services;
    const QVResource resource = *rfContainer.resource;
    co_await services.transactions->transaction(
        [resource](Repositories &tx) { return DeleteResourcesIn::deleteResource(tx, resource); });
    QStringList names;
    // An attachment without a stored name leaves the list empty.
    if (const std::optional<QString> name = StoredFileRemoval::storedNameOf(resource))
        names.append(*name);
    co_await StoredFileRemoval::remove(services.storage, names);
}

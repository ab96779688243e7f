/*
 * Takes an attachment out of use within a transaction that the caller has opened: its links to
 * owners go first, then the record itself is saved as deleted.
 */
#include "features/shared/files/delete_resources_in.h"

#include "core/domain/model/qv_resource.h"
#include "core/domain/repository/repositories.h"
#include "core/domain/repository/resource_repository.h"
#include "core/domain/util/resource_helper.h"

QCoro::Task<> DeleteResourcesIn::deleteResource(Repositories &tx, QVResource resource)
{
    // Owners are looked up by the internal id, so a resource without one cannot be processed; the
    // exception leaves the caller's transaction callback.
    if (!resource.internalId)
        throw UnstoredObjectException(QStringLiteral("The attachment is not stored"));
    const qint64 resourceId = *resource.internalId;
    const auto owners = co_await tx.resources().getParentIdsByResource(resourceId);
    for (const auto &[ownerId, ownerType] : owners)
        co_await ResourceHelper::detachResourceIn(tx, resourceId, ownerType, std::nullopt, ownerId);
    const QDateTime now = co_await tx.clock().now();
    co_await tx.resources().saveResource(
        resource.copyWith({ .changedDate = now, .isSynced = false, .state = QVObjectState::deleted }));
}

/*
 * Looks the transfer source up in the service locator, giving null instead of resolving an
 * unregistered type.
 */
#include "core/presentation/widgets/cloud_transfer_source.h"

#include "core/common/service_locator.h"

CloudTransferSource *CloudTransferSource::current()
{
    ServiceLocator &locator = ServiceLocator::instance();
    if (!locator.isRegistered<CloudTransferSource>())
        return nullptr;
    return locator.get<CloudTransferSource>().get();
}

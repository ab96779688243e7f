#include "core/presentation/widgets/lists/pull_to_refresh_source.h"

#include "core/common/service_locator.h"

PullToRefreshSource::PullToRefreshSource(QObject *parent)
    : QObject(parent)
{ }

PullToRefreshSource::~PullToRefreshSource() = default;

PullToRefreshSource *PullToRefreshSource::current()
{
    ServiceLocator &locator = ServiceLocator::instance();
    if (!locator.isRegistered<PullToRefreshSource>())
        return nullptr;
    return locator.get<PullToRefreshSource>().get();
}

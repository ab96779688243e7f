/*
 * Looks the presenter up in the service locator and gives null when none is registered, so callers
 * must check.
 */
#include "core/presentation/widgets/route_menu_presenter.h"

#include "core/common/service_locator.h"

RouteMenuPresenter *RouteMenuPresenter::current()
{
    ServiceLocator &locator = ServiceLocator::instance();
    if (!locator.isRegistered<RouteMenuPresenter>())
        return nullptr;
    return locator.get<RouteMenuPresenter>().get();
}

/*
 * Opens the attachment viewer as a modal sheet, with services taken from one process-wide provider
 * function that has to be set first. A builder makes the bloc and then the view on it, and a
 * detached coroutine shows the sheet.
 */
#include "features/resources/resource_view_screen.h"

#include "core/common/qv_exception.h"
#include "core/presentation/app/app_error_zone.h"
#include "core/presentation/widgets/platform_modal_bottom_sheet.h"
#include "features/resources/d_resource_view.h"
#include "features/resources/resource_view_bloc.h"

namespace {

// A function-local static exists from its first use, whatever the order of static initialisation,
// and the setter and getter share it through the reference.
std::function<ResourceViewDependencies()> &servicesProvider()
{
    static std::function<ResourceViewDependencies()> provider;
    return provider;
}

} // namespace

void setResourceViewServices(std::function<ResourceViewDependencies()> services)
{
    servicesProvider() = std::move(services);
}

ResourceViewDependencies resourceViewServices()
{
    if (!servicesProvider())
        throw QVException(
            QStringLiteral("The attachment viewer was opened before the program gave it its services"));
    return servicesProvider()();
}

void showResourceViewDialog(QWidget *context, ResourceFileContainer rfContainer,
                            std::optional<QList<ResourceFileContainer>> attachedResources,
                            std::optional<ResourceListType> listType,
                            std::optional<QVResourceType> resourceType)
{
    // Fetched before the coroutine starts, so a missing provider throws straight to the caller.
    const ResourceViewDependencies services = resourceViewServices();
    ModalSheetOptions options;
    options.showOnTopOfPreviousDialog = true;
    options.dismissByClickOutside = true;
    options.desktopDialogHeight = 720;
    auto builder = [services, rfContainer, attachedResources, listType,
                    resourceType](QWidget *) -> QWidget * {
        auto *bloc =
            new ResourceViewBloc(services.files, attachedResources, rfContainer, listType, resourceType);
        auto *view = new DResourceView(bloc, services);
        bloc->add(ResourceViewRequestDataEvent {});
        view->setFocus();
        return view;
    };
    // The lambda takes parameters instead of captures: parameters are copied into the coroutine
    // frame, while captures would die with the temporary lambda at the first suspension.
    AppErrorZone::runDetached([](QWidget *context, std::function<QWidget *(QWidget *)> builder,
                                 ModalSheetOptions options) -> QCoro::Task<> {
        co_await showPlatformModalBottomSheet(context, builder, options);
    }(context, builder, options));
}

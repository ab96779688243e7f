/*
 * Gives list and grid pages their copy and paste controls, driven by the program's clipboard, the
 * app-wide paste flag and the current location. `install` stores factories in the feature context;
 * each is called later with a page and reads the state afresh whenever it is needed. State changes
 * in the app and navigation blocs trigger a refresh. The factories share ownership of the
 * application and the clipboard, so both live as long as the callbacks do.
 */
#include "internal/clipboard_wiring.h"

#include "core/presentation/app_bloc/app_bloc.h"
#include "core/presentation/bloc/bloc_base.h"
#include "core/presentation/navigation/feature_context.h"
#include "core/presentation/navigation/navigation_bloc.h"
#include "core/presentation/navigation/row_action_handlers.h"
#include "core/presentation/widgets/lists/list_item_info.h"
#include "core/presentation/widgets/widget_environment.h"
#include "features/clipboard/clipboard_button.h"
#include "features/clipboard/clipboard_manager.h"
#include "features/clipboard/clipboard_overlay.h"
#include "internal/app/program_application.h"
#include "internal/object_status_wiring.h"
#include "internal/program_clipboard.h"

namespace {

using ClipboardShown = std::shared_ptr<const ProgramApplication>;
using SharedClipboard = std::shared_ptr<const ProgramClipboard>;

QString currentLocation(const ProgramApplication &shown)
{
    NavigationBloc *navigation = shown.navigation();
    // Without navigation the location is an empty string, which is then passed on to the clipboard
    // like any other.
    return navigation ? navigation->state().location : QString();
}

bool needsShowPasteButton(const ProgramApplication &shown)
{
    AppBloc *bloc = shown.appBloc();
    return bloc && bloc->state().needsShowPasteButton;
}

void hidePasteButton(const ProgramApplication &shown)
{
    if (AppBloc *bloc = shown.appBloc())
        bloc->add(AppEvent::hidePasteButton());
}

// The paste pair follows the app-wide state and the navigation of the program's application.
void followApplication(const ProgramApplication &shown, QObject *receiver, std::function<void()> refresh)
{
    // The receiver bounds the connection: when it is destroyed, the refresh is no longer called. A
    // bloc that does not exist yet is skipped and not connected later, so pages should be set up
    // once the application has its blocs.
    if (AppBloc *bloc = shown.appBloc())
        QObject::connect(bloc, &BlocBase::stateChanged, receiver, [refresh] { refresh(); });
    if (NavigationBloc *navigation = shown.navigation())
        QObject::connect(navigation, &BlocBase::stateChanged, receiver, [refresh] { refresh(); });
}

std::function<void(QWidget *)> overlayOf(ClipboardShown shown, SharedClipboard clipboard)
{
    return [shown, clipboard](QWidget *page) {
        ClipboardOverlay::Dependencies services;
        services.location = [shown] { return currentLocation(*shown); };
        services.needsShow = [shown] { return needsShowPasteButton(*shown); };
        services.canPaste = [clipboard](const QString &location) { return clipboard->canPaste(location); };
        services.paste = [clipboard](QWidget *context, const QString &location) {
            clipboard->paste(context, location);
        };
        services.clear = [clipboard] { clipboard->manager()->clearClipboard(); };
        services.hide = [shown] { hidePasteButton(*shown); };
        // The page is handed to the overlay's constructor, while the services are moved in and
        // answer from live state.
        auto *overlay = new ClipboardOverlay(page, std::move(services));
        // The overlay is also the receiver, so the raw pointer in the callback is not used after
        // the overlay is deleted.
        followApplication(*shown, overlay, [overlay] { overlay->refresh(); });
    };
}

// The grid pages' paste layer: the same pair as over the lists, full width as the grid places it.
FeatureContext::GridPasteLayer gridPasteLayerOf(ClipboardShown shown, SharedClipboard clipboard)
{
    return [shown, clipboard](QWidget *page, std::function<void()> refresh) {
        PasteLayer layer;
        // The flag is tested first, so the clipboard is not asked while the button is hidden.
        layer.canPaste = [shown, clipboard] {
            return needsShowPasteButton(*shown) && clipboard->canPaste(currentLocation(*shown));
        };
        // Holds the page as a plain pointer, so the builder and its buttons must not be used after
        // the page is gone.
        layer.buttonBuilder = [shown, clipboard, page] {
            return new ClipboardButton(
                [shown, clipboard, page] {
                    // The location is read at the press, so the paste goes where the user is now,
                    // not where the button was built. Hiding follows the paste call.
                    clipboard->paste(page, currentLocation(*shown));
                    hidePasteButton(*shown);
                },
                [shown, clipboard] {
                    clipboard->manager()->clearClipboard();
                    hidePasteButton(*shown);
                });
        };
        // The page is the receiver here because the layer is a plain value; what `refresh` touches
        // must last as long as the page.
        followApplication(*shown, page, std::move(refresh));
        return layer;
    };
}

} // namespace

void ClipboardWiring::init(ServiceLocator &locator)
{
    // Gives the manager its command services from the same locator. It needs no feature context
    // and is therefore separate from `install`.
    locator.get<ClipboardManager>()->init(ObjectStatusWiring::commandServices(locator));
}

void ClipboardWiring::install(FeatureContext &context, ServiceLocator &locator)
{
    const ClipboardShown shown = ProgramApplication::of(locator);
    const SharedClipboard clipboard = locator.get<ProgramClipboard>();
    // The callback owns a share of the clipboard and moves its arguments on, as it has no further
    // use for them.
    context.rowActions().copy = [clipboard](ListItemRef row, std::optional<QDateTime> date) {
        clipboard->copy(std::move(row), std::move(date));
    };
    context.setListOverlay(overlayOf(shown, clipboard));
    context.setGridPasteLayer(gridPasteLayerOf(shown, clipboard));
}

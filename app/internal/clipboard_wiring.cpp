#include "internal/clipboard_wiring.h"

#include "core/domain/settings/app_settings.h"
#include "core/presentation/app/app_error_zone.h"
#include "core/presentation/app/app_providers.h"
#include "core/presentation/app_bloc/app_bloc.h"
#include "core/presentation/bloc/bloc_base.h"
#include "core/presentation/navigation/feature_context.h"
#include "core/presentation/navigation/navigation_bloc.h"
#include "core/presentation/navigation/row_action_handlers.h"
#include "core/presentation/widgets/lists/list_item_info.h"
#include "core/presentation/widgets/widget_environment.h"
#include "features/clipboard/clipboard_button.h"
#include "features/clipboard/clipboard_helper.h"
#include "features/clipboard/clipboard_manager.h"
#include "features/clipboard/clipboard_overlay.h"
#include "internal/app/running_providers.h"
#include "internal/app/shell_navigation.h"
#include "internal/object_status_wiring.h"
#include "internal/service_locator.h"

namespace {

QString currentLocation()
{
    NavigationBloc *navigation = ShellNavigation::navigation();
    return navigation ? navigation->state().location : QString();
}

ClipboardHelper::Dependencies helperServices()
{
    ClipboardHelper::Dependencies services;
    services.dailyPlanDate = [] {
        NavigationBloc *navigation = ShellNavigation::navigation();
        return navigation ? navigation->state().dailyPlanDate : QDateTime::currentDateTime();
    };
    services.defaultEndTime = []() -> QCoro::Task<QDateTime> {
        const std::shared_ptr<AppSettings> settings = locate<AppSettings>();
        co_return co_await settings->value(AppSettingKeys::defaultEndTime);
    };
    return services;
}

void attachOverlay(QWidget *page)
{
    ClipboardOverlay::Dependencies services;
    services.location = &currentLocation;
    services.needsShow = [] {
        AppBloc *bloc = runningAppBloc();
        return bloc && bloc->state().needsShowPasteButton;
    };
    services.canPaste = &ClipboardWiring::canPaste;
    services.paste = &ClipboardWiring::paste;
    services.clear = [] {
        if (const std::shared_ptr<ClipboardManager> clipboard = ClipboardWiring::manager())
            clipboard->clearClipboard();
    };
    services.hide = [] {
        if (AppBloc *bloc = runningAppBloc())
            bloc->add(AppEvent::hidePasteButton());
    };
    auto *overlay = new ClipboardOverlay(page, std::move(services));
    if (AppBloc *bloc = runningAppBloc())
        QObject::connect(bloc, &BlocBase::stateChanged, overlay, &ClipboardOverlay::refresh);
    if (NavigationBloc *navigation = ShellNavigation::navigation())
        QObject::connect(navigation, &BlocBase::stateChanged, overlay, &ClipboardOverlay::refresh);
}

// The grid pages' paste layer: the same pair as over the lists, full width as the grid places it.
PasteLayer gridPasteLayer(QWidget *page, std::function<void()> refresh)
{
    PasteLayer layer;
    layer.canPaste = [] {
        AppBloc *bloc = runningAppBloc();
        return bloc && bloc->state().needsShowPasteButton && ClipboardWiring::canPaste(currentLocation());
    };
    layer.buttonBuilder = [page] {
        auto hide = [] {
            if (AppBloc *bloc = runningAppBloc())
                bloc->add(AppEvent::hidePasteButton());
        };
        return new ClipboardButton(
            [page, hide] {
                ClipboardWiring::paste(page, currentLocation());
                hide();
            },
            [hide] {
                if (const std::shared_ptr<ClipboardManager> clipboard = ClipboardWiring::manager())
                    clipboard->clearClipboard();
                hide();
            });
    };
    if (AppBloc *bloc = runningAppBloc())
        QObject::connect(bloc, &BlocBase::stateChanged, page, [refresh] { refresh(); });
    if (NavigationBloc *navigation = ShellNavigation::navigation())
        QObject::connect(navigation, &BlocBase::stateChanged, page, [refresh] { refresh(); });
    return layer;
}

} // namespace

std::shared_ptr<ClipboardManager> ClipboardWiring::manager()
{
    return locate<ClipboardManager>();
}

ClipboardHelper *ClipboardWiring::helper()
{
    static std::unique_ptr<ClipboardHelper> shared;
    static std::weak_ptr<ClipboardManager> madeFor;
    const std::shared_ptr<ClipboardManager> clipboard = manager();
    if (!clipboard)
        return nullptr;
    // A new registration (tests re-register the locator) gets rules of its own.
    if (!shared || madeFor.lock() != clipboard) {
        shared = std::make_unique<ClipboardHelper>(clipboard, helperServices());
        madeFor = clipboard;
    }
    return shared.get();
}

void ClipboardWiring::init()
{
    if (const std::shared_ptr<ClipboardManager> clipboard = manager())
        clipboard->init(ObjectStatusWiring::commandServices());
}

void ClipboardWiring::install(FeatureContext &context)
{
    context.rowActions().copy = [](ListItemRef row, std::optional<QDateTime> date) {
        if (const std::shared_ptr<ClipboardManager> clipboard = manager())
            AppErrorZone::runDetached(clipboard->copyToClipboard(std::move(row), std::move(date)));
    };
    context.setListOverlay(&attachOverlay);
    context.setGridPasteLayer(&gridPasteLayer);
}

void ClipboardWiring::copyToClipboard(QString uuid, QVObjectType type)
{
    if (const std::shared_ptr<ClipboardManager> clipboard = manager())
        AppErrorZone::runDetached(clipboard->copyToClipboardByUuid(std::move(uuid), type));
}

bool ClipboardWiring::canPaste(const QString &location)
{
    ClipboardHelper *rules = helper();
    return rules && rules->canPaste(location);
}

void ClipboardWiring::paste(QWidget *context, const QString &location)
{
    if (ClipboardHelper *rules = helper())
        AppErrorZone::runDetached(rules->pasteTo(context, location));
}

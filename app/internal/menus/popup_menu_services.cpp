// The shared "more" menu over the application's services.
#include "core/common/clock.h"
#include "core/common/server_time_diff_source.h"
#include "core/domain/model/qv_context.h"
#include "core/domain/model/qv_folder.h"
#include "core/domain/model/qv_project.h"
#include "core/domain/repository/context_repository.h"
#include "core/domain/repository/folder_repository.h"
#include "core/domain/repository/project_repository.h"
#include "core/domain/repository/sorting_repository.h"
#include "core/domain/settings/app_settings.h"
#include "core/domain/usecases/objects/delete_object_usecase.h"
#include "core/domain/usecases/objects/has_object_child_usecase.h"
#include "core/domain/util/data_change_notifier.h"
#include "core/presentation/app/app_error_zone.h"
#include "core/presentation/app/app_providers.h"
#include "core/presentation/menus/menu_popup.h"
#include "core/presentation/navigation/app_router.h"
#include "core/presentation/navigation/branch_navigator.h"
#include "core/presentation/navigation/links_helper.h"
#include "core/presentation/navigation/navigation_bloc.h"
#include "core/presentation/widgets/message_dialogs.h"
#include "features/lists/common/list_row_actions.h"
#include "features/lists/common/object_status_change_bloc.h"
#include "features/lists/common/sorting_menu.h"
#include "features/timer/time_tracker/time_tracker_bloc.h"
#include "internal/app/program_application.h"
#include "internal/menus/popup_menu_helper.h"
#include "internal/object_status_wiring.h"
#include "internal/program_clipboard.h"
#include "internal/service_locator.h"

#include <memory>

namespace {

using MenuShown = std::shared_ptr<const ProgramApplication>;

// Shared by the three reads in readObject(). An empty optional stays empty, which tells the menu
// that the object cannot be read.
template<typename Object>
std::optional<PopupMenuHelper::ObjectInfo> infoOf(const std::optional<Object> &object)
{
    if (!object)
        return std::nullopt;
    PopupMenuHelper::ObjectInfo info { object->title, QVObjectStatus::defaultStatus };
    // Decided at compile time, so objectStatus is only accessed for types derived from
    // QVObjectStatusContainer. With a plain if, a type without that member would not compile; such
    // a type reports defaultStatus.
    if constexpr (std::is_base_of_v<QVObjectStatusContainer, Object>)
        info.status = object->objectStatus;
    return info;
}

// The locator outlives the menus made over its services.
QCoro::Task<std::optional<PopupMenuHelper::ObjectInfo>> readObject(ServiceLocator *locator, QVObjectType type,
                                                                   QString uuid)
{
    // Each of the three types is read through its own repository, looked up at the time of the
    // call. Any other type yields nothing without a lookup.
    switch (type) {
    case QVObjectType::folder:
        co_return infoOf(co_await locator->get<FolderRepository>()->getFolder(uuid));
    case QVObjectType::project:
        co_return infoOf(co_await locator->get<ProjectRepository>()->getProject(uuid));
    case QVObjectType::context:
        co_return infoOf(co_await locator->get<ContextRepository>()->getContext(uuid));
    default:
        co_return std::nullopt;
    }
}

// The arguments are taken by value so that the coroutine frame owns them after the calling lambda
// has returned. The use case is a temporary, yet it lives until the whole co_await expression is
// done.
QCoro::Task<bool> objectHasContent(ObjectCommandDependencies commands, QVObjectType type, QString uuid)
{
    co_return co_await HasObjectChildUsecase(std::move(commands), std::move(uuid), type).exec();
}

QCoro::Task<> deleteStored(ObjectCommandDependencies commands, QVObjectType type, QString uuid)
{
    co_await DeleteObjectUsecase(std::move(commands), std::move(uuid), type).exec();
}

// The shared pointer in the coroutine frame keeps the settings alive until the value has been
// read.
QCoro::Task<QDateTime> storedDefaultEndTime(std::shared_ptr<AppSettings> settings)
{
    co_return co_await settings->value(AppSettingKeys::defaultEndTime);
}

// Turns the dialog's callback into a return value. The flag starts as false and only the callback
// sets it, so a dialog that ends without calling it counts as a refusal. The callback shares
// ownership of the flag, so it can still write to it if it outlives this coroutine.
QCoro::Task<bool> confirm(QWidget *context, QString title, QString message)
{
    auto confirmed = std::make_shared<bool>(false);
    co_await showConfirmationDialog(
        context, std::move(message), [confirmed] { *confirmed = true; }, std::move(title));
    co_return *confirmed;
}

// Back one step in the shown branch, or to the branch's list when the page is its only one.
void closeObjectScreen(AppRouter *router)
{
    if (!router)
        return;
    if (router->canPop()) {
        router->pop();
        return;
    }
    // With nothing to pop, going to the branch's initial location takes the deleted object's page
    // off the screen. A branch without a navigator is left as it is.
    if (BranchNavigator *navigator = router->navigator(router->currentBranchIndex()))
        router->go(navigator->branch().initialLocation());
}

std::pair<QDate, int> timeTrackerState(const ProgramApplication &shown)
{
    // The view type leaves as a plain number and comes back through the cast in
    // setTimeTrackerViewType(), so the enumerators have to stay in step with 0 day, 1 week, 2
    // month. Without a tracker holder the menu gets today and the day view.
    if (TimeTrackerBloc *bloc = shown.made<TimeTrackerBloc>())
        return { bloc->state().selectedDate.date(), static_cast<int>(bloc->state().viewType) };
    return { Clock::today(), 0 };
}

void setTimeTrackerViewType(const ProgramApplication &shown, int viewType)
{
    // The number is clamped before the cast, so 5 becomes 2 and -1 becomes 0, and the event
    // carries no view type outside that range. Without a holder the change is dropped.
    if (TimeTrackerBloc *bloc = shown.made<TimeTrackerBloc>())
        bloc->add(TrackerViewTypeChangedEvent { static_cast<TimeTrackerViewType>(qBound(0, viewType, 2)) });
}

} // namespace

// Builds the callbacks with two lifetimes. The application, the clipboard and the command services
// are fetched once here and held by copies in the lambdas, while the settings, the object
// repositories and the sorting services are looked up through the locator at each call, which is
// why it must outlive the menus. Blocs and the router are asked for on each use, since they can be
// absent.
std::shared_ptr<PopupMenuHelper> PopupMenuHelper::ofProgram(ServiceLocator &locator)
{
    const MenuShown shown = ProgramApplication::of(locator);
    const std::shared_ptr<const ProgramClipboard> clipboard = locator.get<ProgramClipboard>();
    const ObjectCommandDependencies commands = ObjectStatusWiring::commandServices(locator);
    // Designated initializers must follow the order in which Dependencies declares its fields, so
    // a new callback goes in at the same place in both.
    return std::make_shared<PopupMenuHelper>(Dependencies {
        .currentLocation =
            [shown] {
                NavigationBloc *bloc = shown->navigation();
                return bloc ? bloc->state().location : QString();
            },
        .dailyPlanDate =
            [shown] {
                NavigationBloc *bloc = shown->navigation();
                return bloc ? bloc->state().dailyPlanDate.date() : QDate::currentDate();
            },
        .defaultEndTime = [&locator] { return storedDefaultEndTime(locator.get<AppSettings>()); },
        .readObject = [locator =
                           &locator](QVObjectType type,
                                     QString uuid) { return readObject(locator, type, std::move(uuid)); },
        .hasContent = [commands](QVObjectType type,
                                 QString uuid) { return objectHasContent(commands, type, std::move(uuid)); },
        .deleteObject = [commands](QVObjectType type,
                                   QString uuid) { return deleteStored(commands, type, std::move(uuid)); },
        .changeStatus =
            [shown](ObjectStatusChangeEvent event) {
                if (ObjectStatusChangeBloc *status = shown->made<ObjectStatusChangeBloc>())
                    status->add(std::move(event));
            },
        .confirm = &confirm,
        .showMenu = [](QWidget *anchor,
                       QList<QVMenuItem> items) { MenuPopup::showDetached(anchor, std::move(items)); },
        .openEditor = [](QWidget *context,
                         EditorRequest request) { ListRowActions::showEditor(context, request); },
        .selectObject =
            [](QWidget *context, ObjectSelectionRequest request) {
                ListRowActions::showObjectSelection(context, request);
            },
        .pushLocation =
            [shown](QString location) {
                if (AppRouter *router = shown->router()) {
                    // The coroutine lambda captures nothing and gets its data as parameters,
                    // because captures would die with the lambda at the end of this block while
                    // the push may still be suspended. Parameters are kept in the coroutine frame.
                    // The QPointer reads as null once the router has been destroyed.
                    auto pushing = [](QPointer<AppRouter> target, QString where) -> QCoro::Task<> {
                        if (target)
                            co_await target->push(where);
                    };
                    AppErrorZone::runDetached(pushing(router, std::move(location)));
                }
            },
        .openExternalLink = [](QString link) { LinksHelper::openLinkDetached(std::move(link), true); },
        .closeObjectScreen = [shown](QWidget *) { closeObjectScreen(shown->router()); },
        .showSortingMenu =
            [&locator](QWidget *context, QVSortingListType type, QString listId) {
                const SortingMenu menu([type, listId] { return std::pair(type, listId); },
                                       { locator.get<SortingRepository>(),
                                         ServerClock(locator.get<ServerTimeDiffSource>()),
                                         locator.get<DataChangeNotifier>() });
                AppErrorZone::runDetached(menu.show(context));
            },
        .canPaste = [clipboard](QString location) { return clipboard->canPaste(location); },
        .paste = [clipboard](QWidget *context, QString location) { clipboard->paste(context, location); },
        .timeTrackerState = [shown] { return timeTrackerState(*shown); },
        .setTimeTrackerViewType = [shown](int viewType) { setTimeTrackerViewType(*shown, viewType); },
    });
}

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
#include "internal/app/running_providers.h"
#include "internal/app/shell_navigation.h"
#include "internal/clipboard_wiring.h"
#include "internal/menus/popup_menu_helper.h"
#include "internal/object_status_wiring.h"
#include "internal/service_locator.h"

#include <memory>

namespace {

NavigationBloc *navigation()
{
    AppProviders *providers = runningProviders();
    return providers && providers->exists<NavigationBloc>() ? providers->read<NavigationBloc>() : nullptr;
}

template<typename Object>
std::optional<PopupMenuHelper::ObjectInfo> infoOf(const std::optional<Object> &object)
{
    if (!object)
        return std::nullopt;
    PopupMenuHelper::ObjectInfo info { object->title, QVObjectStatus::defaultStatus };
    if constexpr (std::is_base_of_v<QVObjectStatusContainer, Object>)
        info.status = object->objectStatus;
    return info;
}

QCoro::Task<std::optional<PopupMenuHelper::ObjectInfo>> readObject(QVObjectType type, QString uuid)
{
    switch (type) {
    case QVObjectType::folder:
        co_return infoOf(co_await locate<FolderRepository>()->getFolder(uuid));
    case QVObjectType::project:
        co_return infoOf(co_await locate<ProjectRepository>()->getProject(uuid));
    case QVObjectType::context:
        co_return infoOf(co_await locate<ContextRepository>()->getContext(uuid));
    default:
        co_return std::nullopt;
    }
}

QCoro::Task<bool> confirm(QWidget *context, QString title, QString message)
{
    auto confirmed = std::make_shared<bool>(false);
    co_await showConfirmationDialog(
        context, std::move(message), [confirmed] { *confirmed = true; }, std::move(title));
    co_return *confirmed;
}

// Back one step in the shown branch, or to the branch's list when the page is its only one.
void closeObjectScreen(QWidget *)
{
    AppRouter *router = ShellNavigation::router();
    if (!router)
        return;
    if (router->canPop()) {
        router->pop();
        return;
    }
    if (BranchNavigator *navigator = router->navigator(router->currentBranchIndex()))
        router->go(navigator->branch().initialLocation());
}

TimeTrackerBloc *timeTracker()
{
    AppProviders *providers = runningProviders();
    return providers && providers->exists<TimeTrackerBloc>() ? providers->read<TimeTrackerBloc>() : nullptr;
}

std::pair<QDate, int> timeTrackerState()
{
    if (TimeTrackerBloc *bloc = timeTracker())
        return { bloc->state().selectedDate.date(), static_cast<int>(bloc->state().viewType) };
    return { Clock::today(), 0 };
}

void setTimeTrackerViewType(int viewType)
{
    if (TimeTrackerBloc *bloc = timeTracker())
        bloc->add(TrackerViewTypeChangedEvent { static_cast<TimeTrackerViewType>(qBound(0, viewType, 2)) });
}

} // namespace

PopupMenuHelper &PopupMenuHelper::instance()
{
    static PopupMenuHelper helper(Dependencies {
        .currentLocation =
            [] {
                NavigationBloc *bloc = navigation();
                return bloc ? bloc->state().location : QString();
            },
        .dailyPlanDate =
            [] {
                NavigationBloc *bloc = navigation();
                return bloc ? bloc->state().dailyPlanDate.date() : QDate::currentDate();
            },
        .defaultEndTime = []() -> QCoro::Task<QDateTime> {
            co_return co_await locate<AppSettings>()->value(AppSettingKeys::defaultEndTime);
        },
        .readObject = &readObject,
        .hasContent = [](QVObjectType type, QString uuid) -> QCoro::Task<bool> {
            co_return co_await HasObjectChildUsecase(ObjectStatusWiring::commandServices(), uuid, type)
                .exec();
        },
        .deleteObject = [](QVObjectType type, QString uuid) -> QCoro::Task<> {
            co_await DeleteObjectUsecase(ObjectStatusWiring::commandServices(), uuid, type).exec();
        },
        .changeStatus =
            [](ObjectStatusChangeEvent event) {
                AppProviders *providers = runningProviders();
                if (providers && providers->exists<ObjectStatusChangeBloc>())
                    providers->read<ObjectStatusChangeBloc>()->add(std::move(event));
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
            [](QString location) {
                if (AppRouter *router = ShellNavigation::router()) {
                    auto pushing = [](QPointer<AppRouter> target, QString where) -> QCoro::Task<> {
                        if (target)
                            co_await target->push(where);
                    };
                    AppErrorZone::runDetached(pushing(router, std::move(location)));
                }
            },
        .openExternalLink = [](QString link) { LinksHelper::openLinkDetached(std::move(link), true); },
        .closeObjectScreen = &closeObjectScreen,
        .showSortingMenu =
            [](QWidget *context, QVSortingListType type, QString listId) {
                const SortingMenu menu([type, listId] { return std::pair(type, listId); },
                                       { locate<SortingRepository>(),
                                         ServerClock(locate<ServerTimeDiffSource>()),
                                         locate<DataChangeNotifier>() });
                AppErrorZone::runDetached(menu.show(context));
            },
        .canPaste = [](QString location) { return ClipboardWiring::canPaste(location); },
        .paste = [](QWidget *context, QString location) { ClipboardWiring::paste(context, location); },
        .timeTrackerState = &timeTrackerState,
        .setTimeTrackerViewType = &setTimeTrackerViewType,
    });
    return helper;
}

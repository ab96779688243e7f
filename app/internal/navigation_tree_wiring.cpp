/*
 * Fills the set of callbacks through which the side-bar trees complete projects, open locations
 * and editors, and copy objects. Command, file and order services are built at once, while blocs,
 * the router and the navigator context are asked of the shared ProgramApplication when a callback
 * runs. The callbacks can therefore be made before those parts exist. Work that has to wait runs
 * as a coroutine, either returned to the tree or started detached.
 */
#include "internal/navigation_tree_wiring.h"

#include "core/domain/settings/app_settings.h"
#include "core/domain/usecases/objects/list_order_saver.h"
#include "core/domain/usecases/objects/toggle_object_completion_use_case.h"
#include "core/presentation/app/app_error_zone.h"
#include "core/presentation/app/app_providers.h"
#include "core/presentation/app_bloc/app_bloc.h"
#include "core/presentation/navigation/app_router.h"
#include "features/lists/common/completion_sound_usecase.h"
#include "features/lists/common/list_row_actions.h"
#include "features/lists/common/object_status_change_bloc.h"
#include "features/lists/files/file_folder_dialog.h"
#include "features/lists/files/file_folder_dialog_dependencies.h"
#include "features/shared/file_drop/file_drop_bloc.h"
#include "features/shared/files/resource_list_type.h"
#include "internal/app/program_application.h"
#include "internal/file_drop_wiring.h"
#include "internal/object_list_wiring.h"
#include "internal/object_status_wiring.h"
#include "internal/program_clipboard.h"
#include "internal/service_locator.h"

namespace {

// Runs the toggle to its end before the sound, so a toggle that throws plays nothing. The settings
// are fetched ahead of the first co_await and stay owned by the coroutine frame until the sound
// step is done.
QCoro::Task<> completeProject(QString uuid)
{
    const std::shared_ptr<AppSettings> settings = locate<AppSettings>();
    co_await ToggleObjectCompletionUseCase::usingUuid(false, false, QVObjectType::project, uuid)
        .call(ObjectStatusWiring::commandServices());
    CompletionSoundUsecase sound;
    sound.isCompleted = false;
    co_await sound.exec(settings);
}

// The switch has no default, so compilers that check enum switches can report a newly added folder
// type. A value that matches no case ends up as file, like the file case itself.
ResourceListType listTypeOf(QVFileFolderType type)
{
    switch (type) {
    case QVFileFolderType::media:
        return ResourceListType::media;
    case QVFileFolderType::audio:
        return ResourceListType::audio;
    case QVFileFolderType::file:
        break;
    }
    return ResourceListType::file;
}

} // namespace

NavigationTreeDependencies NavigationTreeWiring::services(ServiceLocator &locator)
{
    NavigationTreeDependencies services { .commands = ObjectStatusWiring::commandServices(locator),
                                          .files = FileDropWiring::filesServices(locator),
                                          .orderSaver = ObjectListWiring::orderSaver(locator) };
    services.toggleCompletion = completeProject;
    // Each lambda below copies this pointer, so the ProgramApplication lives at least as long as
    // the services that use it.
    const std::shared_ptr<const ProgramApplication> shown = ProgramApplication::of(locator);
    services.statusBloc = [shown] { return shown->read<ObjectStatusChangeBloc>(); };
    services.fileDropBloc = [shown] { return shown->read<FileDropBloc>(); };
    services.appBloc = [shown] { return shown->appBloc(); };
    services.push = [shown](QString location) {
        ListRowActions::openLocation(shown->navigatorContext(), location);
    };
    // Goes to the location through the router instead of opening it from the navigator context as
    // push does. Without a router the request is dropped.
    services.replace = [shown](QString location) {
        if (AppRouter *router = shown->router())
            router->go(std::move(location));
    };
    services.showEditor = [](QWidget *context, QVObjectType type, QString uuid) {
        // Only the type and uuid are set; the other fields of the request keep their defaults.
        EditorRequest request;
        request.objectType = type;
        request.uuid = std::move(uuid);
        ListRowActions::showEditor(context, request);
    };
    services.showFileFolderEditor = [](QWidget *context, QVFileFolderType type, QString uuid) {
        // The callback returns nothing, so the dialog's task is handed to runDetached() instead of
        // being awaited.
        AppErrorZone::runDetached(showFileFolderPopup(context, listTypeOf(type),
                                                      FileFolderWiring::dialogServices(), std::move(uuid)));
    };
    // The init capture fetches the clipboard once, while the services are built, and shares its
    // ownership with the callback.
    services.copyToClipboard = [clipboard = locator.get<ProgramClipboard>()](QString uuid,
                                                                             QVObjectType type) {
        clipboard->copy(std::move(uuid), type);
    };
    return services;
}

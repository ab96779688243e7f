/*
 * Assembles what the attachment screens and the resource viewer need, and installs the
 * application's cloud transfer holder. attach() creates CloudActionsBloc through the providers,
 * which own it, and then exposes the same object through the service locator and the widget
 * environment by means of non-owning pointers. screenServices() mostly hands out callbacks that
 * look up the running application when called, so a screen follows whatever the application has at
 * that moment. The sync manager is reached through weak pointers, which keeps these callbacks from
 * prolonging its life.
 */
#include "internal/files_wiring.h"

#include "core/common/qv_exception.h"
#include "core/data/sync/sync_manager.h"
#include "core/domain/file_storage/file_storage.h"
#include "core/domain/sync/sync_config.h"
#include "core/presentation/app/app_providers.h"
#include "core/presentation/app_bloc/app_bloc.h"
#include "core/presentation/cloud_actions/cloud_actions_bloc.h"
#include "core/presentation/cloud_actions/share_link_status_listener.h"
#include "core/presentation/navigation/route_visibility_service.h"
#include "core/presentation/widgets/file_dialogs.h"
#include "core/presentation/widgets/lists/pull_to_refresh_source.h"
#include "core/presentation/widgets/video_thumbnail_service.h"
#include "core/presentation/widgets/widget_environment.h"
#include "features/audio_recorder/audio_recorder_dialog.h"
#include "features/audio_recorder/qt_audio_recorder.h"
#include "features/popup/object_selection/object_selection_dialog.h"
#include "features/resources/resource_view_screen.h"
#include "features/shared/file_drop/file_drop_bloc.h"
#include "internal/app/application.h"
#include "internal/app/program_application.h"
#include "internal/file_drop_wiring.h"
#include "internal/object_status_wiring.h"
#include "internal/service_locator.h"

#include <QtCore/QFileInfo>

namespace {

// The audio-note recorder writes into the attachment store's folder.
QCoro::Task<std::optional<PlatformFileData>> recordAudioNote(QWidget *context)
{
    AudioRecorderDependencies services;
    // The recorder is given the caller's object as parent, which ties its lifetime to that object.
    services.makeRecorder = [](QObject *parent) -> AudioRecorder * { return new QtAudioRecorder(parent); };
    // The storage is captured by the lambda, not copied into the coroutine's frame, so the stored
    // function must outlive the task it returns.
    services.filePath = [storage = locate<FileStorage>()](QString name) -> QCoro::Task<QString> {
        co_return co_await storage->getFilePath(std::move(name));
    };
    co_return co_await showAudioRecorderDialog(context, std::move(services));
}

// The application's transfers once it has made them.
std::function<CloudActionsBloc *()> cloudActionsOf(std::shared_ptr<const ProgramApplication> shown)
{
    // Looks the holder up on each call instead of keeping a pointer, so a screen's services can be
    // put together before the holder has been made.
    return [shown] { return shown->made<CloudActionsBloc>(); };
}

// Each callback locks the weak pointer when it is called. With the manager gone, a download
// finishes without doing anything, a link request gives nullopt and a listener is not added.
CloudFileTransfer cloudTransfer()
{
    CloudFileTransfer transfer;
    std::weak_ptr<SyncManager> weak = locate<SyncManager>();
    transfer.downloadFile = [weak](QString name, std::function<void(double)> progress) -> QCoro::Task<> {
        // The locked pointer stays in the coroutine's frame during the await, so the manager
        // cannot be destroyed in the middle of a download.
        if (const std::shared_ptr<SyncManager> manager = weak.lock())
            co_await manager->downloadFile(std::move(name), std::move(progress));
    };
    transfer.getPublicFileUrl = [weak](QString name) -> QCoro::Task<std::optional<QString>> {
        if (const std::shared_ptr<SyncManager> manager = weak.lock())
            co_return co_await manager->getPublicFileUrl(std::move(name));
        co_return std::nullopt;
    };
    transfer.listenUploadProgress = [weak](std::function<void(QString, double)> listener) {
        // Adapts the manager's event to a plain name and number, so the transfer's users need not
        // know the sync types.
        if (const std::shared_ptr<SyncManager> manager = weak.lock())
            manager->listenUploadProgress(
                [listener](FileUploadEvent event) { listener(event.fileName, event.progress); });
    };
    return transfer;
}

} // namespace

ResourceScreenDependencies FilesWiring::screenServices(ServiceLocator &locator)
{
    ResourceScreenDependencies services { .importServices = FileDropWiring::importServices(locator),
                                          .folderDialog = FileFolderWiring::dialogServices(locator) };
    const std::shared_ptr<const ProgramApplication> shown = ProgramApplication::of(locator);
    services.dropFiles = [shown](QList<PlatformFileData> files, std::optional<QString> folder,
                                 QVFileFolderType type) {
        // The holder is read at the moment of the drop; without one the files are ignored. The
        // folder is optional, but the parent type is fileFolder in either case.
        if (FileDropBloc *bloc = shown->read<FileDropBloc>())
            bloc->add(FileDropEvent::dropFiles(std::move(files), QVObjectType::fileFolder, folder, type));
    };
    services.recordAudioNote = recordAudioNote;
    services.appBloc = [shown] { return shown->appBloc(); };
    services.cloudActions = cloudActionsOf(shown);
    // The source the running application carries for its lists.
    services.routeVisibility = locator.get<RouteVisibilityService>().get();
    // Returns null while no application is shown. Otherwise it gives the source from the
    // application's environment, which the environment keeps owning.
    services.pullToRefresh = [shown]() -> PullToRefreshSource * {
        Application *application = shown->application();
        return application ? WidgetEnvironment::of(application).refresh.get() : nullptr;
    };
    services.openViewer = [](QWidget *context, ResourceFileContainer container, ResourceListType listType) {
        showResourceViewDialog(context, std::move(container), std::nullopt, listType);
    };
    return services;
}

void FilesWiring::attach(Application &application)
{
    ServiceLocator &locator = ServiceLocator::instance();
    std::shared_ptr<SyncConfig> config = locate<SyncConfig>();
    std::shared_ptr<FileStorage> storage = locate<FileStorage>();
    // The factory keeps its own shared references to the configuration and storage, so it does not
    // depend on the locals of attach(). The providers become the holder's parent.
    application.providers().provide<CloudActionsBloc>([config, storage](AppProviders &providers) {
        return new CloudActionsBloc(cloudTransfer(), config, storage, &providers);
    });
    CloudActionsBloc *bloc = application.providers().read<CloudActionsBloc>();
    // The locator does not own the holder: the providers do.
    if (locator.isRegistered<CloudTransferSource>())
        locator.unregister<CloudTransferSource>();
    // The deleter does nothing, because a normal shared pointer would delete the holder a second
    // time after the providers. An earlier registration is removed first so that this holder takes
    // its place.
    locator.registerSingleton<CloudTransferSource>(
        std::shared_ptr<CloudTransferSource>(bloc, [](CloudTransferSource *) {}));
    // The registered pointer does not keep the holder alive. Without this step the locator would
    // go on handing out a dangling pointer after the holder's destruction.
    QObject::connect(bloc, &QObject::destroyed, [] {
        ServiceLocator &services = ServiceLocator::instance();
        if (services.isRegistered<CloudTransferSource>())
            services.unregister<CloudTransferSource>();
    });
    // The widgets of the application follow its transfers; the holder lives as long as the application.
    // Their videos get thumbnails from the media player.
    WidgetEnvironment environment = WidgetEnvironment::of(&application);
    environment.transfers = std::shared_ptr<CloudTransferSource>(bloc, [](CloudTransferSource *) {});
    environment.videoThumbnails = std::make_shared<MediaVideoThumbnailService>();
    // The environment above is a copy, so the two new members have to be handed back to the
    // application here. Starting from the existing one preserves its other members, such as the
    // refresh source that screenServices() reads.
    application.carryEnvironment(std::move(environment));
    new ShareLinkStatusListener(bloc, application.window(), &application);

    // Registers a function and not finished services: the file services are fetched when the
    // viewer's services are requested, and the cloud actions later still, when their callback is
    // called.
    setResourceViewServices([shown = ProgramApplication::of(locator)] {
        ResourceViewDependencies services { .files = FileDropWiring::filesServices() };
        services.cloudActions = cloudActionsOf(shown);
        services.pickFolder = [](QWidget *anchor, SelectionType type,
                                 QString selected) -> QCoro::Task<std::optional<SelectionListItem>> {
            ObjectSelectionOptions options;
            // The folder dialog takes a list of preselected objects, so the current folder is
            // wrapped in a list of one.
            options.selectedObjectUuids = { selected };
            co_return co_await showObjectSelectionDialog(anchor, type, options,
                                                         { ObjectStatusWiring::commandServices(), {} });
        };
        return services;
    });
}

/*
 * Connects file drops and file pickers to the program's registered services. attach() creates the
 * progress view and the FileDropBloc, then sends both window drops and row drops to that one
 * holder as dropFiles events. Import progress travels back through a relay, which lets the import
 * services be built independently of the view. The dialog services reuse the same file services
 * and add coroutines that open the parent and attachment pickers, with two switch functions
 * translating between the list kinds of the picker and of the attachment lists.
 */
#include "internal/file_drop_wiring.h"

#include "core/domain/file_storage/file_storage.h"
#include "core/domain/repository/transaction_runner.h"
#include "core/domain/settings/app_settings.h"
#include "core/domain/util/data_change_notifier.h"
#include "core/presentation/app/app_providers.h"
#include "core/presentation/navigation/row_action_handlers.h"
#include "core/presentation/widgets/cloud_transfer_source.h"
#include "features/file_drop/file_import_progress_view.h"
#include "features/file_drop/qv_file_drop_event_dispatcher.h"
#include "features/file_selection/file_selection_dialog.h"
#include "features/lists/files/file_folder_dialog_dependencies.h"
#include "features/lists/files/get_resources_list_use_case.h"
#include "features/popup/object_selection/object_selection_dialog.h"
#include "features/shared/file_drop/file_drop_bloc.h"
#include "features/shared/file_drop/file_import_queue.h"
#include "features/shared/files/parent_validator.h"
#include "internal/app/application.h"
#include "internal/file_import_progress_relay.h"
#include "internal/object_status_wiring.h"
#include "internal/service_locator.h"

#include <QtCore/QFileInfo>

FileImportDependencies FileDropWiring::importServices(ServiceLocator &locator)
{
    // The progress callback holds the shared relay and not a view, so these services can be made
    // before a view exists and stay usable after it has gone.
    return FileImportDependencies { .storage = locator.get<FileStorage>(),
                                    .transactions = locator.get<TransactionRunner>(),
                                    .changes = locator.get<DataChangeNotifier>(),
                                    .queue = locator.get<FileImportQueue>(),
                                    .onProgress =
                                        [relay = locator.get<FileImportProgressRelay>()](
                                            const FileImportProgress &progress) { relay->report(progress); },
                                    .settings = locator.get<AppSettings>() };
}

FilesDependencies FileDropWiring::filesServices(ServiceLocator &locator)
{
    // Taken from the import services, so plain file operations and imports work on the same
    // storage, transactions and change notifier.
    const FileImportDependencies services = importServices(locator);
    return { services.storage, services.transactions, services.changes };
}

void FileDropWiring::attach(Application &application, ServiceLocator &locator)
{
    // The application is the view's parent and deletes it; the relay merely watches it through a
    // QPointer.
    locator.get<FileImportProgressRelay>()->showIn(new FileImportProgressView(&application));
    // The factory holds the locator by reference, so the locator must still exist whenever the
    // factory runs.
    application.providers().provide<FileDropBloc>([&locator](AppProviders &providers) {
        return new FileDropBloc(importServices(locator), &providers);
    });
    // Both drop paths below share this guarded pointer. Once the providers have destroyed the
    // holder it reads as null, and late drops are ignored instead of reaching a deleted object.
    QPointer<FileDropBloc> bloc = application.providers().read<FileDropBloc>();
    new QvFileDropEventDispatcher(application.window(), &application, [bloc](QList<PlatformFileData> files) {
        // A drop on the window itself names no parent, unlike the row drops below, which pass the
        // parent's type, uuid and folder type.
        if (bloc)
            bloc->add(FileDropEvent::dropFiles(std::move(files)));
    });
    RowActionHandlers &rows = application.rowActions();
    rows.fileDrop = [bloc](QVObjectType parentType, QString parentUuid, QStringList paths,
                           std::optional<QVFileFolderType> folderType) {
        QList<PlatformFileData> files;
        for (const QString &path : paths) {
            // Rows deliver bare paths, so the name is derived from the last path component:
            // "/home/docs/plan.pdf" gives the file name "plan.pdf", while the path stays complete.
            PlatformFileData file;
            file.fileName = QFileInfo(path).fileName();
            file.path = path;
            files.append(file);
        }
        if (bloc)
            bloc->add(FileDropEvent::dropFiles(std::move(files), parentType, parentUuid, folderType));
    };
    rows.folderFiles = [](QString uuid, QVFileFolderType type, QStringList fileNames) {
        return ParentValidator(filesServices(), { uuid, QVObjectType::fileFolder, type })
            .canBeParentForFiles(fileNames);
    };
}

namespace {

QCoro::Task<ListInfo> storedFilesOnDevice(FileSelectionListType type)
{
    // The use case is a local of this coroutine, so it lives in the coroutine's frame and outlasts
    // the awaited call.
    const GetResourcesListUseCase useCase(FileDropWiring::filesServices());
    co_return co_await useCase.call(FileDropWiring::listTypeOf(type), true);
}

QCoro::Task<QList<ResourceFileContainer>> pickStoredFiles(QWidget *context, ResourceListType type)
{
    FileSelectionSource source;
    source.storedFiles = storedFilesOnDevice;
    ServiceLocator &locator = ServiceLocator::instance();
    // The transfer source is optional: it is registered when the cloud actions are attached and
    // withdrawn when their holder is destroyed. Asking for it unchecked would assume that a holder
    // exists. The picker receives a plain pointer and does not own it.
    if (locator.isRegistered<CloudTransferSource>())
        source.transfers = locator.get<CloudTransferSource>().get();
    // The callback has to return a task, so it is a coroutine that finishes at once with an empty
    // list. This picker therefore gets no files from tasks, whatever kind or id it asks for.
    source.taskFiles = [](FileSelectionListType, qint64) -> QCoro::Task<QList<ResourceFileContainer>> {
        co_return QList<ResourceFileContainer> {};
    };
    const std::optional<FileSelection> chosen = co_await showFileSelectionDialog(
        context, std::nullopt, FileDropWiring::selectionTypeOf(type), source);
    // A dialog closed without a choice yields an empty list, so the caller cannot tell cancelling
    // from choosing nothing.
    co_return chosen ? chosen->attachedFiles : QList<ResourceFileContainer> {};
}

QCoro::Task<std::optional<SelectionListItem>>
pickParentFolder(QWidget *anchor, SelectionType type, QString selectedUuid, std::optional<QString> filterUuid)
{
    ObjectSelectionOptions options;
    // The filter may be absent and is passed on as it is; the current parent goes in as a list of
    // one, since the dialog accepts several preselected objects.
    options.filterUuid = filterUuid;
    options.selectedObjectUuids = { selectedUuid };
    co_return co_await showObjectSelectionDialog(anchor, type, options,
                                                 { ObjectStatusWiring::commandServices(), {} });
}

} // namespace

FileFolderDialogDependencies FileFolderWiring::dialogServices(ServiceLocator &locator)
{
    FileFolderDialogDependencies services { .files = FileDropWiring::filesServices(locator) };
    services.pickParentFolder = pickParentFolder;
    services.pickFiles = pickStoredFiles;
    return services;
}

ResourceListType FileDropWiring::listTypeOf(FileSelectionListType type)
{
    // There is no default label, so compilers that check enum switches can report a newly added
    // kind. The all case leaves the switch and shares the final return, which also catches values
    // outside the enum.
    switch (type) {
    case FileSelectionListType::file:
        return ResourceListType::file;
    case FileSelectionListType::audio:
        return ResourceListType::audio;
    case FileSelectionListType::image:
        return ResourceListType::image;
    case FileSelectionListType::media:
        return ResourceListType::media;
    case FileSelectionListType::video:
        return ResourceListType::video;
    case FileSelectionListType::all:
        break;
    }
    return ResourceListType::all;
}

FileSelectionListType FileDropWiring::selectionTypeOf(ResourceListType type)
{
    // Mirrors listTypeOf(): audio becomes audio here and converts back to audio there. A new kind
    // has to be added to both switches, or it will turn into all on one of the two ways.
    switch (type) {
    case ResourceListType::file:
        return FileSelectionListType::file;
    case ResourceListType::audio:
        return FileSelectionListType::audio;
    case ResourceListType::image:
        return FileSelectionListType::image;
    case ResourceListType::media:
        return FileSelectionListType::media;
    case ResourceListType::video:
        return FileSelectionListType::video;
    case ResourceListType::all:
        break;
    }
    return FileSelectionListType::all;
}

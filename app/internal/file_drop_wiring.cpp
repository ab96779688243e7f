#include "internal/file_drop_wiring.h"

#include "core/common/service_locator.h"
#include "core/data/file_storage/file_helper.h"
#include "core/domain/file_storage/file_storage.h"
#include "core/domain/repository/transaction_runner.h"
#include "core/presentation/app/app_providers.h"
#include "core/presentation/app/application.h"
#include "features/file_drop/common/file_drop_bloc.h"
#include "features/file_drop/file_import_progress_view.h"
#include "features/file_drop/qv_file_drop_event_dispatcher.h"
#include "features/files/common/parent_validator.h"
#include "features/lists/common/list_row_actions.h"

#include <QtCore/QFileInfo>

namespace {

QPointer<FileImportProgressView> &progressView()
{
    static QPointer<FileImportProgressView> view;
    return view;
}

} // namespace

FileImportServices FileDropWiring::importServices()
{
    ServiceLocator &locator = ServiceLocator::instance();
    FileImportServices services;
    if (locator.isRegistered<FileStorage>())
        services.storage = locator.get<FileStorage>();
    if (locator.isRegistered<TransactionRunner>())
        services.transactions = locator.get<TransactionRunner>();
    services.digest = [](PlatformFileData file) { return FileHelper::calculateSha256(std::move(file)); };
    services.onProgress = [](const FileImportProgress &progress) {
        if (progressView())
            progressView()->report(progress);
    };
    return services;
}

FilesServices FileDropWiring::filesServices()
{
    const FileImportServices services = importServices();
    return { services.storage, services.transactions };
}

void FileDropWiring::attach(Application &application)
{
    progressView() = new FileImportProgressView(&application);
    application.providers().provide<FileDropBloc>(
        [](AppProviders &providers) { return new FileDropBloc(importServices(), &providers); });
    QPointer<FileDropBloc> bloc = application.providers().read<FileDropBloc>();
    new QvFileDropEventDispatcher(application.window(), &application, [bloc](QList<PlatformFileData> files) {
        if (bloc)
            bloc->add(FileDropEvent::dropFiles(std::move(files)));
    });
    ListRowActions::setFileDropHandler([bloc](QVObjectType parentType, QString parentUuid, QStringList paths,
                                              std::optional<QVFileFolderType> folderType) {
        QList<PlatformFileData> files;
        for (const QString &path : paths) {
            PlatformFileData file;
            file.fileName = QFileInfo(path).fileName();
            file.path = path;
            files.append(file);
        }
        if (bloc)
            bloc->add(FileDropEvent::dropFiles(std::move(files), parentType, parentUuid, folderType));
    });
    ListRowActions::setFolderFilesCheck([](QString uuid, QVFileFolderType type, QStringList fileNames) {
        return ParentValidator(filesServices(), { uuid, QVObjectType::fileFolder, type })
            .canBeParentForFiles(fileNames);
    });
}

#pragma once

#include "core/presentation/bloc/visibility_aware_bloc.h"
#include "features/lists/files/resources_state.h"
#include "features/shared/file_drop/file_import_dependencies.h"
#include "features/shared/files/files_dependencies.h"

#include <functional>

// Copies a stored file to a path the user chose; empty: `SaveFileLocallyUseCase`.
using SaveFileLocally = std::function<QCoro::Task<>(QString originalFileName, QString newFilePath)>;

// The state holder of one attachment screen (the dashboard for `all`, else the list of one kind at
// the top level or inside one file folder). It reads its state on `ResourcesRequestData` (kept
// for later while the screen is hidden) and after every broadcast of attachments or file folders,
// and carries out imports, copies, deletions and moves; each change is followed by one re-read
// and a broadcast (the re-read the broadcast asks for is merged with its own).
class ResourcesBloc : public VisibilityAwareBloc<ResourcesEvent, ResourcesState>
{
    Q_OBJECT

public:
    ResourcesBloc(FileImportDependencies importServices, SaveFileLocally saveFileLocally,
                  ResourceListType listType, std::optional<QString> fileFolderUuid = std::nullopt,
                  std::optional<QString> routeId = std::nullopt, RouteVisibilityService *visibility = nullptr,
                  QObject *parent = nullptr);
    ~ResourcesBloc() override;

    // The route's folder; none for no uuid and for the root markers of the three kinds.
    std::optional<QString> fileFolderUuid() const;
    // Where the screen is: "/resource_dashboard", or the kind's route with the folder uuid.
    static QString locationFor(ResourceListType listType, const std::optional<QString> &routeFolderUuid);

    // Adds `ResourcesRequestData` unless one is already waiting.
    void requestData();

protected:
    QCoro::Task<> onEvent(ResourcesEvent event) override;

private:
    QCoro::Task<> read();
    QCoro::Task<> moveFile(ResourcesMoveFile event);
    QCoro::Task<> moveFileFolder(ResourcesMoveFileFolder event);
    void changed(QVObjectType type);

    FileImportDependencies m_importServices;
    FilesDependencies m_services;
    SaveFileLocally m_saveFileLocally;
    ResourceListType m_listType;
    std::optional<QString> m_routeFolderUuid;
    bool m_readQueued = false;
};

// A move of a file folder under itself or one of its sub-folders.
class FolderCycleException : public QVException
{
public:
    using QVException::QVException;
};

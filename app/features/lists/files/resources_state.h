#pragma once

#include "core/domain/file_storage/platform_file_data.h"
#include "core/domain/model/resource_file_container.h"
#include "core/presentation/widgets/lists/list_info.h"
#include "features/shared/files/resource_list_type.h"

#include <QtCore/QList>

#include <optional>
#include <variant>

// What one attachment screen shows: the month sections and rows, the folder rows above them, the
// counts and sizes per kind and the open folder's title.
struct ResourcesState
{
    bool isLoading = true;
    ResourceListType listType = ResourceListType::all;
    QList<ListSection> sections;
    QList<ListItemRef> items;
    QList<ListItemRef> fileFolders; // FileFolderItemInfo rows
    std::optional<ResourceCountResult> resourceCountResult;
    std::optional<ResourceSizeResult> resourceSizeResult;
    std::optional<QString> fileFolderTitle;
};

struct ResourcesRequestData
{ };
// Imports of the four kinds; `fileFolderUuid`: the folder they go into (none: outside any).
struct ResourcesAttachFiles
{
    QList<PlatformFileData> files;
    std::optional<QString> fileFolderUuid;
    AttachedFileType fileType = AttachedFileType::file;
    // The files are raw recordings in the store's folder: removed once the import has stored them.
    bool removeImported = false;
};
// Copies the stored file `originalFileName` to `newFilePath`.
struct ResourcesSaveFile
{
    QString fileName;
    QString originalFileName;
    QString newFilePath;
};
struct ResourcesDeleteResource
{
    ResourceFileContainer rfContainer;
};
struct ResourcesMoveFile
{
    ResourceFileContainer item;
    std::optional<QString> fileFolderUuid;
};
struct ResourcesMoveFileFolder
{
    QString folderUuid;
    std::optional<QString> fileFolderUuid;
};
struct ResourcesDeleteFileFolder
{
    QString fileFolderUuid;
};

using ResourcesEvent =
    std::variant<ResourcesRequestData, ResourcesAttachFiles, ResourcesSaveFile, ResourcesDeleteResource,
                 ResourcesMoveFile, ResourcesMoveFileFolder, ResourcesDeleteFileFolder>;

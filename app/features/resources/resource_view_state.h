#pragma once

#include "core/domain/model/resource_file_container.h"
#include "features/shared/files/resource_list_type.h"
#include "features/shared/popup/selection_list_item.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>
#include <variant>

// A task an attachment is linked to, as the viewer lists it.
struct TaskInfo
{
    QString uuid;
    QString title;
    QVObjectType objectType = QVObjectType::task;
    std::optional<QString> parentUuid;
    friend bool operator==(const TaskInfo &, const TaskInfo &) = default;
};

// What the viewer gathered of the shown file: its size, its type icon (a glyph or a vector asset;
// neither for a file not on this device) and the tasks it is attached to.
struct FileInfo
{
    qint64 fileSize = 0;
    std::optional<QChar> iconGlyph;
    std::optional<QString> iconAsset;
    QList<TaskInfo> tasks;
};

struct ResourceViewState
{
    ResourceFileContainer fileContainer;
    QList<ResourceFileContainer> attachedFiles;
    int rfContainerIndex = 0;
    bool isFileRenaming = false;
    qint64 fileSize = 0;
    std::optional<QChar> fileIconData;
    std::optional<QString> fileIcon;
    std::optional<FileInfo> fileInfo;
    std::optional<SelectionListItem> parentItem;
};

struct ResourceViewRequestDataEvent
{
    std::optional<ResourceFileContainer> rfContainer;
};
struct ResourceViewDeleteResourceEvent
{
    ResourceFileContainer rfContainer;
};
struct ResourceViewSaveFileEvent
{
    QString fileName;
    QString originalFileName;
    QString newFilePath;
};
struct ResourceViewRequestRenameFileEvent
{ };
struct ResourceViewRenameFileEvent
{
    ResourceFileContainer rfContainer;
    QString newFileName;
};
struct ResourceViewNextResourceEvent
{ };
struct ResourceViewPrevResourceEvent
{ };
struct ResourceViewParentFolderChangedEvent
{
    std::optional<SelectionListItem> parentItem;
};

using ResourceViewEvent = std::variant<ResourceViewRequestDataEvent, ResourceViewDeleteResourceEvent,
                                       ResourceViewSaveFileEvent, ResourceViewRequestRenameFileEvent,
                                       ResourceViewRenameFileEvent, ResourceViewNextResourceEvent,
                                       ResourceViewPrevResourceEvent, ResourceViewParentFolderChangedEvent>;

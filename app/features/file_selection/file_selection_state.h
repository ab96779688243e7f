#pragma once

#include "core/domain/model/resource_file_container.h"
#include "core/presentation/widgets/lists/list_info.h"

#include <QtCore/QList>

#include <variant>

// The kinds of attachment lists the picker can show; `media` is images and videos together and
// `all` lists nothing here.
enum class FileSelectionListType { all, file, audio, image, media, video };

// The attachment picker's state. Attachments are the same when their records have the same row id.
struct FileSelectionState
{
    bool isLoading = false;
    FileSelectionListType listType = FileSelectionListType::all;
    QList<ListSection> sections;
    QList<ListItemRef> items; // FileItemInfo, AudioItemInfo or ImageItemInfo rows
    QList<ResourceFileContainer> initialFiles; // what the task carries now
    QList<ResourceFileContainer> attachedFiles; // picked, not carried yet
    QList<ResourceFileContainer> detachedFiles; // carried, un-picked

    // Carried or picked, and not un-picked.
    bool isSelected(const ResourceFileContainer &file) const;
    static bool sameAttachment(const ResourceFileContainer &a, const ResourceFileContainer &b);
    static bool contains(const QList<ResourceFileContainer> &files, const ResourceFileContainer &file);
};

// (Re)loads the task's attachments of the kind and the stored attachments; the picks are kept.
struct FsRequestDataEvent
{ };

// Toggles the selection of one attachment.
struct FsSelectItemEvent
{
    ResourceFileContainer fileItem;
};

using FileSelectionEvent = std::variant<FsRequestDataEvent, FsSelectItemEvent>;

// What the picker hands back after "save_title".
struct FileSelection
{
    QList<ResourceFileContainer> attachedFiles;
    QList<ResourceFileContainer> detachedFiles;
};

#pragma once

#include "core/domain/model/resource_file_container.h"
#include "features/shared/edit/file_display_data.h"
#include "features/shared/popup/selection_list_item.h"

#include <QtCore/QList>
#include <QtCore/QStringList>

#include <optional>
#include <variant>

// The file-folder dialog's state: the name being typed, the chosen parent folder (none: no parent)
// and the attachments the folder will hold, shown by name and size. `fileUuids` names the
// attachment of each row (rows are told apart by attachment, not by name).
struct FileFolderState
{
    QString title;
    std::optional<SelectionListItem> parentFolder;
    QList<FileDisplayData> files;
    QStringList fileUuids;
};

struct FileFolderInitEvent
{ };
struct FileFolderTitleChangedEvent
{
    QString title;
};
// None (or the picker's no-folder row) clears the parent.
struct FileFolderParentChangedEvent
{
    std::optional<SelectionListItem> parentFolder;
};
struct FileFolderSaveEvent
{ };
struct FileFolderFilesAddedEvent
{
    QList<ResourceFileContainer> files;
};
// Takes the attachment of one shown row out of the folder.
struct FileFolderFileDetachedEvent
{
    QString uuid;
};

using FileFolderEvent =
    std::variant<FileFolderInitEvent, FileFolderTitleChangedEvent, FileFolderParentChangedEvent,
                 FileFolderSaveEvent, FileFolderFilesAddedEvent, FileFolderFileDetachedEvent>;

#pragma once

#include "features/shared/popup/selection_list_item.h"

#include <QtCore/QString>

#include <optional>
#include <variant>

// What the user edits in the folder editor. A change is a copy.
struct EditFolderState
{
    QString title;
    QString memo;
    // The picker's row as it came (its no-folder row included); none: a root folder.
    std::optional<SelectionListItem> parentFolder;
    bool isFavorite = false;
    bool showMemo = false; // the editor opens on the memo
};

struct EditFolderTitleChanged
{
    QString title;
};
// Ignored when the edited folder is stored and the item is the folder itself or lies below it.
struct EditFolderParentChanged
{
    SelectionListItem item;
};
struct EditFolderFavoriteChanged
{
    bool isFavorite = false;
};
struct EditFolderMemoChanged
{
    QString memo;
};
// Writes the folder; an editor saves once, further saves are ignored.
struct EditFolderSave
{ };

using EditFolderEvent = std::variant<EditFolderTitleChanged, EditFolderParentChanged,
                                     EditFolderFavoriteChanged, EditFolderMemoChanged, EditFolderSave>;

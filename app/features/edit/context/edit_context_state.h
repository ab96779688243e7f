#pragma once

#include "features/shared/popup/selection_list_item.h"

#include <QtCore/QString>

#include <optional>
#include <variant>

// What the user edits in the context editor. A change is a copy.
struct EditContextState
{
    QString title;
    QString memo;
    // The picker's row as it came (its no-context row included); none: a root context.
    std::optional<SelectionListItem> parentContext;
    bool isFavorite = false;
    bool showMemo = false; // the editor opens on the memo
};

struct EditContextTitleChanged
{
    QString title;
};
// Ignored when the edited context is stored and the item is the context itself or lies below it.
struct EditContextParentChanged
{
    SelectionListItem item;
};
struct EditContextFavoriteChanged
{
    bool isFavorite = false;
};
struct EditContextMemoChanged
{
    QString memo;
};
// Writes the context; an editor saves once, further saves are ignored.
struct EditContextSave
{ };

using EditContextEvent = std::variant<EditContextTitleChanged, EditContextParentChanged,
                                      EditContextFavoriteChanged, EditContextMemoChanged, EditContextSave>;

#pragma once

#include "core/presentation/widgets/popup_menu_item_data.h"

#include <QtCore/QList>

#include <functional>

class ContextItemInfo;

// The right-click menu of a context row in the context tree. "priority", "color" and the row of
// the tasks without context cannot be edited or deleted, the built-in contexts cannot be copied,
// and the row of the tasks without context has every entry disabled. Deleting asks nothing (the
// trash restores a context). An entry whose action is not given shows disabled.
class ContextRowMenu
{
public:
    using Action = std::function<void()>;

    struct Actions
    {
        Action edit;
        Action toggleFavorite;
        Action copy;
        Action remove;
    };

    static QList<PopupMenuItemData> entries(const ContextItemInfo &row, const Actions &actions);

private:
    ContextRowMenu() = delete;
};

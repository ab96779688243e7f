#pragma once

#include "core/presentation/widgets/popup_menu_item_data.h"

#include <QtCore/QList>

#include <functional>

class TaskItemInfo;

// The right-click menu of a row of the tasks without context. Every row is an open task, so the
// completion and skip entries have one text each, and the favourite entry reads "add" on every row
// (it toggles). No cancel, activate or archive entries; deleting asks nothing. An entry whose action
// is not given shows disabled.
class NoContextMenu
{
public:
    using Action = std::function<void()>;

    struct Actions
    {
        Action complete;
        Action skip;
        Action edit;
        Action toggleFavorite;
        Action moveToOtherProject;
        Action convertToProject;
        Action copy;
        Action remove;
    };

    static QList<PopupMenuItemData> entries(const TaskItemInfo &row, const Actions &actions);

private:
    NoContextMenu() = delete;
};

#pragma once

#include "core/presentation/widgets/popup_menu_item_data.h"

#include <QtCore/QList>

#include <functional>

class ContextItemInfo;
class FolderItemInfo;
class ProjectItemInfo;
class TaskItemInfo;

// The favourites' own right-click menus, one per row kind. They are not the full menus of the
// other lists: no cancel or archive entries, the task menu's favourite entry always removes, the
// folder menu has no favourite entry. An entry whose action is not given shows disabled; the
// built-in objects cannot be copied or deleted, the inbox and "1_step_actions" neither completed
// nor edited.
class FavoritesMenus
{
public:
    using Action = std::function<void()>;

    struct Actions
    {
        Action toggleCompletion;
        Action toggleRepetitionSkipped;
        Action edit;
        Action toggleFavorite;
        Action moveToOtherProject;
        Action convertToProject;
        Action copy;
        Action remove;
    };

    static QList<PopupMenuItemData> taskMenu(const TaskItemInfo &row, const Actions &actions);
    static QList<PopupMenuItemData> projectMenu(const ProjectItemInfo &row, const Actions &actions);
    static QList<PopupMenuItemData> contextMenu(const ContextItemInfo &row, const Actions &actions);
    static QList<PopupMenuItemData> folderMenu(const FolderItemInfo &row, const Actions &actions);

private:
    FavoritesMenus() = delete;
};

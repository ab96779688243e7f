#pragma once

#include "core/presentation/widgets/popup_menu_item_data.h"

#include <QtCore/QList>

#include <functional>

class FolderItemInfo;
class TaskItemInfo;

// The right-click menus of the search rows. An entry whose action is not given is disabled; the
// built-in objects cannot be copied.
class SearchRowMenus
{
public:
    using Action = std::function<void()>;

    struct TaskActions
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

    struct FolderActions
    {
        Action edit;
        Action copy;
        Action remove;
    };

    static QList<PopupMenuItemData> taskMenu(const TaskItemInfo &row, const TaskActions &actions);
    static QList<PopupMenuItemData> folderMenu(const FolderItemInfo &row, const FolderActions &actions);
};

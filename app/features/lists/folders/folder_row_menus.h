#pragma once

#include "core/presentation/widgets/popup_menu_item_data.h"

#include <QtCore/QList>

#include <functional>

class FolderItemInfo;
class ProjectItemInfo;

// The right-click menus of the folder and project rows of a folder level. An entry whose action is
// not given is shown disabled; the copy entries stay disabled while there is no clipboard to copy
// to. The built-in projects ("vorn_box", "1_step_actions") offer nothing.
class FolderRowMenus
{
public:
    using Action = std::function<void()>;

    struct Actions
    {
        Action toggleCompletion; // projects only
        Action edit;
        Action toggleFavorite;
        Action copy;
        Action toggleCancelled;
        Action archive;
        Action remove;
    };

    static QList<PopupMenuItemData> folderMenu(const FolderItemInfo &row, const Actions &actions);
    static QList<PopupMenuItemData> projectMenu(const ProjectItemInfo &row, const Actions &actions);
    static bool isSystemProject(const QString &uuid);
};

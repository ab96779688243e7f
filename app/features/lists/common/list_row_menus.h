#pragma once

#include "core/presentation/widgets/popup_menu_item_data.h"

#include <QtCore/QList>

#include <functional>

class ListItemInfo;
class ProjectItemInfo;
class TaskItemInfo;

// The right-click menus of task and project rows in the lists. The list gives what each entry does;
// an entry whose action the list does not give is shown disabled. The built-in objects cannot be
// copied.
class ListRowMenus
{
public:
    using Action = std::function<void()>;

    // One menu entry with its translated title; enabled only when `action` is given.
    static PopupMenuItemData entry(const char *key, const Action &action, bool enabled = true);
    // The copy entry of a row: `action` (ListRowActions::copyAction); disabled for the built-in
    // objects and while nothing takes copies.
    static PopupMenuItemData copyEntry(const char *key, const ListItemInfo &row, const Action &action,
                                       bool enabled = true);
    // Whether a uuid names one of the built-in objects, which cannot be copied.
    static bool isSystemObject(const QString &uuid);

    struct TaskActions
    {
        Action toggleCompletion;
        Action toggleRepetitionSkipped;
        Action edit;
        Action toggleFavorite;
        Action moveToOtherProject;
        Action convertToProject;
        Action copy;
        Action toggleCancelled;
        Action archive;
        Action remove;
    };

    struct ProjectActions
    {
        Action toggleCompletion;
        Action edit;
        Action toggleFavorite;
        Action copy;
        Action toggleCancelled;
        Action archive;
        Action remove;
    };

    static QList<PopupMenuItemData> taskMenu(const TaskItemInfo &row, const TaskActions &actions);
    // `dividerAfterEdit` puts a separator between the edit and the favourite entries.
    static QList<PopupMenuItemData> projectMenu(const ProjectItemInfo &row, const ProjectActions &actions,
                                                bool dividerAfterEdit = false);
};

/*
 * Builds the right-click menu of each favourite row kind as a plain list of entries and dividers.
 * Each builder reads the row's flags to choose between opposite labels and to switch off what a
 * built-in object must not do, then binds the caller's callbacks. Nothing is stored between calls,
 * so a menu shows the row as it was when the menu was built.
 */
#include "features/lists/favorites/favorites_menus.h"

#include "core/presentation/widgets/lists/list_item_info.h"
#include "features/lists/common/list_row_menus.h"

namespace {

PopupMenuItemData entry(const char *key, const FavoritesMenus::Action &action, bool enabled = true)
{
    return ListRowMenus::entry(key, action, enabled);
}

bool isOwnProject(const QString &uuid)
{
    // These two projects are matched by uuid. Their menu keeps the favourite entry usable, while
    // completing and editing are switched off; deletion is decided separately by isSystemObject.
    return uuid == u"vorn_box" || uuid == u"1_step_actions";
}

} // namespace

QList<PopupMenuItemData> FavoritesMenus::taskMenu(const TaskItemInfo &row, const Actions &actions)
{
    const bool builtIn = ListRowMenus::isSystemObject(row.uuid);
    QList<PopupMenuItemData> menu;
    // One callback serves both directions: the label alone follows the row, so a completed task
    // offers "mark_as_not_complete_title" and an open one "mark_as_complete_title".
    menu.append(entry(row.completed ? "mark_as_not_complete_title" : "mark_as_complete_title",
                      actions.toggleCompletion));
    // Skipping applies to one occurrence of a repetition, so a task that does not recur gets no
    // such entry at all rather than a disabled one.
    if (row.isRecurring)
        menu.append(entry(row.isSkipped ? "mark_as_active_title" : "skip_repetition_title",
                          actions.toggleRepetitionSkipped));
    menu.append(entry("context_menu_edit_task", actions.edit));
    menu.append(PopupMenuDividerData());
    menu.append(entry("remove_from_fav_title", actions.toggleFavorite));
    menu.append(entry("move_to_other_project", actions.moveToOtherProject));
    menu.append(entry("convert_to_project", actions.convertToProject));
    // Passed with an empty action and enabled set to false, so the entry keeps its place in the
    // menu but cannot be chosen.
    menu.append(entry("export_as_pdf", {}, false));
    menu.append(PopupMenuDividerData());
    menu.append(ListRowMenus::copyEntry("action_copy_task", row, actions.copy));
    menu.append(PopupMenuDividerData());
    menu.append(entry("delete_task_title", actions.remove, !builtIn));
    return menu;
}

QList<PopupMenuItemData> FavoritesMenus::projectMenu(const ProjectItemInfo &row, const Actions &actions)
{
    const bool builtIn = ListRowMenus::isSystemObject(row.uuid);
    const bool own = isOwnProject(row.uuid);
    QList<PopupMenuItemData> menu;
    // The own-project test, not the built-in test, controls this entry and the edit entry. For
    // "1_step_actions" both come out disabled, whatever the completed flag says.
    menu.append(entry(row.completed ? "mark_as_not_complete_title" : "mark_as_complete_title",
                      actions.toggleCompletion, !own));
    menu.append(entry("context_menu_edit_project", actions.edit, !own));
    menu.append(PopupMenuDividerData());
    // Unlike the task menu, the label follows the row's flag, so a row that is no longer a
    // favourite offers to be added again.
    menu.append(entry(row.isFavorite ? "remove_from_fav_title" : "add_to_fav_title", actions.toggleFavorite));
    menu.append(PopupMenuDividerData());
    menu.append(ListRowMenus::copyEntry("action_copy_project", row, actions.copy));
    menu.append(PopupMenuDividerData());
    menu.append(entry("delete_project_title", actions.remove, !builtIn));
    return menu;
}

QList<PopupMenuItemData> FavoritesMenus::contextMenu(const ContextItemInfo &row, const Actions &actions)
{
    const bool builtIn = ListRowMenus::isSystemObject(row.uuid);
    QList<PopupMenuItemData> menu;
    menu.append(entry("context_menu_edit_context", actions.edit));
    menu.append(PopupMenuDividerData());
    menu.append(entry(row.isFavorite ? "remove_from_fav_title" : "add_to_fav_title", actions.toggleFavorite));
    menu.append(PopupMenuDividerData());
    menu.append(ListRowMenus::copyEntry("action_copy_context", row, actions.copy));
    menu.append(entry("delete_context_title", actions.remove, !builtIn));
    return menu;
}

QList<PopupMenuItemData> FavoritesMenus::folderMenu(const FolderItemInfo &row, const Actions &actions)
{
    const bool builtIn = ListRowMenus::isSystemObject(row.uuid);
    QList<PopupMenuItemData> menu;
    menu.append(entry("context_menu_edit_folder", actions.edit));
    menu.append(PopupMenuDividerData());
    menu.append(ListRowMenus::copyEntry("action_copy_category", row, actions.copy));
    menu.append(PopupMenuDividerData());
    menu.append(entry("delete_folder_title", actions.remove, !builtIn));
    return menu;
}

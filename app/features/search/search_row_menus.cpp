/*
 * Puts together the right-click menus of task and folder rows as lists of entry data. The row's
 * state picks the titles and decides which entries are present or enabled, and the caller's
 * actions supply what each entry does. Nothing is run here, and the shared helpers turn title keys
 * and actions into entries.
 */
#include "features/search/search_row_menus.h"

#include "core/presentation/widgets/lists/list_item_info.h"
#include "features/lists/common/list_row_menus.h"

QList<PopupMenuItemData> SearchRowMenus::taskMenu(const TaskItemInfo &row, const TaskActions &actions)
{
    const bool cancelled = row.cancelled;
    QList<PopupMenuItemData> menu;
    // The title names the result of the tap: a completed row offers "mark_as_not_complete_title".
    // A cancelled task keeps the entry, but disabled, so the menu's layout does not shift.
    menu.append(ListRowMenus::entry(row.completed ? "mark_as_not_complete_title" : "mark_as_complete_title",
                                    actions.toggleCompletion, !cancelled));
    // Only a recurring task has a repetition to skip, so for other tasks the entry is left out and
    // not just disabled.
    if (row.isRecurring)
        menu.append(ListRowMenus::entry(row.isSkipped ? "mark_as_active_title" : "skip_repetition_title",
                                        actions.toggleRepetitionSkipped));
    menu.append(ListRowMenus::entry("context_menu_edit_task", actions.edit));
    menu.append(PopupMenuDividerData());
    // Follows the same pattern as completion: the title is the opposite of the present state, and
    // a cancelled task cannot use it.
    menu.append(ListRowMenus::entry(row.isFavorite ? "remove_from_fav_title" : "add_to_fav_title",
                                    actions.toggleFavorite, !cancelled));
    menu.append(ListRowMenus::entry("move_to_other_project", actions.moveToOtherProject));
    menu.append(ListRowMenus::entry("convert_to_project", actions.convertToProject));
    // Has no action and is disabled for each task, whatever the caller passes.
    menu.append(ListRowMenus::entry("export_as_pdf", {}, false));
    menu.append(PopupMenuDividerData());
    menu.append(ListRowMenus::copyEntry("action_copy_task", row, actions.copy));
    menu.append(PopupMenuDividerData());
    menu.append(ListRowMenus::entry("delete_task_title", actions.remove));
    return menu;
}

QList<PopupMenuItemData> SearchRowMenus::folderMenu(const FolderItemInfo &row, const FolderActions &actions)
{
    QList<PopupMenuItemData> menu;
    menu.append(ListRowMenus::entry("context_menu_edit_folder", actions.edit));
    menu.append(PopupMenuDividerData());
    menu.append(ListRowMenus::copyEntry("action_copy_category", row, actions.copy));
    menu.append(PopupMenuDividerData());
    menu.append(ListRowMenus::entry("delete_folder_title", actions.remove));
    return menu;
}

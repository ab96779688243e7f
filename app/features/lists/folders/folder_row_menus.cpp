/*
 * Builds the right-click menus of folder and project rows as flat lists of entries and dividers.
 * Both builders read the row's flags once, when called, to choose labels and enabled states, and
 * attach the callbacks the caller supplies without running them. A menu is thus a snapshot: when
 * the row changes, it has to be built again.
 */
#include "features/lists/folders/folder_row_menus.h"

#include "core/presentation/widgets/lists/list_item_info.h"
#include "features/lists/common/list_row_menus.h"

// Compares with two fixed ids, exactly and case-sensitively; any other uuid, an empty one
// included, counts as an ordinary row.
bool FolderRowMenus::isSystemProject(const QString &uuid)
{
    return uuid == u"vorn_box" || uuid == u"1_step_actions";
}

QList<PopupMenuItemData> FolderRowMenus::folderMenu(const FolderItemInfo &row, const Actions &actions)
{
    const bool cancelled = row.cancelled;
    const auto entry = ListRowMenus::entry;
    QList<PopupMenuItemData> menu;
    menu.append(entry("context_menu_edit_folder", actions.edit, true));
    menu.append(PopupMenuDividerData());
    menu.append(entry(row.isFavorite ? "remove_from_fav_title" : "add_to_fav_title", actions.toggleFavorite,
                      !cancelled));
    menu.append(PopupMenuDividerData());
    // The built-in folders can be copied too, as every folder can.
    menu.append(entry("action_copy_category", actions.copy, !isSystemProject(row.uuid)));
    menu.append(PopupMenuDividerData());
    menu.append(entry(cancelled ? "activate_category" : "cancel_category", actions.toggleCancelled, true));
    menu.append(PopupMenuDividerData());
    // A cancelled folder gets no archive entry at all, while its favourite entry stays visible but
    // disabled. An active folder yields ten items (six entries, four dividers), a cancelled one
    // nine.
    if (!cancelled)
        menu.append(entry("archive_category", actions.archive, true));
    menu.append(entry("delete_folder_title", actions.remove, true));
    return menu;
}

QList<PopupMenuItemData> FolderRowMenus::projectMenu(const ProjectItemInfo &row, const Actions &actions)
{
    const bool cancelled = row.cancelled;
    // Joined into the enabled flag of each entry built through `entry` below, so a built-in
    // project keeps the same menu layout with those entries greyed out.
    const bool system = isSystemProject(row.uuid);
    const auto entry = ListRowMenus::entry;
    QList<PopupMenuItemData> menu;
    menu.append(entry(row.completed ? "mark_as_not_complete_title" : "mark_as_complete_title",
                      actions.toggleCompletion, !system && !cancelled));
    menu.append(entry("context_menu_edit_project", actions.edit, !system));
    menu.append(PopupMenuDividerData());
    menu.append(entry(row.isFavorite ? "remove_from_fav_title" : "add_to_fav_title", actions.toggleFavorite,
                      !system && !cancelled));
    menu.append(PopupMenuDividerData());
    menu.append(ListRowMenus::copyEntry("action_copy_project", row, actions.copy));
    menu.append(PopupMenuDividerData());
    menu.append(entry(cancelled ? "activate_project" : "cancel_project", actions.toggleCancelled, !system));
    menu.append(PopupMenuDividerData());
    if (!cancelled)
        menu.append(entry("archive_project", actions.archive, !system));
    menu.append(entry("delete_project_title", actions.remove, !system));
    return menu;
}

/*
 * Builds the menu entries of one task row in a fixed order, in groups parted by dividers; the
 * callbacks come from the caller, and nothing is run here.
 */
#include "features/lists/contexts/no_context_menu.h"

#include "core/presentation/widgets/lists/list_item_info.h"
#include "features/lists/common/list_row_menus.h"

QList<PopupMenuItemData> NoContextMenu::entries(const TaskItemInfo &row, const Actions &actions)
{
    QList<PopupMenuItemData> menu;
    menu.append(ListRowMenus::entry("complete_title", actions.complete));
    // Skipping concerns a single occurrence, so a task that does not repeat gets no such entry.
    if (row.isRecurring)
        menu.append(ListRowMenus::entry("skip_this_repetition", actions.skip));
    menu.append(ListRowMenus::entry("context_menu_edit_task", actions.edit));
    menu.append(PopupMenuDividerData());
    menu.append(ListRowMenus::entry("add_to_fav_title", actions.toggleFavorite));
    menu.append(ListRowMenus::entry("move_to_other_project", actions.moveToOtherProject));
    menu.append(ListRowMenus::entry("convert_to_project", actions.convertToProject));
    // No action exists for this entry, so it is passed an empty one and shows disabled.
    menu.append(ListRowMenus::entry("export_as_pdf", {}, false));
    menu.append(PopupMenuDividerData());
    menu.append(ListRowMenus::copyEntry("action_copy_task", row, actions.copy));
    menu.append(PopupMenuDividerData());
    menu.append(ListRowMenus::entry("delete_task_title", actions.remove));
    return menu;
}

/*
 * Builds one fixed sequence of entries and dividers for a context row; the row's uuid decides
 * which entries are enabled, so the menu keeps its shape for every row.
 */
#include "features/lists/contexts/context_row_menu.h"

#include "core/presentation/widgets/lists/list_item_info.h"
#include "features/lists/common/list_row_menus.h"
#include "features/lists/common/system_contexts.h"

QList<PopupMenuItemData> ContextRowMenu::entries(const ContextItemInfo &row, const Actions &actions)
{
    // For "color", fixed is true and noContext false: edit and delete are off, while this test
    // leaves favourite and copy on. The row without context sets both, which turns off all four.
    const bool noContext = row.uuid == QStringView(SystemContexts::noContextUuid);
    const bool group = row.uuid == u"priority" || row.uuid == u"color";
    const bool fixed = noContext || group;
    QList<PopupMenuItemData> menu;
    menu.append(ListRowMenus::entry("context_menu_edit_context", actions.edit, !fixed));
    menu.append(PopupMenuDividerData());
    menu.append(ListRowMenus::entry(row.isFavorite ? "remove_from_fav_title" : "add_to_fav_title",
                                    actions.toggleFavorite, !noContext));
    menu.append(PopupMenuDividerData());
    menu.append(ListRowMenus::copyEntry("action_copy_context", row, actions.copy, !noContext));
    menu.append(PopupMenuDividerData());
    menu.append(ListRowMenus::entry("delete_context_title", actions.remove, !fixed));
    return menu;
}

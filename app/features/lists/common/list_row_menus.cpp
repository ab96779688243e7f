/*
 * Lays out the context menus of task and project rows from the row's state and the actions the
 * caller supplies. Both menus pass their actions through one helper that enables an entry only if
 * it has something to run. Flags of the row pick between opposite titles, such as cancel and
 * activate, while the action stays the same, so the caller must supply one that toggles.
 */
#include "features/lists/common/list_row_menus.h"

#include "core/common/localization/localization.h"
#include "core/presentation/widgets/lists/list_item_info.h"
#include "features/lists/common/list_items_factory.h"

// `enabled` can only restrict: true with an empty action still gives a disabled entry, so callers
// can pass on missing handlers unchecked.
PopupMenuItemData ListRowMenus::entry(const char *key, const Action &action, bool enabled)
{
    return PopupMenuItemData(QIcon(), translate(QString::fromLatin1(key)), action, enabled && bool(action));
}

// Three things must hold for a copy: the caller allows it, an action exists and the uuid is not a
// built-in one.
PopupMenuItemData ListRowMenus::copyEntry(const char *key, const ListItemInfo &row, const Action &action,
                                          bool enabled)
{
    return entry(key, action, enabled && !isSystemObject(row.uuid));
}

bool ListRowMenus::isSystemObject(const QString &uuid)
{
    return ListItemsFactory::builtInObjectUuids().contains(uuid);
}

// The order of the appends is the order on screen. Entries that do not apply are either disabled,
// which keeps the layout steady, or left out, as skipping is for a task that does not recur.
QList<PopupMenuItemData> ListRowMenus::taskMenu(const TaskItemInfo &row, const TaskActions &actions)
{
    const bool cancelled = row.cancelled;
    QList<PopupMenuItemData> menu;
    // A cancelled task must be activated before its completion or favourite state can change from
    // here; a completed and cancelled one shows the "not complete" title, disabled.
    menu.append(entry(row.completed ? "mark_as_not_complete_title" : "mark_as_complete_title",
                      actions.toggleCompletion, !cancelled));
    if (row.isRecurring)
        menu.append(entry(row.isSkipped ? "mark_as_active_title" : "skip_repetition_title",
                          actions.toggleRepetitionSkipped));
    menu.append(entry("context_menu_edit_task", actions.edit));
    menu.append(PopupMenuDividerData());
    menu.append(entry(row.isFavorite ? "remove_from_fav_title" : "add_to_fav_title", actions.toggleFavorite,
                      !cancelled));
    menu.append(entry("move_to_other_project", actions.moveToOtherProject));
    menu.append(entry("convert_to_project", actions.convertToProject));
    menu.append(entry("export_as_pdf", {}, false));
    menu.append(PopupMenuDividerData());
    menu.append(copyEntry("action_copy_task", row, actions.copy));
    menu.append(PopupMenuDividerData());
    menu.append(entry(cancelled ? "activate_task" : "cancel_task", actions.toggleCancelled));
    menu.append(PopupMenuDividerData());
    // Archiving is left out for a cancelled task, while deleting stays available.
    if (!cancelled)
        menu.append(entry("archive_task", actions.archive));
    menu.append(entry("delete_task_title", actions.remove));
    return menu;
}

// Follows the task menu's rules for cancelled rows, without the entries for skipping, moving and
// converting.
QList<PopupMenuItemData> ListRowMenus::projectMenu(const ProjectItemInfo &row, const ProjectActions &actions,
                                                   bool dividerAfterEdit)
{
    const bool cancelled = row.cancelled;
    QList<PopupMenuItemData> menu;
    menu.append(entry(row.completed ? "mark_as_not_complete_title" : "mark_as_complete_title",
                      actions.toggleCompletion, !cancelled));
    menu.append(entry("context_menu_edit_project", actions.edit));
    // Without this divider, edit and favourite form one group.
    if (dividerAfterEdit)
        menu.append(PopupMenuDividerData());
    menu.append(entry(row.isFavorite ? "remove_from_fav_title" : "add_to_fav_title", actions.toggleFavorite,
                      !cancelled));
    menu.append(PopupMenuDividerData());
    menu.append(copyEntry("action_copy_project", row, actions.copy));
    menu.append(PopupMenuDividerData());
    menu.append(entry(cancelled ? "activate_project" : "cancel_project", actions.toggleCancelled));
    menu.append(PopupMenuDividerData());
    if (!cancelled)
        menu.append(entry("archive_project", actions.archive));
    menu.append(entry("delete_project_title", actions.remove));
    return menu;
}

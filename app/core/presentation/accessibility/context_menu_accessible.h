#pragma once

class ContextMenuView;

// Screen readers see a context menu as a popup menu whose entries are menu items (separators
// between them), each named by its title, disabled where it cannot be chosen, focused while the
// keyboard is on it, and chosen by its Press action as a click chooses it.
namespace context_menu_accessible {

// Makes the menus known to screen readers (once; later calls do nothing).
void install();
// Tells screen readers that the keyboard moved to entry `index` of `menu`.
void focusMoved(ContextMenuView *menu, int index);

} // namespace context_menu_accessible

#pragma once

// A row's right-click menu as a person opens it: a right click through the row's top-level window,
// then a click on an entry of the menu that opens over that window.
#include "core/presentation/widgets/context_menu.h"
#include "core/presentation/widgets/md_button.h"
#include "core/presentation/widgets/message_dialog.h"
#include "core/presentation/widgets/overlay_route.h"
#include "core/presentation/widgets/root_navigator.h"
#include "support/test_support.h"

#include <QtTest/QTest>
#include <QtWidgets/QWidget>

#include <optional>

namespace row_menu {

// The menu open over `window`, if any.
inline ContextMenuView *openMenu(QWidget *window)
{
    OverlayRoute *route = RootNavigator::of(window)->topRoute();
    return route && !route->isClosing() ? route->findChild<ContextMenuView *>() : nullptr;
}

// Right-clicks `row` at `at` (its own coordinates; a point left of its centre by default, on its
// title) through its window and returns the menu that opens, or null.
inline ContextMenuView *open(QWidget *row, std::optional<QPoint> at = std::nullopt)
{
    QWidget *window = row->window();
    const QPoint point = row->mapTo(window, at.value_or(QPoint(row->width() / 3, row->height() / 2)));
    QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, point);
    ContextMenuView *menu = nullptr;
    testing_support::waitUntil([&] { return (menu = openMenu(window)) != nullptr; });
    return menu;
}

// The index of the entry titled `title` in `menu`, or -1.
inline int indexOf(const ContextMenuView *menu, const QString &title)
{
    const QList<PopupMenuItemData> &entries = menu->entries();
    for (int i = 0; i < entries.size(); ++i)
        if (!entries[i].isDivider() && entries[i].title == title)
            return i;
    return -1;
}

// The entry titled `title` of `menu`, if it has one.
inline std::optional<PopupMenuItemData> entry(const ContextMenuView *menu, const QString &title)
{
    const int index = indexOf(menu, title);
    return index < 0 ? std::nullopt : std::optional(menu->entries().at(index));
}

// Clicks the entry titled `title` of the menu open over `row`'s window (opening it first when none
// is open) through the window, and waits until the menu has gone. False when there is no such
// entry or the menu stays open (a disabled entry).
inline bool choose(QWidget *row, const QString &title)
{
    QWidget *window = row->window();
    ContextMenuView *menu = openMenu(window);
    if (!menu)
        menu = open(row);
    if (!menu)
        return false;
    const int index = indexOf(menu, title);
    if (index < 0)
        return false;
    const QPoint point = menu->mapTo(window, menu->entryRect(index).center());
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, point);
    return testing_support::waitUntil([&] { return openMenu(window) == nullptr; }, 3000);
}

// The message dialog shown over `window`, once it is there, or null.
inline MessageDialog *dialog(QWidget *window)
{
    MessageDialog *found = nullptr;
    testing_support::waitUntil([&] {
        OverlayRoute *route = RootNavigator::of(window)->topRoute();
        found = route && !route->isClosing() ? route->findChild<MessageDialog *>() : nullptr;
        return found && found->isVisible();
    });
    return found;
}

// Closes the message dialog over `window` with a click on its first button, through the window.
inline bool closeDialog(QWidget *window)
{
    MessageDialog *shown = dialog(window);
    if (!shown || shown->buttons().isEmpty())
        return false;
    QWidget *button = shown->buttons().first();
    // The dialog slides in: click once it stands still inside the window.
    QPoint point;
    int stillFor = 0;
    testing_support::waitUntil([&] {
        const QPoint now = button->mapTo(window, button->rect().center());
        stillFor = now == point && window->rect().contains(now) ? stillFor + 1 : 0;
        point = now;
        QTest::qWait(40);
        return stillFor >= 3;
    });
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, point);
    return testing_support::waitUntil([&] {
        OverlayRoute *route = RootNavigator::of(window)->topRoute();
        return !route || route->isClosing();
    });
}

} // namespace row_menu

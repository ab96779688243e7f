/*
 * Checks the context menu of a region and the tooltip bubble, both shown above the pages of a
 * window. Tests click on real widgets, then look at the navigator's top route to see what is open,
 * and at logs filled by callbacks to see what was run or reported. Opening can be checked right
 * after the click, but closing is reported later, so each test waits for the log or the state to
 * change before going on. The tooltip is shown and hidden through its controller, also while a
 * dialog is open.
 */
#include "core/presentation/widgets/context_menu.h"
#include "core/presentation/widgets/overlay_route.h"
#include "core/presentation/widgets/qv_context_menu_region.h"
#include "core/presentation/widgets/qv_tooltip.h"
#include "core/presentation/widgets/root_navigator.h"
#include "core/presentation/widgets/tap_area.h"
#include "core/presentation/widgets/ui_icons.h"
#include "support/test_support.h"
#include "support/widget_test_window.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

namespace {

using testing_support::waitUntil;

struct MenuLog
{
    // Names of the entries that were run, in order.
    QStringList actions;
    // One value for each report of the region: true when a menu opens, false when it closes. A
    // full round adds two, which the tests use to wait for the end of a menu.
    QList<bool> states;
};

// The divider is an element of the list like the others, so Complete is 0, the divider 1 and
// Delete 2; the last argument of Delete makes it disabled. The actions hold a reference to the
// log, which must live as long as they can be run.
QList<PopupMenuItemData> entries(MenuLog &log)
{
    return { PopupMenuItemData(UiIcons::done(), QStringLiteral("Complete"),
                               [&log] { log.actions.append("complete"); }),
             PopupMenuDividerData(),
             PopupMenuItemData(
                 UiIcons::close(), QStringLiteral("Delete"), [&log] { log.actions.append("delete"); },
                 false) };
}

// Looks at the top route alone. Null means that nothing is open or that the top route is no menu.
ContextMenuView *openMenu(QWidget *window)
{
    OverlayRoute *route = RootNavigator::of(window)->topRoute();
    return route ? route->findChild<ContextMenuView *>() : nullptr;
}

QVContextMenuRegion *makeRegion(TestWindow &window, MenuLog &log, QList<PopupMenuItemData> items)
{
    return window.add(new QVContextMenuRegion(new QLabel(QStringLiteral("row")), std::move(items),
                                              [&log](bool open) { log.states.append(open); }));
}

TEST(ContextMenuRegionTest, RightClickWithoutEntriesOpensNothing)
{
    TestWindow window;
    MenuLog log;
    QVContextMenuRegion *region = makeRegion(window, log, {});
    // The click goes to the label inside the region, as a user's would, so the region has to
    // notice a click on its child.
    QTest::mouseClick(region->findChild<QLabel *>(), Qt::RightButton);
    EXPECT_FALSE(RootNavigator::of(window.window())->canPop());
    EXPECT_TRUE(log.states.isEmpty());
}

TEST(ContextMenuRegionTest, MenuShowsEntriesAndSeparatorAndRunsTheChosenEntry)
{
    TestWindow window;
    MenuLog log;
    QVContextMenuRegion *region = makeRegion(window, log, entries(log));
    QTest::mouseClick(region->findChild<QLabel *>(), Qt::RightButton, {}, QPoint(4, 4));
    ContextMenuView *menu = openMenu(window.window());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(log.states, QList<bool> { true });
    EXPECT_EQ(menu->entryRect(0).height(), ContextMenuView::entryHeight);
    EXPECT_EQ(menu->entryRect(1).height(), ContextMenuView::dividerHeight);
    // QRect::bottom() is the last pixel inside the rectangle, so the next entry starts one further
    // down.
    EXPECT_EQ(menu->entryRect(2).top(), menu->entryRect(1).bottom() + 1);
    // The menu opens at the pointer.
    const QPoint pointer = region->mapTo(window.window(), QPoint(4, 4));
    EXPECT_EQ(menu->geometry().topLeft(), pointer);

    // A disabled entry must neither run its action nor close the menu; the actions compared below
    // would show a "delete".
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->entryRect(2).center()); // disabled
    EXPECT_NE(openMenu(window.window()), nullptr);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->entryRect(0).center());
    // The closing report comes some time after the click, so the checks below are valid only once
    // it has arrived.
    ASSERT_TRUE(waitUntil([&] { return log.states.size() == 2; }, 3000));
    EXPECT_EQ(log.actions, QStringList { QStringLiteral("complete") });
    EXPECT_EQ(log.states, (QList<bool> { true, false }));
    EXPECT_FALSE(RootNavigator::of(window.window())->canPop());
}

TEST(ContextMenuRegionTest, DismissingRunsNoActionAndReportsTheMenuClosed)
{
    TestWindow window;
    MenuLog log;
    QVContextMenuRegion *region = makeRegion(window, log, entries(log));
    QTest::mouseClick(region->findChild<QLabel *>(), Qt::RightButton);
    ASSERT_NE(openMenu(window.window()), nullptr);
    // A point near the far corner, well away from the menu that opened at the middle of the label.
    // The click goes to the route, which covers the page while the menu is open.
    QTest::mouseClick(RootNavigator::of(window.window())->topRoute(), Qt::LeftButton, {}, QPoint(990, 690));
    ASSERT_TRUE(waitUntil([&] { return log.states.size() == 2; }, 3000));
    EXPECT_TRUE(log.actions.isEmpty());

    // Opening again on the same region also shows that the first dismissal left it usable; Escape
    // then brings the reports to four.
    QTest::mouseClick(region->findChild<QLabel *>(), Qt::RightButton);
    QTest::keyClick(RootNavigator::of(window.window())->topRoute(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return log.states.size() == 4; }, 3000));
    EXPECT_TRUE(log.actions.isEmpty());
}

// A region given a builder makes its entries when a menu first opens, once; a builder that makes
// none opens nothing.
TEST(ContextMenuRegionTest, EntriesOfABuilderAreMadeWhenTheMenuFirstOpens)
{
    TestWindow window;
    MenuLog log;
    int builds = 0;
    QVContextMenuRegion *region = makeRegion(window, log, {});
    // The region was made with no entries, so whatever its menu shows has to come from the
    // builder. Setting it must not call it yet.
    region->setEntriesBuilder([&] {
        ++builds;
        return entries(log);
    });
    EXPECT_EQ(builds, 0);
    for (int round = 0; round < 2; ++round) {
        QTest::mouseClick(region->findChild<QLabel *>(), Qt::RightButton, {}, QPoint(4, 4));
        ContextMenuView *menu = openMenu(window.window());
        ASSERT_NE(menu, nullptr);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->entryRect(0).center());
        // Two reports for each round: the wait is for 2 in the first and 4 in the second, so the
        // second click cannot come before the first menu has closed.
        ASSERT_TRUE(waitUntil([&] { return log.states.size() == 2 * (round + 1); }, 3000));
    }
    // The second opening used the entries kept from the first.
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(log.actions, (QStringList { QStringLiteral("complete"), QStringLiteral("complete") }));

    // A new builder replaces the entries kept so far, so the next click has to call it: the count
    // goes to 2 even though no menu opens.
    region->setEntriesBuilder([&] {
        ++builds;
        return QList<PopupMenuItemData>();
    });
    QTest::mouseClick(region->findChild<QLabel *>(), Qt::RightButton);
    EXPECT_EQ(builds, 2);
    EXPECT_FALSE(RootNavigator::of(window.window())->canPop());
}

TEST(TooltipTest, ShownOnlyThroughTheControllerAndClosedByItsIconWithTheCheckBox)
{
    TestWindow window;
    QVTooltipController controller;
    QList<bool> closes;
    auto *tooltip =
        window.add(new QVTooltip(new QLabel(QStringLiteral("anchor")), QStringLiteral("Title"),
                                 QStringLiteral("Text"), QStringLiteral("https://example.org"), &controller,
                                 [&closes](bool dontShow) { closes.append(dontShow); }));
    // A click on the anchor is not a request to show the hint.
    QTest::mouseClick(tooltip->findChild<QLabel *>(), Qt::LeftButton);
    EXPECT_EQ(tooltip->bubble(), nullptr);

    // The box is ticked in the first round only. The second must report false, so a tick is not
    // carried over to the next bubble.
    for (bool check : { true, false }) {
        controller.show();
        QWidget *bubble = tooltip->bubble();
        ASSERT_NE(bubble, nullptr);
        EXPECT_TRUE(controller.isShown());
        // The bubble has to start at or below the anchor's lower edge, compared in window
        // coordinates.
        EXPECT_GE(bubble->geometry().top(),
                  tooltip->mapTo(window.window(), QPoint(0, tooltip->height())).y());

        // A click outside does not close it.
        QTest::mouseClick(RootNavigator::of(window.window())->topRoute(), Qt::LeftButton, {},
                          QPoint(990, 690));
        EXPECT_EQ(tooltip->bubble(), bubble);

        if (check)
            QTest::mouseClick(bubble->findChild<QWidget *>(QStringLiteral("dontShowAgainBox")),
                              Qt::LeftButton);
        QTest::mouseClick(bubble->findChild<TapArea *>(QStringLiteral("tooltipClose")), Qt::LeftButton, {},
                          QPoint(10, 10));
        // Closing takes a moment; showing the hint again before it is done would mix the two
        // rounds.
        ASSERT_TRUE(waitUntil([&] { return !controller.isShown(); }, 3000));
    }
    EXPECT_EQ(closes, (QList<bool> { true, false }));
}

TEST(TooltipTest, WaitsUntilTheDialogOverThePagesHasClosed)
{
    TestWindow window;
    QVTooltipController controller;
    auto *tooltip = window.add(new QVTooltip(new QLabel(QStringLiteral("anchor")), QStringLiteral("Title"),
                                             QStringLiteral("Text"), QStringLiteral("https://example.org"),
                                             &controller, [](bool) {}));
    auto *dialog = new OverlayRoute({ .closeOnEscape = true });
    auto *content = new QPushButton(QStringLiteral("OK"));
    content->setFixedSize(200, 60);
    dialog->setContent(content);
    RootNavigator *navigator = RootNavigator::of(window.window());
    navigator->push(dialog);

    // Asked for while the dialog is open, the hint stays away from it.
    controller.show();
    EXPECT_EQ(tooltip->bubble(), nullptr);
    EXPECT_EQ(navigator->topRoute(), dialog);

    // The dialog closes by the keyboard; the hint shows then.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return tooltip->bubble() != nullptr; }, 3000));
    EXPECT_TRUE(controller.isShown());

    // A hint hidden while it waits does not show when the next dialog closes.
    controller.hide();
    auto *second = new OverlayRoute({ .closeOnEscape = true });
    auto *secondContent = new QPushButton(QStringLiteral("OK"));
    secondContent->setFixedSize(200, 60);
    second->setContent(secondContent);
    navigator->push(second);
    // Asked for and withdrawn while the dialog is still open: nothing may be left waiting for its
    // end.
    controller.show();
    controller.hide();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !navigator->canPop(); }, 3000));
    // The bubble must stay away, which no condition can be polled for, so a late one gets 50 ms to
    // appear.
    QTest::qWait(50);
    EXPECT_EQ(tooltip->bubble(), nullptr);
}

} // namespace

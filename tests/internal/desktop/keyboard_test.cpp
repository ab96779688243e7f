/*
 * Checks that the shell can be used from the keyboard: history keys, accessible names and the Tab
 * order. The tests act on the whole window from DesktopFixture and read the result from the router
 * or from the application's focus widget. The focus test adds its own inspector and content
 * buttons to the scaffold's body, walks the Tab chain once forward and once backward from the same
 * first stop, and compares the two lists. Both walks depend on the window being active and on the
 * focus resting on that first stop when they begin.
 */
#include "core/presentation/desktop/d_inspector_bar.h"
#include "core/presentation/desktop/d_status_bar.h"
#include "desktop_fixture.h"
#include "internal/desktop/d_app_bar.h"
#include "internal/desktop/d_side_bar.h"
#include "internal/desktop/navigation_button.h"

#include <QtCore/QDir>
#include <QtGui/QAccessible>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>

namespace {

using KeyboardShellTest = DesktopFixture;

} // namespace

TEST_F(KeyboardShellTest, AltArrowsAndTheMouseSideButtonsGoBackAndForward)
{
    // Together with the start page this makes a history of "/daily_plan", "/projects" and
    // "/favorites", so there is a page to go back to and one to return to.
    go("/projects");
    go("/favorites");
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    ASSERT_TRUE(state().canGoBack);
    const struct
    {
        bool key;
        bool forward;
        const char *location;
    } steps[] = { { true, false, "/projects" },
                  { true, true, "/favorites" },
                  { false, false, "/projects" },
                  { false, true, "/favorites" } };
    // The steps build on each other: every one starts on the page where the one before it ended,
    // so back gives "/projects" and forward gives "/favorites", first with the keys and then with
    // the mouse.
    for (const auto &step : steps) {
        if (step.key)
            QTest::keyClick(window, step.forward ? Qt::Key_Right : Qt::Key_Left, Qt::AltModifier);
        else
            QTest::mouseClick(scaffold->body(), step.forward ? Qt::ForwardButton : Qt::BackButton, {},
                              QPoint(200, 200));
        settle();
        EXPECT_EQ(router->location(), QString::fromLatin1(step.location))
            << (step.key ? "key " : "button ") << (step.forward ? "forward" : "back");
    }
}

TEST_F(KeyboardShellTest, EveryFocusableControlOfTheShellHasAnAccessibleName)
{
    go("/projects");
    // The side bar's tree comes once its objects are read.
    ASSERT_TRUE(testing_support::waitUntil([&] {
        const auto *tree = window->findChild<QWidget *>(QStringLiteral("NavigationTreeViewRows"));
        return tree && tree->isVisibleTo(window);
    }));
    QStringList offenders;
    // The search takes in nested children too. It has to come after the wait above, since controls
    // created later would not be in this list.
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    for (QWidget *widget : std::as_const(widgets)) {
        // Widgets that take no focus, are hidden inside the window or are disabled cannot be
        // reached with the keyboard, so they need no name here.
        if (widget->focusPolicy() == Qt::NoFocus || !widget->isVisibleTo(window) || !widget->isEnabled())
            continue;
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
        // A name made of blanks counts as missing. Offenders are collected with their class,
        // object name and parent class, so one failure reports them together.
        if (!accessible || accessible->text(QAccessible::Name).trimmed().isEmpty())
            offenders << QString::fromLatin1(widget->metaObject()->className()) + QLatin1Char(' ') +
                    widget->objectName() + QStringLiteral(" in ") +
                    QString::fromLatin1(widget->parentWidget()->metaObject()->className());
    }
    EXPECT_TRUE(offenders.isEmpty()) << offenders.join(QStringLiteral(", ")).toStdString();
}

// The regions come in reading order whatever order their widgets were made in: the inspector's
// control is made before the content's, and both after the chrome around them.
TEST_F(KeyboardShellTest, TabGoesSideBarAppBarContentInspectorAndShiftTabGoesBack)
{
    go("/projects");
    auto *inspector = new DInspectorBar(DInspectorBarType::project, scaffold->body());
    inspector->setGeometry(900, 100, 300, 200);
    auto *inspectorButton = new QPushButton(QStringLiteral("inspector"), inspector);
    inspectorButton->setGeometry(20, 20, 100, 30);
    auto *contentButton = new QPushButton(QStringLiteral("content"), scaffold->body());
    contentButton->setGeometry(400, 300, 100, 30);
    // Children added to a parent that is already on screen stay hidden until they are shown, and
    // Tab passes over hidden widgets.
    inspector->show();
    contentButton->show();
    // Without an active window QApplication::focusWidget() is null, and the walk below sends its
    // keys to that widget.
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

    // Numbers the regions in the expected reading order. Whatever belongs to none of the named
    // parts counts as content, 2, so an unexpected stop after the inspector would show up as a 2
    // behind a 3.
    const auto region = [&](const QWidget *widget) {
        if (scaffold->sideBar()->isAncestorOf(widget))
            return 0;
        if (scaffold->appBar()->isAncestorOf(widget))
            return 1;
        if (widget == inspectorButton)
            return 3;
        if (scaffold->statusBar()->isAncestorOf(widget) || widget == scaffold->statusBar())
            return 4;
        return 2;
    };
    QWidget *first = scaffold->sideBar()->mainButtons().first()->findChild<TapArea *>();
    first->setFocus(Qt::TabFocusReason);
    const auto walk = [&](bool forward) {
        QList<QWidget *> visited { first };
        // The limit ends the walk if the focus is caught in a loop that never returns to the first
        // stop.
        for (int i = 0; i < 100; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab,
                            forward ? Qt::NoModifier : Qt::ShiftModifier);
            // Stops before appending, so the first stop is in the list once, at the front.
            if (QApplication::focusWidget() == first)
                break;
            visited.append(QApplication::focusWidget());
        }
        return visited;
    };
    const QList<QWidget *> forward = walk(true);
    QList<int> regions;
    for (const QWidget *widget : forward)
        regions.append(region(widget));
    // Repeated numbers are fine: 0, 0, 1, 2, 3, 4 is sorted, while 0, 2, 1 is not. A missing
    // region would still pass here, which is why the next loop looks for each of them.
    EXPECT_TRUE(std::is_sorted(regions.cbegin(), regions.cend()))
        << testing::PrintToString(std::vector<int>(regions.cbegin(), regions.cend()));
    for (int expected : { 0, 1, 2, 3, 4 })
        EXPECT_TRUE(regions.contains(expected)) << "region " << expected;
    EXPECT_TRUE(forward.contains(contentButton));
    // After a full round the focus is on the first stop, listed once. A walk caught in a short
    // loop would end on a stop that is listed several times.
    EXPECT_EQ(forward.count(QApplication::focusWidget()), 1) << "Tab came back to the first stop";

    // Moves one stop on for the picture; the Shift+Tab after it returns to the first stop, where
    // the backward walk has to begin.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    window->grab().save(
        QDir(testing_support::screenshotFolder()).filePath(QStringLiteral("shell_keyboard_focus.png")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);

    // Shift+Tab visits the same stops the other way round.
    QList<QWidget *> backward = walk(false);
    // The first stop stays in front and the rest is turned round: A, D, C, B becomes A, B, C, D,
    // which can be compared with the forward list directly.
    std::reverse(backward.begin() + 1, backward.end());
    EXPECT_EQ(backward, forward);
}

/*
 * Drives the shell's back and forward navigation by keyboard and mouse, and holds a disabled check
 * of accessible names. The first test builds a history with two go calls and then walks it,
 * comparing the router's location after every step. The second collects the offending widgets and
 * reports them together.
 */
#include "desktop_fixture.h"

#include <QtGui/QAccessible>
#include <QtWidgets/QApplication>

namespace {

using KeyboardShellTest = DesktopFixture;

} // namespace

TEST_F(KeyboardShellTest, AltArrowsAndTheMouseSideButtonsGoBackAndForward)
{
    go("/projects");
    go("/favorites");
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    ASSERT_TRUE(state().canGoBack);
    // The order matters, as each step starts where the one before ended: from /favorites back to
    // /projects and forward again with the keys, then the same round with the mouse buttons.
    const struct
    {
        bool key;
        bool forward;
        const char *location;
    } steps[] = { { true, false, "/projects" },
                  { true, true, "/favorites" },
                  { false, false, "/projects" },
                  { false, true, "/favorites" } };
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

// Off until the shell's icon buttons and chips carry names (their names are not built yet).
TEST_F(KeyboardShellTest, DISABLED_EveryFocusableControlOfTheShellHasAnAccessibleName)
{
    go("/projects");
    QStringList offenders;
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    for (QWidget *widget : std::as_const(widgets)) {
        if (widget->focusPolicy() == Qt::NoFocus || !widget->isVisibleTo(window) || !widget->isEnabled())
            continue;
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
        // A name made of spaces counts as missing.
        if (!accessible || accessible->text(QAccessible::Name).trimmed().isEmpty())
            offenders << QString::fromLatin1(widget->metaObject()->className()) + QLatin1Char(' ') +
                    widget->objectName();
    }
    // Comparing with an empty list puts the offenders themselves into the failure message.
    EXPECT_EQ(offenders, QStringList());
}

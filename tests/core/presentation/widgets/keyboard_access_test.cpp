#include "core/presentation/widgets/add_resource_button.h"
#include "core/presentation/widgets/cloud_indicator.h"
#include "core/presentation/widgets/context_menu.h"
#include "core/presentation/widgets/focus_ring.h"
#include "core/presentation/widgets/overlay_route.h"
#include "core/presentation/widgets/qv_context_menu_region.h"
#include "core/presentation/widgets/root_navigator.h"
#include "core/presentation/widgets/rounded_button.h"
#include "core/presentation/widgets/tap_area.h"
#include "core/presentation/widgets/ui_icons.h"
#include "support/test_support.h"
#include "support/widget_test_window.h"

#include <QtGui/QAccessible>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

namespace {

using testing_support::waitUntil;

// A field of the page under the layers that counts the Escape keys it is given.
class PageField : public QLineEdit
{
public:
    int escapes = 0;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Escape)
            ++escapes;
        QLineEdit::keyPressEvent(event);
    }
};

OverlayRoute *dialogWithTwoButtons()
{
    auto *route = new OverlayRoute({ .closeOnEscape = true });
    auto *content = new QWidget;
    content->setFixedSize(300, 100);
    for (int i = 0; i < 2; ++i)
        (new QPushButton(QStringLiteral("button %1").arg(i), content))
            ->setGeometry(10 + 120 * i, 30, 100, 30);
    route->setContent(content);
    return route;
}

void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

bool hasRing(QWidget *widget)
{
    const FocusRing *ring = widget->findChild<FocusRing *>(QString(), Qt::FindDirectChildrenOnly);
    return ring && ring->isVisible();
}

} // namespace

// A menu over a dialog over a page: each Escape closes the top layer only, the focus goes back a
// layer each time, and Tab never leaves the top layer for the page beneath.
TEST(LayersKeyboardTest, EscapeClosesOneLayerAtATimeAndTabStaysInTheTopLayer)
{
    TestWindow window;
    auto *field = window.add(new PageField);
    field->setFocus(Qt::OtherFocusReason);
    RootNavigator *navigator = RootNavigator::of(window.window());

    OverlayRoute *dialog = dialogWithTwoButtons();
    auto dialogClosed = navigator->push(dialog);
    for (int i = 0; i < 5; ++i) {
        press(Qt::Key_Tab);
        EXPECT_EQ(OverlayRoute::of(QApplication::focusWidget()), dialog) << "Tab " << i;
    }
    press(Qt::Key_Tab, Qt::ShiftModifier);
    QWidget *inDialog = QApplication::focusWidget();
    ASSERT_EQ(OverlayRoute::of(inDialog), dialog);

    bool chosen = false;
    auto menuClosed = showContextMenu(
        inDialog, inDialog->mapToGlobal(QPoint(0, 0)),
        { PopupMenuItemData(UiIcons::done(), QStringLiteral("entry"), [&chosen] { chosen = true; }) });
    ASSERT_EQ(navigator->routes().size(), 2);
    ASSERT_TRUE(qobject_cast<ContextMenuView *>(QApplication::focusWidget())) << "the menu takes the keys";

    press(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return menuClosed.isReady(); }));
    EXPECT_FALSE(chosen);
    EXPECT_EQ(navigator->routes(), QList<OverlayRoute *> { dialog });
    EXPECT_EQ(QApplication::focusWidget(), inDialog) << "the focus is back where the menu opened";

    press(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return dialogClosed.isReady(); }));
    EXPECT_FALSE(navigator->canPop());
    EXPECT_EQ(QApplication::focusWidget(), field);
    EXPECT_EQ(field->escapes, 0) << "no Escape reached the page while a layer was open";
}

// The painted buttons are stops for Tab with a ring, pressed by Space and Enter while they react,
// and buttons with a name for screen readers.
TEST(KeyboardButtonTest, PaintedButtonsTakeTabKeysAndANameAndActOnlyWhileTheyReact)
{
    TestWindow window;
    int roundedPresses = 0;
    int addPresses = 0;
    auto *field = window.add(new QLineEdit);
    auto *rounded =
        window.add(new RoundedButton(QStringLiteral("Save"), QSize(120, 40), [&] { ++roundedPresses; }));
    auto *add = window.add(new AddResourceButton(UiIcons::done(), [&](QWidget *) { ++addPresses; }));
    field->setFocus(Qt::OtherFocusReason);

    press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), rounded);
    EXPECT_TRUE(hasRing(rounded));
    press(Qt::Key_Space);
    press(Qt::Key_Return);
    EXPECT_EQ(roundedPresses, 2);
    rounded->setLoading(true);
    press(Qt::Key_Space);
    rounded->setLoading(false);
    rounded->setButtonEnabled(false);
    press(Qt::Key_Return);
    EXPECT_EQ(roundedPresses, 2) << "neither loading nor disabled reacts";

    press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), add);
    EXPECT_FALSE(hasRing(rounded));
    EXPECT_TRUE(hasRing(add));
    press(Qt::Key_Enter);
    EXPECT_EQ(addPresses, 1);

    // A click does not take the focus: the mouse works as before.
    QTest::mouseClick(rounded, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), add);

    for (QWidget *button : { static_cast<QWidget *>(rounded), static_cast<QWidget *>(add) }) {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(button);
        ASSERT_TRUE(accessible);
        EXPECT_EQ(accessible->role(), QAccessible::Button);
        EXPECT_FALSE(accessible->text(QAccessible::Name).isEmpty());
    }
    EXPECT_EQ(QAccessible::queryAccessibleInterface(rounded)->text(QAccessible::Name),
              QStringLiteral("Save"));
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(rounded)->state().disabled);
}

// The cloud tells screen readers in words what its drawing shows, and follows the transfer.
TEST(KeyboardButtonTest, CloudIndicatorIsNamedByItsState)
{
    TestWindow window;
    int taps = 0;
    auto *cloud = window.add(new CloudIndicator(22, { .upload = true }, [&] { ++taps; }));
    const auto name = [cloud] {
        return QAccessible::queryAccessibleInterface(cloud->tapArea())->text(QAccessible::Name);
    };
    const QString upload = name();
    cloud->setState({ .progress = 0.42, .showProgress = true });
    const QString progress = name();
    cloud->setState({});
    const QString download = name();
    EXPECT_TRUE(progress.contains(QStringLiteral("42"))) << progress.toStdString();
    EXPECT_EQ(QSet<QString>({ upload, progress, download }).size(), 3);
    EXPECT_FALSE(upload.isEmpty());
    EXPECT_NE(cloud->tapArea()->focusPolicy(), Qt::NoFocus);
}

// A ring marks keyboard focus only: an area clicked with the mouse shows none, also once a menu
// opened and closed with the mouse hands the focus back to it; after the keyboard it does.
TEST(FocusRingTest, TheFocusThatAMenuHandsBackKeepsTheRingOnlyIfItHadOne)
{
    TestWindow window;
    auto *area = window.add(new TapArea(new QLabel(QStringLiteral("area"))));
    area->setFocusPolicy(Qt::StrongFocus);
    area->setMinimumHeight(40);
    bool chosen = false;
    auto *region = window.add(new QVContextMenuRegion(
        new QLabel(QStringLiteral("row")),
        { PopupMenuItemData(UiIcons::done(), QStringLiteral("entry"), [&chosen] { chosen = true; }) }));
    region->setMinimumHeight(40);
    QWidget *top = window.window();
    const auto clickAt = [top](QWidget *widget, Qt::MouseButton button) {
        QTest::mouseClick(top->windowHandle(), button, {}, widget->mapTo(top, widget->rect().center()));
    };
    const auto chooseEntry = [&] {
        ContextMenuView *menu = nullptr;
        EXPECT_TRUE(waitUntil([&] {
            OverlayRoute *route = RootNavigator::of(top)->topRoute();
            return (menu = route ? route->findChild<ContextMenuView *>() : nullptr) != nullptr;
        }));
        if (menu)
            clickAt(menu, Qt::LeftButton);
        EXPECT_TRUE(waitUntil([&] { return !RootNavigator::of(top)->canPop(); }));
    };

    clickAt(area, Qt::LeftButton);
    ASSERT_TRUE(area->hasFocus());
    EXPECT_FALSE(hasRing(area));
    clickAt(region, Qt::RightButton);
    chooseEntry();
    EXPECT_TRUE(chosen);
    EXPECT_EQ(QApplication::focusWidget(), area);
    EXPECT_FALSE(hasRing(area)) << "a ring on the area clicked before the menu";

    // From the keyboard the ring shows, and comes back with the focus.
    area->clearFocus();
    area->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(hasRing(area));
    chosen = false;
    clickAt(region, Qt::RightButton);
    chooseEntry();
    EXPECT_TRUE(chosen);
    EXPECT_EQ(QApplication::focusWidget(), area);
    EXPECT_TRUE(hasRing(area));
}

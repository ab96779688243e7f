/*
 * Drives the editor frame in two settings: built directly by a FrameHarness for tabs, focus,
 * saving and pushed pages, and opened in a modal panel over a window for cancel, Esc and the save
 * error. Opening focus and tile taps take effect after a delay or a turn of the event loop, so
 * tests wait for that state before going on, while key presses are checked at once. Save actions,
 * pushed pages and panels are coroutine tasks; a test that opens a panel awaits its task at the
 * end, while the window beneath still exists.
 */
#include "core/common/localization/localization.h"
#include "core/presentation/widgets/md_button.h"
#include "core/presentation/widgets/message_dialog.h"
#include "core/presentation/widgets/overlay_route.h"
#include "core/presentation/widgets/platform_modal_bottom_sheet.h"
#include "core/presentation/widgets/qv_filled_button.h"
#include "core/presentation/widgets/root_navigator.h"
#include "core/presentation/widgets/shrinking_label.h"
#include "core/presentation/widgets/tap_area.h"
#include "core/presentation/widgets/ui_style.h"
#include "editor_fixture.h"
#include "features/shared/edit/edit_page_scaffold.h"
#include "features/shared/edit/empty_object_title_error.h"
#include "features/shared/edit/vertical_tab_bar_view.h"

#include <QtCore/QTimer>
#include <QtGui/QShortcut>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <gtest/gtest.h>
#include <qcoro/qcorotimer.h>

namespace {

using testing_support::await;
using testing_support::waitUntil;

// Long enough for both opening steps to have run.
constexpr int openingSettledMs = EditDialogScaffold::openFocusDelayMs + 150;

// The value is captured by copy, so the returned predicate stays valid after this call has ended.
std::function<bool()> always(bool value)
{
    return [value] { return value; };
}

// The table fixes two choices: with several marked tabs the last one wins, and the first
// descriptor alone decides about focus. A refusal by its predicate, or a tab other than the shown
// one, leaves every field unfocused even if a later descriptor would have allowed one.
TEST(EditDialogScaffoldTest, OpeningSelectsTheMarkedTabAndFocusesOnlyAnAllowedFieldOfTheShownTab)
{
    struct Case
    {
        const char *name;
        FrameHarness::Options options;
        int expectedTab;
        int expectedFocus; // -1: no field
    };
    const Case cases[] = {
        { "nothing marked, no descriptors", {}, 0, -1 },
        { "first descriptor allows", { .descriptors = { { 0, {} } } }, 0, 0 },
        { "first predicate false, a later one has none",
          { .descriptors = { { 0, always(false) }, { 0, {} }, { 1, {} } } },
          0,
          -1 },
        { "two marked tabs: the last stays",
          { .openAtStart = { 1, 2 }, .descriptors = { { 2, {} } } },
          2,
          2 },
        { "the first descriptor's tab is not shown",
          { .openAtStart = { 1 }, .descriptors = { { 0, {} } } },
          1,
          -1 },
    };
    for (const Case &c : cases) {
        FrameHarness harness(c.options);
        // A fixed wait is needed because some cases expect that nothing gets focus. Waiting for
        // that condition would succeed at once, before the delayed focus step had its chance to
        // run.
        QTest::qWait(openingSettledMs);
        EXPECT_EQ(harness.frame->currentIndex(), c.expectedTab) << c.name;
        EXPECT_EQ(harness.frame->tabBar()->currentIndex(), c.expectedTab) << c.name;
        // An expected focus of -1 lies outside the list, so value() gives a null pointer, which is
        // what focusedField() returns when no field has the focus.
        EXPECT_EQ(harness.focusedField(), harness.fields.value(c.expectedFocus)) << c.name;
        // The fields of all tabs are checked here, so focus left behind on a page that is not
        // shown would be noticed.
        for (RoundedTextField *field : harness.fields)
            if (field->hasFocus())
                EXPECT_TRUE(field->isVisible()) << c.name;
    }
}

// Walks through three tabs, 0 to 1 to 2 and back to 0. The last one has a predicate that refuses
// focus, which must not break the chain of Tab presses.
TEST(EditDialogScaffoldTest, TabMovesToTheNextTabFromInsideAFieldAndWrapsToTheFirst)
{
    FrameHarness harness({ .descriptors = { { 0, {} }, { 1, {} }, { 2, always(false) } } });
    // The opening focus comes after a delay. Once it has arrived, it cannot interfere with the
    // focus changes checked below.
    ASSERT_TRUE(waitUntil([&] { return harness.focusedField() == harness.fields[0]; }));

    QTest::keyClick(harness.fields[0], Qt::Key_Tab);
    EXPECT_EQ(harness.frame->currentIndex(), 1);
    EXPECT_EQ(harness.focusedField(), harness.fields[1]);
    EXPECT_EQ(harness.fields[0]->text(), QStringLiteral("t0")); // no tab character typed

    QTest::keyClick(harness.fields[1], Qt::Key_Tab);
    EXPECT_EQ(harness.frame->currentIndex(), 2);
    EXPECT_EQ(harness.focusedField(), nullptr); // its predicate says no
    EXPECT_TRUE(harness.frame->isAncestorOf(QApplication::focusWidget())); // the editor keeps the keys

    // No field has the focus on this tab, so the key goes to whichever widget does. Tab can only
    // go on from here because that widget is inside the frame.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(harness.frame->currentIndex(), 0);
    EXPECT_EQ(harness.focusedField(), harness.fields[0]);
    EXPECT_FALSE(harness.frame->tabBar()->page(1)->isVisible());

    // Shift+Tab is Qt's focus step back, not a tab change.
    QTest::keyClick(harness.fields[0], Qt::Key_Backtab);
    EXPECT_EQ(harness.frame->currentIndex(), 0);
}

TEST(EditDialogScaffoldTest, TileTapsSelectTheirTabAndATapOnTheCurrentTileFocusesItsFieldAgain)
{
    FrameHarness harness({ .descriptors = { { 0, {} }, { 1, {} } } });
    ASSERT_TRUE(waitUntil([&] { return harness.focusedField() == harness.fields[0]; }));

    // Tab 0 is already current, so a tap on its tile changes no index. Dropping the focus first is
    // what makes the effect of the tap visible.
    harness.frame->editorPage()->releaseFieldFocus();
    ASSERT_EQ(harness.focusedField(), nullptr);
    QTest::mouseClick(harness.frame->tabTile(0), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return harness.focusedField() == harness.fields[0]; }));

    // Selecting another tile has to do two things, switch the page and move the focus to the field
    // of the new tab.
    QTest::mouseClick(harness.frame->tabTile(1), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return harness.frame->currentIndex() == 1; }));
    EXPECT_EQ(harness.focusedField(), harness.fields[1]);
    EXPECT_TRUE(harness.fields[1]->isVisible());
    EXPECT_FALSE(harness.fields[0]->isVisible());
}

// Three hundred wide letters cannot fit at any allowed size, which forces the label down from its
// normal size to the lower limit.
TEST(EditDialogScaffoldTest, ALongTitleShrinksToTenThenIsCut)
{
    FrameHarness harness({});
    ShrinkingLabel *title = harness.frame->editorPage()->titleLabel();
    EXPECT_EQ(title->fittedSize(), EditPageScaffold::titleSize);
    harness.frame->editorPage()->setTitle(QString(300, QLatin1Char('W')));
    QCoreApplication::processEvents();
    EXPECT_EQ(title->fittedSize(), EditPageScaffold::minimumTitleSize);
    // Measures the text at the smallest size and weight 700. As it is still wider than the label,
    // the limit ended the shrinking and not a size at which the text fitted.
    const QFontMetricsF metrics(ui::font(EditPageScaffold::minimumTitleSize, 700));
    EXPECT_GT(metrics.horizontalAdvance(title->text()), title->width()); // so it is drawn cut
}

// While one save is suspended, further requests are dropped, whether they come from the button or
// from requestSave().
TEST(EditDialogScaffoldTest, TwoSaveClicksDuringASlowSaveRunItOnce)
{
    int started = 0;
    int finished = 0;
    // started rises before the suspension and finished after it, so for about 200 ms the save
    // counts as running. Both counters are declared before the harness and destroyed after it,
    // which keeps the captured references valid.
    FrameHarness harness({ .save = [&]() -> QCoro::Task<> {
        ++started;
        QTimer timer;
        timer.start(200);
        co_await timer;
        ++finished;
    } });
    QVFilledButton *save = harness.frame->editorPage()->saveButton();
    QTest::mouseClick(save, Qt::LeftButton);
    QTest::mouseClick(save, Qt::LeftButton);
    harness.frame->requestSave();
    EXPECT_EQ(started, 1);
    ASSERT_TRUE(waitUntil([&] { return finished == 1; }));
    EXPECT_FALSE(harness.frame->isSaving());
    // The end of a save must release the frame. If it still counted as saving, this request would
    // be dropped like the earlier ones and finished would stay at 1.
    harness.frame->requestSave();
    EXPECT_TRUE(waitUntil([&] { return finished == 2; }));
    EXPECT_EQ(started, 2);
}

// The task returned by pushPage() stays pending while the page is open and ends with the value
// given to popPage(). The editor below is only hidden meanwhile, so its typed text and its focus
// are there again afterwards.
TEST(EditDialogScaffoldTest, APushedPageKeepsItsOwnTabAndPopsBackToTheUnchangedEditor)
{
    FrameHarness harness({ .descriptors = { { 0, {} } } });
    ASSERT_TRUE(waitUntil([&] { return harness.focusedField() == harness.fields[0]; }));
    QTest::keyClicks(harness.fields[0], QStringLiteral(" typed"));

    auto *page = new QWidget;
    auto *first = new QLineEdit(page);
    auto *second = new QLineEdit(page);
    second->move(0, 40);
    auto pushed = harness.frame->pushPage(page);
    QCoreApplication::processEvents();
    EXPECT_EQ(EditDialogScaffold::of(first), harness.frame);
    EXPECT_FALSE(harness.fields[0]->isVisible());
    first->setFocus();
    // The frame handles Tab inside its own fields, but here it must leave the key to Qt, or the
    // tab behind the page would change unseen.
    QTest::keyClick(first, Qt::Key_Tab);
    EXPECT_TRUE(second->hasFocus()); // the page's own focus chain
    EXPECT_EQ(harness.frame->currentIndex(), 0);

    harness.frame->popPage(42);
    // The task is moved into await(), which runs until it completes; 42 comes back wrapped in a
    // QVariant.
    EXPECT_EQ(await(std::move(pushed)).toInt(), 42);
    EXPECT_EQ(harness.frame->pushedPageCount(), 0);
    EXPECT_TRUE(harness.fields[0]->isVisible());
    EXPECT_EQ(harness.fields[0]->text(), QStringLiteral("t0 typed"));
    EXPECT_EQ(harness.focusedField(), harness.fields[0]);
}

// Nobody pops the page here. Destroying the frame must still finish the task, and an invalid
// QVariant tells this end apart from a page that returned a value.
TEST(EditDialogScaffoldTest, APushedPageWaitingWhenTheFrameGoesAwayCompletesEmpty)
{
    // Held by a pointer so that the frame can be destroyed in the middle of the test, while the
    // task is still waiting.
    auto harness = std::make_unique<FrameHarness>(FrameHarness::Options {});
    auto pushed = harness->frame->pushPage(new QWidget);
    harness.reset();
    EXPECT_FALSE(await(std::move(pushed)).isValid());
}

// The frame in the modal panel the editors open in, over a window.
class FrameInPanel : public ::testing::Test
{
protected:
    // Shows and activates the window first, because a field can only receive focus in an active
    // window, then opens the panel and waits until the title field has the focus. The tests can
    // therefore send keys and clicks straight after this call.
    void open(EditDialogScaffold::SaveAction save)
    {
        window.resize(1000, 700);
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // The builder captures by reference, including the parameter save, so it has to run before
        // open() returns. The lookup of the route below already relies on frame being set by it.
        panel = std::make_unique<QCoro::Task<QVariant>>(showPlatformModalBottomSheet(&window, [&](QWidget *) {
            title = new RoundedTextEditor(QStringLiteral("Name"), QString(), QStringLiteral("   "), {});
            // The builder gets its own copy of the guarded pointer, so it does not depend on the
            // fixture when the view calls it.
            auto *page = new ScrollTabView([editor = title] { return QList<QWidget *> { editor }; });
            frame = new EditDialogScaffold(
                QStringLiteral("Task"), { EditTab { .title = QStringLiteral("General"), .content = page } },
                { EditorFocusNode { .tabIndex = 0, .focusNode = title->field() } }, std::move(save));
            return frame;
        }));
        route = OverlayRoute::of(frame);
        ASSERT_TRUE(route);
        ASSERT_TRUE(waitUntil([&] { return title->field()->hasFocus(); }));
    }

    // The guarded pointer becomes null when the route is deleted, so a route that is already gone
    // counts as closed just like one that is still closing.
    bool panelClosed() const { return !route || route->isClosing(); }

    QWidget window;
    // Keeps the pending result of the panel between open() and the end of the test, where it is
    // awaited.
    std::unique_ptr<QCoro::Task<QVariant>> panel;
    QPointer<EditDialogScaffold> frame;
    QPointer<RoundedTextEditor> title;
    QPointer<OverlayRoute> route;
    int saves = 0;
};

// The second click checks that two cancels do not add up to two closings, the later of which could
// hit another route.
TEST_F(FrameInPanel, CancelClosesItsOwnPanelOnceAbout300MsLaterWithoutSaving)
{
    open([this]() -> QCoro::Task<> {
        ++saves;
        co_return;
    });
    QVFilledButton *cancel = frame->editorPage()->cancelButton();
    QTest::mouseClick(cancel, Qt::LeftButton);
    QTest::mouseClick(cancel, Qt::LeftButton);
    // A dialog opened over the editor meanwhile is not what the cancel closes.
    auto other =
        showPlatformModalBottomSheet(&window, [](QWidget *) { return new QLabel(QStringLiteral("over")); },
                                     { .showOnTopOfPreviousDialog = true });
    QPointer<OverlayRoute> otherRoute = RootNavigator::of(&window)->topRoute();
    // Checks shortly before the delay is over that the panel is still open; the wait below then
    // allows up to a second for the closing.
    QTest::qWait(EditPageScaffold::closeDelayMs - 100);
    EXPECT_FALSE(panelClosed());
    EXPECT_TRUE(waitUntil([&] { return panelClosed(); }, 1000));
    // Waits one more full delay, so that a second closing, had the second click started one, would
    // show up on the other dialog.
    QTest::qWait(EditPageScaffold::closeDelayMs);
    ASSERT_TRUE(otherRoute);
    EXPECT_FALSE(otherRoute->isClosing());
    EXPECT_EQ(saves, 0);
    otherRoute->close();
    await(std::move(other));
    await(std::move(*panel));
}

// A single Esc closes the whole panel and does not just pop the pushed page. The check follows
// without a wait, since this way out has no delay like the one of cancel.
TEST_F(FrameInPanel, EscClosesThePanelAtOnceWithoutSavingAlsoOverAPushedPage)
{
    open([this]() -> QCoro::Task<> {
        ++saves;
        co_return;
    });
    auto *field = new QLineEdit;
    auto pushed = frame->pushPage(field);
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_TRUE(panelClosed());
    EXPECT_EQ(saves, 0);
    await(std::move(*panel));
    // Nobody popped the page, so this returns only because the task also ends when the panel goes
    // away with the frame.
    await(std::move(pushed));
}

TEST_F(FrameInPanel, SavingABlankTitleShowsTheErrorOnceAndLeavesTheEditorAsItWas)
{
    open([this]() -> QCoro::Task<> {
        ++saves;
        QPointer<EditDialogScaffold> self = frame;
        // The title is three spaces, so trimmed() leaves nothing and the save stays suspended
        // until the error dialog is dismissed.
        if (title->text().trimmed().isEmpty())
            co_await showEmptyObjectTitleError(self);
    });
    auto *saveShortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), frame);
    // The focus is in the title field, a descendant of the frame, so the shortcut has to cover the
    // children of its widget as well.
    saveShortcut->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(saveShortcut, &QShortcut::activated, frame, [this] { frame->requestSave(); });

    // Asks for a save in three ways. The first one opens the error and keeps the save running, so
    // the other two are ignored.
    QTest::keyClick(title->field(), Qt::Key_S, Qt::ControlModifier);
    QTest::mouseClick(frame->editorPage()->saveButton(), Qt::LeftButton);
    frame->requestSave();
    RootNavigator *navigator = RootNavigator::of(&window);
    ASSERT_NE(navigator->topRoute(), route.data());
    auto *dialog = navigator->topRoute()->findChild<MessageDialog *>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->title(), translate(QStringLiteral("save_error_title")));
    EXPECT_EQ(dialog->message(), translate(QStringLiteral("input_name_title")));
    ASSERT_EQ(dialog->buttons().size(), 1);
    // The two routes are the editor panel and one error dialog; a repeated error would make three.
    EXPECT_EQ(navigator->routes().size(), 2);
    EXPECT_EQ(saves, 1);

    // Dismissing the dialog lets the save action resume and finish, which clears the saving state
    // while the panel stays open.
    QTest::mouseClick(dialog->buttons().first(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !frame->isSaving(); }));
    EXPECT_EQ(navigator->topRoute(), route.data());
    EXPECT_FALSE(panelClosed());
    EXPECT_EQ(title->text(), QStringLiteral("   "));
    route->close();
    await(std::move(*panel));
}

} // namespace

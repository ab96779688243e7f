/*
 * Works through a day's list with key presses alone and checks the result in the stored tasks.
 * show() opens the real screen with the command-based row actions, makes it the active window and
 * waits for the page to load. press() then sends each key to whichever widget has the focus, so
 * the test also depends on the focus moving correctly. Before the keys, a helper collects
 * focusable widgets that have no accessible name.
 */
#include "core/data/analytics/analytics_manager.h"
#include "core/domain/repository/transaction_runner.h"
#include "core/presentation/sound/sound_effect.h"
#include "core/presentation/theme/app_themes.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/lists/animated_reorderable_list.h"
#include "core/presentation/widgets/lists/qv_list_view.h"
#include "core/presentation/widgets/lists/row_keyboard_navigator.h"
#include "core/presentation/widgets/root_navigator.h"
#include "features/lists/common/command_list_object_actions.h"
#include "features/lists/common/list_page.h"
#include "features/lists/daily_plan/daily_plan_bloc.h"
#include "features/lists/daily_plan/daily_plan_body.h"
#include "features/lists/daily_plan/daily_plan_list_page.h"
#include "features/lists/daily_plan/daily_plan_screen.h"
#include "support/daily_plan_fixture.h"

#include <QtCore/QDir>
#include <QtGui/QAccessible>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

using testing_support::waitUntil;

namespace {

// Completing a task also sends a usage event, so the completion command needs its sender; its sound
// is recorded, not played (a player still loading at exit would be reported as a leak).
class DailyPlanKeyboardTest : public DailyPlanTest
{
protected:
    void SetUp() override
    {
        DailyPlanTest::SetUp();
        SoundEffect::setPlayer([](const QString &) {});
        auto analytics = std::make_shared<AnalyticsManager>(
            settings, ServiceLocator::instance().get<SyncConfig>(), QString());
        // With no services set, the usage event has nowhere to be sent.
        analytics->setServices({});
        ServiceLocator::instance().registerSingleton<AnalyticsManager>(analytics);
    }
    void TearDown() override
    {
        // The screen and its pending events go first, because its completion command still needs
        // the registered AnalyticsManager.
        screen.reset();
        QCoreApplication::processEvents();
        ServiceLocator::instance().unregister<AnalyticsManager>();
        SoundEffect::setPlayer({});
        DailyPlanTest::TearDown();
    }

    void show()
    {
        // The real row actions, as the shell wires them.
        const ObjectCommandDependencies commands { .transactions =
                                                       ServiceLocator::instance().get<TransactionRunner>(),
                                                   .changes = changes };
        // The status change callback does nothing: the tests read the outcome from the database.
        ListObjectActionDependencies services { commands, settings, [](ObjectStatusChangeEvent) {} };
        screen = std::make_unique<DailyPlanScreen>(dependencies(),
                                                   std::make_shared<CommandListObjectActions>(services));
        screen->resize(1200, 800);
        screen->show();
        // Key presses go to QApplication::focusWidget(), which is null unless a window of the
        // application is active.
        QApplication::setActiveWindow(screen.get());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
        ASSERT_TRUE(waitUntil([this] { return !screen->body()->currentPage()->isLoading(); }));
    }
    SliverScrollView *list() const
    {
        // The scroll view is the widget that takes the list's keyboard focus, so tests compare it
        // with the focus widget.
        return screen->body()->currentPage()->listPage()->listView()->scrollView();
    }
    int state(const QString &uuid)
    {
        return scalar(QStringLiteral("SELECT state FROM Task WHERE uuid = ?"), { uuid }).toInt();
    }
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        // Needs a focused widget, so show() must have run before the first call.
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }

    std::unique_ptr<DailyPlanScreen> screen;
};

// Focusable widgets that a screen reader could not name.
QStringList unnamedFocusables(QWidget *root)
{
    QStringList offenders;
    QList<QWidget *> widgets = root->findChildren<QWidget *>();
    // findChildren() doesn't include the widget it is called on, so the root is added by hand.
    widgets.prepend(root);
    for (QWidget *widget : std::as_const(widgets)) {
        // Leaves out widgets that can't get the focus at the moment: hidden relative to the root,
        // disabled, or without a focus policy.
        if (widget->focusPolicy() == Qt::NoFocus || !widget->isVisibleTo(root) || !widget->isEnabled())
            continue;
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
        // A name made only of blanks counts as missing, as does a widget without an accessibility
        // interface. The class and parent names make the failure message enough to find the
        // widget.
        if (!accessible || accessible->text(QAccessible::Name).trimmed().isEmpty())
            offenders << QString::fromLatin1(widget->metaObject()->className()) + QLatin1Char(' ') +
                    widget->objectName() + QStringLiteral(" in ") +
                    QString::fromLatin1(widget->parentWidget()->metaObject()->className());
    }
    return offenders;
}

} // namespace

TEST_F(DailyPlanKeyboardTest, TheDayIsWorkedByKeysAlone)
{
    // Stored before show(), so the first load already contains them; the end times 09:00, 10:00
    // and 11:00 put them in this order.
    dated("first", { {}, at(5, 9) });
    dated("second", { {}, at(5, 10) });
    dated("third", { {}, at(5, 11) });
    show();
    const QStringList offenders = unnamedFocusables(screen.get());
    EXPECT_TRUE(offenders.isEmpty()) << offenders.join(QStringLiteral(", ")).toStdString();

    // Tab until the list has the focus; its first row is current.
    screen->setFocus();
    // The limit of 40 presses ends the test with a clear failure if the list can't be reached,
    // instead of looping forever.
    for (int i = 0; i < 40 && QApplication::focusWidget() != list(); ++i)
        press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), list());
    // Focus arrives with "first" current, so two presses lead past "second" to "third".
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    RowKeyboardNavigator *keys =
        screen->body()->currentPage()->listPage()->listView()->body()->keyboardNavigator();
    QVListView *view = screen->body()->currentPage()->listPage()->listView();
    // Translates a uuid into the model's row number, which can differ from the task's position
    // because some rows may have no item. Gives -1 when the task isn't in the list.
    const auto rowOf = [view](const QString &uuid) {
        for (int row = 0; row < view->sliver()->rowModel()->rowCount(); ++row)
            if (const ListItemRef item = view->sliver()->rowModel()->itemAt(row); item && item->uuid == uuid)
                return row;
        return -1;
    };
    ASSERT_EQ(keys->currentRow(), rowOf(QStringLiteral("third")));
    const QDir folder(testing_support::screenshotFolder());
    screen->grab().save(folder.filePath(QStringLiteral("daily_plan_keyboard_focus.png")));

    // Space completes the third task, in the database.
    press(Qt::Key_Space);
    // The key press returns before the command has stored anything, so the state is polled until
    // it is 2.
    ASSERT_TRUE(waitUntil([&] { return state(QStringLiteral("third")) == 2; }));
    EXPECT_EQ(state(QStringLiteral("second")), 0);
    // Completing a task moves rows, so the reload has to finish before row numbers are looked up
    // again.
    ASSERT_TRUE(waitUntil([&] { return !screen->bloc()->isBusy(); }));

    // The Menu key opens the row's menu; Down and Enter run its first entry, which reopens it.
    keys->setCurrentRow(rowOf(QStringLiteral("third")));
    list()->setFocus(Qt::TabFocusReason);
    RootNavigator *navigator = RootNavigator::of(screen.get());
    press(Qt::Key_Menu);
    // The menu is a route on the root navigator, so canPop() tells that it is open. Keys sent
    // earlier would go to the list.
    ASSERT_TRUE(waitUntil([&] { return navigator->canPop(); }));
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return state(QStringLiteral("third")) == 0; }));
    // Running the entry must also close the menu, which may finish after the task is stored.
    EXPECT_TRUE(waitUntil([&] { return !navigator->canPop(); }));
}

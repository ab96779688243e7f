// The task editor opened as the user opens it from a list: the edit button of a daily-plan row,
// through the per-type editor entry and the shell's services.
#include "core/common/localization/localization.h"
#include "core/presentation/navigation/feature_context.h"
#include "core/presentation/theme/app_themes.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/date_time_pickers.h"
#include "core/presentation/widgets/overlay_route.h"
#include "core/presentation/widgets/root_navigator.h"
#include "core/presentation/widgets/shrinking_label.h"
#include "features/edit/task/edit_task_body.h"
#include "features/edit/task/edit_task_screen.h"
#include "features/edit/task/task_editor_install.h"
#include "features/lists/common/d_item_action_bar.h"
#include "features/lists/common/list_row_actions.h"
#include "features/lists/common/task_list_item.h"
#include "features/lists/daily_plan/daily_plan_body.h"
#include "features/lists/daily_plan/daily_plan_list_page.h"
#include "features/lists/daily_plan/daily_plan_screen.h"
#include "features/shared/edit/edit_dialog_scaffold.h"
#include "features/shared/edit/edit_page_scaffold.h"
#include "internal/task_editor_wiring.h"
#include "support/daily_plan_fixture.h"
#include "support/row_actions.h"
#include "support/themed_test_window.h"
#include "task_editor_views_fixture.h"

#include <QtCore/QDir>

using testing_support::waitUntil;

namespace {

// Runs the real daily-plan screen with the editor installed, so the whole way from a row's button
// to the loaded editor is covered, not only the editor's own widgets.
class TaskEditorFromRowsTest : public DailyPlanTest
{
protected:
    void SetUp() override
    {
        DailyPlanTest::SetUp();
        Localization::setLocale(QStringLiteral("en"));
        // Registers the editor with the feature context. This has to happen before a test asks the
        // context for its row action handlers.
        installTaskEditor(
            features,
            TaskEditorWiring::services(std::make_shared<DateTimePickers>(), ObjectSelectionDialog {}));
    }
    void TearDown() override
    {
        // The screen goes first, while the services of the base fixture still exist, and events
        // already queued are handled before those are torn down.
        screen.reset();
        QCoreApplication::processEvents();
        DailyPlanTest::TearDown();
    }

    // Declared before the screen, so it is destroyed after it.
    FeatureContext features;
    std::unique_ptr<DailyPlanScreen> screen;
};

TEST_F(TaskEditorFromRowsTest, ADailyPlanRowsEditButtonOpensTheEditorOnTheStoredTask)
{
    dated("write report", { at(5, 9), at(5, 15) });
    screen = std::make_unique<DailyPlanScreen>(dependencies());
    // Hands the installed handlers to the screen's rows; without them the edit button would have
    // no editor to open.
    testing_support::carryRowActions(screen.get(), features.rowActionHandlers());
    const AppThemeScope theme(screen.get());
    screen->resize(1200, 860);
    screen->show();
    // The rows come from an asynchronous load, so searching for them earlier could find none.
    ASSERT_TRUE(waitUntil([this] { return !screen->body()->currentPage()->isLoading(); }));

    TaskListItem *row = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        // The search also returns hidden row widgets, so only a visible one is accepted.
        for (TaskListItem *candidate : screen->findChildren<TaskListItem *>())
            if (candidate->isVisible())
                row = candidate;
        return row != nullptr;
    }));
    // Simulates the pointer entering the row, as a user would have to before using its action bar.
    // The event needs the point both in the row's coordinates and on the screen.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), row->mapToGlobal(QPointF(5, 5)));
    QCoreApplication::sendEvent(row, &enter);
    task_editor_views::click(row->actionBar()->button(DItemActionBar::Button::edit));

    EditTaskBody *body = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (EditTaskBody *candidate : screen->findChildren<EditTaskBody *>())
            if (candidate->isVisible())
                body = candidate;
        return body != nullptr;
    }));
    // The cast is unchecked and relies on the body being a direct child of the editor screen.
    EditTaskBloc *bloc = static_cast<EditTaskScreen *>(body->parentWidget())->bloc();
    // The task is loaded after the editor appears, so the state is read only once the bloc is
    // idle.
    ASSERT_TRUE(waitUntil([&] { return !bloc->isBusy(); }));
    EXPECT_EQ(body->frame()->editorPage()->titleLabel()->text(),
              translate(QStringLiteral("edit_task_title")));
    // Set only when an existing task is being edited, which tells this apart from an editor opened
    // for a new one.
    ASSERT_TRUE(bloc->editedTask());
    EXPECT_EQ(bloc->editedTask()->uuid, "write report");
    EXPECT_EQ(bloc->state().endDate, at(5, 15));
    // The editor takes over the day of the plan from which the row was opened.
    EXPECT_EQ(bloc->state().openedDayDate, at(5));
    QTest::qWait(500); // the panel has slid in
    // Saving the picture does not create missing folders, so the folder has to exist first.
    QDir().mkpath(testing_support::screenshotFolder());
    EXPECT_TRUE(screen->grab().save(QDir(testing_support::screenshotFolder())
                                        .filePath(QStringLiteral("task_editor_from_daily_plan.png"))));

    // Escape closes it without saving.
    QTest::keyClick(body->mainTab(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] {
        RootNavigator *navigator = RootNavigator::of(screen.get());
        // A route that is still sliding out counts as closed, so the check does not depend on the
        // length of the animation.
        return !navigator->canPop() || navigator->topRoute()->isClosing();
    }));
}

} // namespace

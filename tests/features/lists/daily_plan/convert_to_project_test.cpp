/*
 * Follows one row of the daily plan from its menu entry, through the project editor, to the stored
 * project and its opened page. SetUp stores a task due on the 5th, installs the editor into a
 * FeatureContext and shows the screen with that context's row actions. The test then chooses the
 * entry, saves with the keyboard and polls, because the project and the plan's update arrive on
 * later turns of the event loop. Opened paths go to a list instead of a navigator.
 */
#include "core/common/localization/localization.h"
#include "core/domain/model/qv_project.h"
#include "core/domain/repository/reminder_repository.h"
#include "core/domain/repository/transaction_runner.h"
#include "core/presentation/navigation/feature_context.h"
#include "core/presentation/theme/app_themes.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/overlay_route.h"
#include "core/presentation/widgets/qv_context_menu_region.h"
#include "features/edit/project/edit_project_body.h"
#include "features/edit/project/project_editor_install.h"
#include "features/edit/project/project_main_tab_view.h"
#include "features/lists/common/base_list_item.h"
#include "features/lists/common/command_list_object_actions.h"
#include "features/lists/daily_plan/daily_plan_bloc.h"
#include "features/lists/daily_plan/daily_plan_body.h"
#include "features/lists/daily_plan/daily_plan_list_page.h"
#include "features/lists/daily_plan/daily_plan_screen.h"
#include "features/shared/edit/date_display_item.h"
#include "features/shared/edit/object_item.h"
#include "features/shared/edit/rounded_text_editor.h"
#include "features/shared/edit/rounded_text_field.h"
#include "support/daily_plan_fixture.h"
#include "support/object_commands.h"
#include "support/row_actions.h"

#include <QtTest/QTest>

using testing_support::waitUntil;

namespace {

// The daily plan with the project editor installed as the shell installs it.
class ConvertToProjectTest : public DailyPlanTest
{
protected:
    void SetUp() override
    {
        DailyPlanTest::SetUp();
        theme.setTheme(AppThemes::light());
        // The one string serves as uuid and title: inPlan() searches for it as a uuid, choose() as
        // a title.
        dated("Plant the beds", { {}, at(5, 15) },
              { { QStringLiteral("memo"), QStringLiteral("Tulips first") } });
        installProjectEditor(
            features,
            ProjectEditorDependencies { .objects = { .commands = commands, .settings = settings },
                                        .dateTimePickers = std::make_shared<DateTimePickers>(),
                                        .deviceSettings = deviceSettings,
                                        .reminders = ServiceLocator::instance().get<ReminderRepository>() });
        // Set after the editor is installed, so that the path it opens once a project is saved is
        // recorded here.
        features.rowActions().location = [this](const QString &location) { opened.append(location); };
        ListObjectActionDependencies services { commands, settings, {} };
        screen = std::make_unique<DailyPlanScreen>(dependencies(),
                                                   std::make_shared<CommandListObjectActions>(services));
        screen->resize(1200, 800);
        theme.carry(screen.get());
        // Gives the screen the handlers of the same FeatureContext the editor was installed into.
        // With other handlers, the menu entry wouldn't reach that editor.
        testing_support::carryRowActions(screen.get(), features.rowActionHandlers());
        screen->show();
        settle();
    }
    void TearDown() override
    {
        // The screen goes first, while the services and handlers it was given still exist.
        screen.reset();
        QCoreApplication::processEvents();
        theme.setTheme(AppThemes::dark());
        DailyPlanTest::TearDown();
    }

    void settle()
    {
        // Waits for the bloc and for the visible page, which report their progress separately. A
        // failed ASSERT leaves just this function, so the caller carries on.
        ASSERT_TRUE(waitUntil([this] {
            return screen->bloc() && !screen->bloc()->isBusy() && !screen->body()->currentPage()->isLoading();
        }));
        QCoreApplication::processEvents();
    }
    bool choose(const QString &rowTitle, const QString &entryKey)
    {
        for (BaseListItem *row : screen->findChildren<BaseListItem *>()) {
            // Skips rows with another title and rows that are hidden or scrolled completely out of
            // view, which a user couldn't right-click.
            if (row->fields().title != rowTitle || !row->isVisible() || row->visibleRegion().isEmpty())
                continue;
            if (auto *region = row->findChild<QVContextMenuRegion *>())
                for (const PopupMenuItemData &entry : region->entries())
                    if (entry.title == translate(entryKey) && entry.enabled && entry.action) {
                        entry.action();
                        return true;
                    }
        }
        return false;
    }
    bool inPlan(const QString &uuid)
    {
        // Asks the bloc's data for the 5th rather than the widgets, so a row that is still
        // animating away doesn't count.
        for (const ListItemRef &row : screen->bloc()->state().dayData(at(5))->items)
            if (row->uuid == uuid)
                return true;
        return false;
    }

    // Initialised when the fixture is constructed, before SetUp, so source and changes must
    // already exist in the base class by then.
    ObjectCommandDependencies commands = testing_support::objectCommands(source, changes);
    ThemeHolder theme;
    // Declared before the screen and so destroyed after it; the screen uses this context's row
    // action handlers.
    FeatureContext features;
    std::unique_ptr<DailyPlanScreen> screen;
    QStringList opened;
};

} // namespace

TEST_F(ConvertToProjectTest, ARowTurnsIntoAProjectWhosePageOpens)
{
    ASSERT_TRUE(inPlan(QStringLiteral("Plant the beds")));
    ASSERT_TRUE(choose(QStringLiteral("Plant the beds"), QStringLiteral("convert_to_project")));
    EditProjectBody *body = nullptr;
    // The editor is looked up under the top-level window, because it opens over the plan and not
    // inside the row. Being created isn't enough: it has to be visible too.
    ASSERT_TRUE(waitUntil([&] {
        body = screen->window()->findChild<EditProjectBody *>();
        return body && body->isVisible();
    }));
    // The editor must start with the task's title and end date, and with no folder.
    EXPECT_EQ(body->mainTab()->nameEditor()->text(), "Plant the beds");
    EXPECT_EQ(body->mainTab()->folderRow()->value(), translate(QStringLiteral("no_folder_title")));
    EXPECT_EQ(body->mainTab()->endDateRow()->value(),
              ProjectMainTabView::dateText(at(5, 15), *deviceSettings));

    // The shortcut is sent to the text field itself, so it has to work while the name is being
    // edited.
    QTest::keyClick(body->mainTab()->nameEditor()->field(), Qt::Key_S, Qt::ControlModifier);
    // The page opens at once; the project arrives with the save's broadcast.
    ASSERT_TRUE(waitUntil([&] { return !opened.isEmpty(); }));
    QString uuid;
    // An empty string means that the row isn't stored yet, so the query is repeated until a uuid
    // comes back.
    ASSERT_TRUE(waitUntil([&] {
        uuid = scalar(QStringLiteral("SELECT uuid FROM Project WHERE title = 'Plant the beds'")).toString();
        return !uuid.isEmpty();
    }));
    // Compares the whole list, so a second opened page would fail as well as a wrong path.
    EXPECT_EQ(opened, QStringList { QStringLiteral("/project/") + uuid });
    // The task must leave the plan once it has become a project; the wait covers the plan's own
    // re-read.
    ASSERT_TRUE(waitUntil([&] { return !inPlan(QStringLiteral("Plant the beds")); }));
}

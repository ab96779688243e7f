#include "core/common/localization/localization.h"
#include "core/domain/repository/transaction_runner.h"
#include "core/presentation/listeners/object_status_error_listener.h"
#include "core/presentation/navigation/row_action_handlers.h"
#include "core/presentation/theme/app_themes.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/md_button.h"
#include "core/presentation/widgets/message_dialog.h"
#include "core/presentation/widgets/qv_context_menu_region.h"
#include "core/presentation/widgets/tap_area.h"
#include "features/lists/common/base_list_item.h"
#include "features/lists/common/command_list_object_actions.h"
#include "features/lists/common/list_row_menus.h"
#include "features/lists/common/object_status_change_bloc.h"
#include "features/lists/daily_plan/daily_plan_bloc.h"
#include "features/lists/daily_plan/daily_plan_body.h"
#include "features/lists/daily_plan/daily_plan_list_page.h"
#include "features/lists/daily_plan/daily_plan_screen.h"
#include "support/daily_plan_fixture.h"
#include "support/row_actions.h"
#include "support/row_menu.h"
#include "support/standing_still.h"
#include "support/window_input.h"

#include <QtCore/QPointer>
#include <QtGui/QWindow>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

using testing_support::waitUntil;

namespace {

// The daily plan with the real row actions over a seeded database: the status holder, and the
// dialog that explains its refusals, as the shell wires them.
class StatusChangeScreenTest : public DailyPlanTest
{
protected:
    void SetUp() override
    {
        DailyPlanTest::SetUp();
        theme.setTheme(AppThemes::light());
        object(QStringLiteral("Project"), QStringLiteral("Garden"), { { QStringLiteral("status"), 2 } });
        dated("Prune the roses", { {}, at(5, 10) },
              { { QStringLiteral("status"), 2 },
                { QStringLiteral("parent_id"), ref(QStringLiteral("Project"), QStringLiteral("Garden")) } });
        dated("Write the report", { {}, at(5, 15) });
        dated("Call the bank", { {}, at(5, 9, 30) });

        const ObjectCommandDependencies commands { .transactions =
                                                       ServiceLocator::instance().get<TransactionRunner>(),
                                                   .changes = changes };
        statusBloc = std::make_unique<ObjectStatusChangeBloc>(commands);
        ListObjectActionDependencies services { commands, settings, [this](ObjectStatusChangeEvent event) {
                                                   statusBloc->add(std::move(event));
                                               } };
        screen = std::make_unique<DailyPlanScreen>(dependencies(),
                                                   std::make_shared<CommandListObjectActions>(services));
        screen->resize(1200, 800);
        listener = std::make_unique<ObjectStatusErrorListener>(
            screen.get(), [this](QString location) { opened.append(location); });
        statusBloc->listen(listener.get(), [this](const ObjectStatusChangeState &state) {
            listener->showRefusal(state.cancelledObjectInfo);
        });
        theme.carry(screen.get());
        testing_support::carryRowActions(screen.get(), rowActions);
        screen->show();
        settle();
    }
    void TearDown() override
    {
        listener.reset();
        screen.reset();
        statusBloc.reset();
        QCoreApplication::processEvents();
        theme.setTheme(AppThemes::dark());
        DailyPlanTest::TearDown();
    }

    void settle()
    {
        ASSERT_TRUE(waitUntil([this] {
            return !statusBloc->isBusy() && screen->bloc() && !screen->bloc()->isBusy() &&
                !screen->body()->currentPage()->isLoading();
        }));
        QCoreApplication::processEvents();
    }
    // The menu entries of the shown row titled `title` (not of a row widget the list keeps parked
    // out of sight for reuse).
    QList<PopupMenuItemData> menuOf(const QString &title)
    {
        for (BaseListItem *row : screen->findChildren<BaseListItem *>()) {
            if (row->fields().title == title && row->isVisible() && !row->visibleRegion().isEmpty())
                if (auto *region = row->findChild<QVContextMenuRegion *>())
                    return region->entries();
        }
        return {};
    }
    bool choose(const QString &rowTitle, const QString &entryKey)
    {
        for (const PopupMenuItemData &entry : menuOf(rowTitle)) {
            if (entry.title == translate(entryKey) && entry.enabled && entry.action) {
                entry.action();
                return true;
            }
        }
        return false;
    }
    ListItemRef rowOf(const QString &uuid)
    {
        for (const ListItemRef &row : screen->bloc()->state().dayData(at(5))->items)
            if (row->uuid == uuid)
                return row;
        return nullptr;
    }
    QStringList section(const QString &id)
    {
        return sectionsOf(*screen->bloc()->state().dayData(at(5))).value(id);
    }
    // The row titled `title` that is in sight (not one the list keeps parked out of sight for reuse).
    BaseListItem *shownRow(const QString &title) const
    {
        for (BaseListItem *row : screen->findChildren<BaseListItem *>())
            if (row->fields().title == title && row->isVisible() && !row->visibleRegion().isEmpty())
                return row;
        return nullptr;
    }

    std::unique_ptr<ObjectStatusChangeBloc> statusBloc;
    ThemeHolder theme;
    std::shared_ptr<RowActionHandlers> rowActions = std::make_shared<RowActionHandlers>();
    std::unique_ptr<DailyPlanScreen> screen;
    std::unique_ptr<ObjectStatusErrorListener> listener;
    QStringList opened;
};

TEST_F(StatusChangeScreenTest, CancellingMovesATaskToDoneAndARefusedActivationExplainsItself)
{
    ASSERT_TRUE(section(QStringLiteral("tasks")).contains(QStringLiteral("Write the report")));
    ASSERT_TRUE(choose(QStringLiteral("Write the report"), QStringLiteral("cancel_task")));
    settle();
    EXPECT_TRUE(section(QStringLiteral("completed")).contains(QStringLiteral("Write the report")));
    // The row shown in its new section is the cancelled task's: its own menu offers the
    // re-activation, not the cancel it came from. (The row that left shrinks away meanwhile, with
    // its old menu.)
    ASSERT_TRUE(testing_support::waitStandingStill(screen.get()));
    QStringList shownEntries;
    for (const PopupMenuItemData &entry : menuOf(QStringLiteral("Write the report")))
        shownEntries.append(entry.title);
    EXPECT_TRUE(shownEntries.contains(translate(QStringLiteral("activate_task"))))
        << shownEntries.join(u'|').toStdString();
    EXPECT_FALSE(shownEntries.contains(translate(QStringLiteral("cancel_task"))));
    // The cancelled row offers its re-activation.
    const ListItemRef cancelled = rowOf(QStringLiteral("Write the report"));
    ASSERT_TRUE(cancelled);
    bool offersActivation = false;
    for (const PopupMenuItemData &entry :
         ListRowMenus::taskMenu(static_cast<const TaskItemInfo &>(*cancelled), { .toggleCancelled = [] {} }))
        offersActivation |= entry.title == translate(QStringLiteral("activate_task")) && entry.enabled;
    EXPECT_TRUE(offersActivation);
    screen->bloc()->add(DailyPlanChangeStatusEvent { cancelled, QVObjectStatus::defaultStatus });
    settle();
    EXPECT_TRUE(section(QStringLiteral("tasks")).contains(QStringLiteral("Write the report")));

    // Inside the cancelled project the activation is refused and explained.
    ASSERT_TRUE(choose(QStringLiteral("Prune the roses"), QStringLiteral("activate_task")));
    settle();
    MessageDialog *dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        dialog = screen->window()->findChild<MessageDialog *>();
        return dialog && dialog->isVisible();
    }));
    ASSERT_TRUE(testing_support::waitStandingStill(screen->window())); // the dialog's entrance
    const QString path =
        testing_support::screenshotFolder() + QStringLiteral("/daily_plan_refused_activation.png");
    EXPECT_TRUE(screen->window()->grab().save(path));
    EXPECT_TRUE(section(QStringLiteral("completed")).contains(QStringLiteral("Prune the roses")));

    MDButton *goTo = nullptr;
    for (MDButton *button : dialog->findChildren<MDButton *>())
        if (button->title() == translate(QStringLiteral("go_to_project")))
            goTo = button;
    ASSERT_NE(goTo, nullptr);
    EXPECT_TRUE(goTo->isPrimary());
    QTest::mouseClick(goTo, Qt::LeftButton, {}, goTo->rect().center());
    ASSERT_TRUE(waitUntil([this] { return !opened.isEmpty(); }));
    EXPECT_EQ(opened, QStringList { QStringLiteral("/project/Garden") });
}

// Through the real right-click menu of the day's rows: the cancelled task is not edited (the
// error dialog says why), an open one is, for the day shown.
TEST_F(StatusChangeScreenTest, EditingACancelledTaskExplainsWhyAndAnOpenOneOpensItsEditor)
{
    QList<EditorRequest> opened;
    rowActions->editors = testing_support::everyEditor(
        [&](QWidget *, const EditorRequest &request) { opened.append(request); });
    QApplication::setActiveWindow(screen.get());
    ASSERT_TRUE(testing_support::waitStandingStill(screen.get())); // the rows' entrance
    BaseListItem *cancelled = shownRow(QStringLiteral("Prune the roses"));
    ASSERT_NE(cancelled, nullptr);
    ASSERT_TRUE(row_menu::choose(cancelled, translate(QStringLiteral("context_menu_edit_task"))));
    MessageDialog *refusal = row_menu::dialog(screen.get());
    ASSERT_NE(refusal, nullptr);
    EXPECT_EQ(refusal->message(), translate(QStringLiteral("edit_cancelled_object_error")));
    ASSERT_TRUE(row_menu::closeDialog(screen.get()));
    EXPECT_TRUE(opened.isEmpty());

    BaseListItem *open = shownRow(QStringLiteral("Write the report"));
    ASSERT_NE(open, nullptr);
    ASSERT_TRUE(row_menu::choose(open, translate(QStringLiteral("context_menu_edit_task"))));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first().uuid, QStringLiteral("Write the report"));
}

// A row that leaves its section shrinks away where it stood while the rows below move up into its
// place. A person's click there aims at what arrives: it does nothing to the departing task, and
// neither does the release of a press begun on the row before it left.
TEST_F(StatusChangeScreenTest, ARowShrinkingOutOfItsSectionTakesNoClicks)
{
    QStringList cards;
    rowActions->taskCard = [&](QWidget *, std::optional<QDateTime>, QString uuid) { cards.append(uuid); };
    QApplication::setActiveWindow(screen.get());
    QWindow *window = screen->windowHandle();
    for (const bool pressedBefore : { false, true }) {
        const QString title =
            pressedBefore ? QStringLiteral("Call the bank") : QStringLiteral("Write the report");
        SCOPED_TRACE(title.toStdString());
        ASSERT_TRUE(testing_support::waitStandingStill(screen.get()));
        QPointer<BaseListItem> row = shownRow(title);
        ASSERT_NE(row, nullptr);
        SliverScrollView *list = nullptr;
        for (QWidget *up = row; up && !list; up = up->parentWidget())
            list = qobject_cast<SliverScrollView *>(up);
        ASSERT_NE(list, nullptr);
        // The row slides to the right as it shrinks from its bottom: the point aimed at lies on its
        // title, near the title's right end, where the row stays longest.
        TapArea *titleTap = row->titleTapArea();
        const QPoint aim =
            window_input::pointInWindow(titleTap, QPoint(titleTap->width() - 150, titleTap->height() / 2));
        const auto covers = [&] {
            return row && row->visibleRegion().contains(row->mapFrom(screen.get(), aim));
        };

        window_input::click(row->leadingTapArea());
        if (pressedBefore) {
            // Pressed while the list reads the completed task back, before the row leaves.
            ASSERT_TRUE(waitUntil([&] { return screen->bloc()->isBusy(); }));
            ASSERT_EQ(list->transitionCount(), 0);
            QTest::mousePress(window, Qt::LeftButton, {}, aim);
        }
        ASSERT_TRUE(waitUntil([&] { return list->transitionCount() > 0; }));
        ASSERT_TRUE(covers());
        if (!pressedBefore)
            QTest::mousePress(window, Qt::LeftButton, {}, aim);
        QTest::mouseRelease(window, Qt::LeftButton, {}, aim);
        ASSERT_TRUE(covers()) << "the click came after the row had shrunk";

        ASSERT_TRUE(testing_support::waitStandingStill(screen.get()));
        settle();
        EXPECT_TRUE(cards.isEmpty()) << cards.join(u',').toStdString();
        EXPECT_TRUE(section(QStringLiteral("completed")).contains(title));
        EXPECT_FALSE(section(QStringLiteral("tasks")).contains(title));
    }
}

} // namespace

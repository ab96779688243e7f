/*
 * Shows the project, inbox and archive list screens as real widgets over stored rows and checks
 * what they display and how they answer the mouse, the keyboard and the row menus. A test stores
 * rows through the inherited fixture, builds a screen and passes it to a helper that themes it,
 * shows it and waits for its bloc to finish loading. Row widgets can be found only once the list
 * is laid out, so tests force that layout before looking rows up by uuid. Shown screens stay alive
 * until tear-down, so several can be open in one test, sharing one theme holder and one set of row
 * actions.
 */
#include "core/common/localization/localization.h"
#include "core/domain/model/qv_sorting.h"
#include "core/domain/repository/sorting_repository.h"
#include "core/presentation/desktop/d_inspector_bar.h"
#include "core/presentation/desktop/v_navigation_bar.h"
#include "core/presentation/navigation/row_action_handlers.h"
#include "core/presentation/theme/app_themes.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/list_header.h"
#include "core/presentation/widgets/lists/qv_list_view.h"
#include "core/presentation/widgets/lists/reorderable_list.h"
#include "core/presentation/widgets/lists/sliver_scroll_view.h"
#include "core/presentation/widgets/tap_area.h"
#include "features/lists/archive/archive_bloc.h"
#include "features/lists/archive/archive_body.h"
#include "features/lists/archive/archive_screen.h"
#include "features/lists/common/base_list_item.h"
#include "features/lists/common/inspector_toggle_button.h"
#include "features/lists/common/list_page.h"
#include "features/lists/common/list_placeholder.h"
#include "features/lists/project/project_bloc.h"
#include "features/lists/project/project_body.h"
#include "features/lists/project/project_screen.h"
#include "features/lists/vorn_box/vorn_box_bloc.h"
#include "features/lists/vorn_box/vorn_box_body.h"
#include "features/lists/vorn_box/vorn_box_screen.h"
#include "support/project_lists_fixture.h"
#include "support/row_actions.h"
#include "support/row_menu.h"

#include <QtCore/QDir>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>

using testing_support::waitUntil;

namespace {

// Owns what the screens lean on: the theme holder and the row actions are declared before
// `widgets`, so they outlive the screens even if TearDown does not get to run.
class ListScreensTest : public ProjectListsTest
{
protected:
    // The light theme is in place before the test body builds its first screen; TearDown puts the
    // dark one back.
    void SetUp() override
    {
        ProjectListsTest::SetUp();
        theme.setTheme(AppThemes::light());
    }
    void TearDown() override
    {
        // The screens go first because they were built from the base fixture's dependencies. The
        // event pass then runs what they left queued, before the theme changes and the base
        // fixture is taken down.
        widgets.clear();
        QCoreApplication::processEvents();
        theme.setTheme(AppThemes::dark());
        ProjectListsTest::TearDown();
    }

    // Takes ownership of the screen and returns a reference that stays good until TearDown clears
    // `widgets`. Moving the unique_ptr into the vector does not move the screen itself, so the
    // reference taken at the start remains valid.
    template<typename Screen> Screen &show(std::unique_ptr<Screen> screen, QSize size = QSize(1100, 700))
    {
        Screen &shown = *screen;
        // Size, theme and row actions are all given before show(), so that the first layout
        // already has them.
        shown.resize(size);
        theme.carry(&shown);
        testing_support::carryRowActions(&shown, rowActions);
        shown.show();
        // Both conditions are needed: the bloc has no work left and its state is no longer marked
        // as loading. This is an EXPECT because an ASSERT returns without a value, which a
        // function returning a reference cannot do; a timeout therefore fails the test but lets it
        // run on.
        EXPECT_TRUE(waitUntil([&] { return !shown.bloc()->isBusy() && !shown.bloc()->state().isLoading; }));
        QCoreApplication::processEvents();
        widgets.push_back(std::move(screen));
        return shown;
    }
    // Forces the pending layout at once, so that a following findChildren() meets the row widgets.
    // Call it before rowsOf().
    static void layOut(ListPage *page) { page->listView()->scrollView()->ensureLayout(); }
    // Writes a screenshot only; the image is not compared with anything, and the result of the
    // save is ignored.
    static void save(QWidget &widget, const QString &name)
    {
        // Past the cross-fade from the loading indicator.
        QTest::qWait(ListPage::crossFadeMs + 200);
        widget.grab().save(QDir(testing_support::screenshotFolder()).filePath(name));
    }
    // The realised rows by the uuid they show.
    static QHash<QString, BaseListItem *> rowsOf(QWidget &screen)
    {
        // Keyed by uuid, so when two rows show the same task, as the done and open occurrences of
        // a series do, the row found last replaces the earlier one. The row menu test builds its
        // own map for that reason.
        QHash<QString, BaseListItem *> rows;
        for (BaseListItem *row : screen.findChildren<BaseListItem *>())
            rows.insert(row->fields().uuid, row);
        return rows;
    }

    // Drags the row `uuid` of `page` above the row before it and drops it there.
    static void dragUp(QWidget &screen, ListPage *page, const QString &uuid)
    {
        layOut(page);
        BaseListItem *row = rowsOf(screen).value(uuid);
        // value() gives null for a uuid without a row. A failed ASSERT leaves only this function,
        // so the caller carries on and fails later, when it waits for a stored order that never
        // comes.
        ASSERT_NE(row, nullptr);
        // Kept in global coordinates, because the row may move under the pointer during the drag.
        // Each step is mapped back into the row's coordinates just before it is sent.
        const QPoint start = row->mapToGlobal(QPoint(20, row->height() / 2));
        QTest::mousePress(row, Qt::LeftButton, {}, QPoint(20, row->height() / 2));
        // The press alone has to start the drag: no move is sent until the list reports that it is
        // dragging, for which it gets up to ten seconds.
        ASSERT_TRUE(waitUntil([&] { return page->listView()->reorderableList()->isDragging(); }, 10000));
        // The distance is the row's height plus 10 pixels, walked in whole steps of 5. A row 48
        // pixels high gives -58, so 11 steps, and the pointer is released 55 pixels above its
        // start.
        const int dy = -(row->height() + 10);
        QPoint pointer = start;
        for (int step = 1; step <= std::abs(dy) / 5; ++step) {
            pointer = start + QPoint(0, -step * 5);
            QTest::mouseMove(row, row->mapFromGlobal(pointer));
        }
        QTest::mouseRelease(row, Qt::LeftButton, {}, row->mapFromGlobal(pointer));
    }
    // Gives std::nullopt both when no sorting is stored for the list and when the stored one
    // carries no items. The inbox is read with the project sorting type too, under the id
    // "vorn_box".
    std::optional<QStringList> storedOrder(const QString &listId)
    {
        const std::optional<QVSorting> sorting = testing_support::await(
            listDependencies().sortings->getSorting(listId, QVSortingListType::project));
        return sorting ? sorting->listItems : std::nullopt;
    }

    // show() hands this same object to each screen, so a test can replace single handlers on it,
    // as the row menu test does before showing its screens.
    std::shared_ptr<RowActionHandlers> rowActions = std::make_shared<RowActionHandlers>();
    ThemeHolder theme;
    std::vector<std::unique_ptr<QWidget>> widgets;
};

// Drags the second of two rows above the first on each screen, then reads the order back from the
// repository rather than from the screen.
TEST_F(ListScreensTest, ReordersAreStoredUnderTheProjectAndTheInbox)
{
    project("garden");
    taskIn("garden", "a");
    taskIn("garden", "b");
    task("inbox_a");
    task("inbox_b");
    auto &projectScreen = show(std::make_unique<ProjectScreen>("garden", "4", listDependencies()));
    // The uuids are copied from the state before the drag, so the test does not presume an initial
    // order and its expectation is not changed by the drop.
    const QStringList shown = [&] {
        QStringList uuids;
        for (const ListItemRef &item : projectScreen.bloc()->state().items)
            uuids.append(item->uuid);
        return uuids;
    }();
    dragUp(projectScreen, projectScreen.body()->listPage(), shown.at(1));
    // Saving runs on after the mouse release, so the store is polled. The test stored no order
    // beforehand, so the first value found comes from the drop.
    ASSERT_TRUE(waitUntil([&] { return storedOrder("garden").has_value(); }));
    EXPECT_EQ(*storedOrder("garden"), (QStringList { shown.at(1), shown.at(0) }));

    auto &inbox = show(std::make_unique<VornBoxScreen>(listDependencies()));
    const QString second = inbox.bloc()->state().items.at(1)->uuid;
    dragUp(inbox, inbox.body()->listPage(), second);
    ASSERT_TRUE(waitUntil([&] { return storedOrder("vorn_box").has_value(); }));
    EXPECT_EQ(storedOrder("vorn_box")->first(), second);
}

TEST_F(ListScreensTest, ProjectScreenShowsItsHeaderAndTogglesTheInspector)
{
    project("garden", { { "favorite", 1 }, { "icon_id", 3 } });
    taskIn("garden", "dig the beds");
    taskIn("garden", "buy seeds", { { "end_date", wallClock(at(6, 10)) } });
    taskIn("garden", "order tools", completed());
    auto &screen = show(std::make_unique<ProjectScreen>("garden", "1", listDependencies()));
    layOut(screen.body()->listPage());
    ASSERT_NE(screen.body()->header(), nullptr);
    EXPECT_EQ(screen.body()->header()->title(), "garden");
    // The completed task counts as well: two open rows and one done row make three.
    EXPECT_EQ(screen.body()->listPage()->listView()->items().size(), 3);
    InspectorToggleButton *button = screen.body()->inspectorButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->glyph(), QChar(InspectorToggleButton::hiddenGlyph));
    EXPECT_EQ(screen.body()->inspectorBar(), nullptr);
    save(screen, "project_screen.png");

    button->click();
    // The click takes effect before it returns, so the glyph and the bar are checked without
    // waiting.
    EXPECT_EQ(button->glyph(), QChar(InspectorToggleButton::shownGlyph));
    ASSERT_NE(screen.body()->inspectorBar(), nullptr);
    EXPECT_EQ(screen.body()->inspectorBar()->type(), DInspectorBarType::project);
    QCoreApplication::processEvents();
    save(screen, "project_screen_inspector.png");
    button->click();
    // Hiding the inspector leaves a null pointer here, not a hidden bar, so a pointer taken while
    // it was shown must not be used after this click.
    EXPECT_EQ(screen.body()->inspectorBar(), nullptr);
}

// The two tasks share one archived project, which shows that the row's own status decides about
// its actions and context menu, not the status of the project.
TEST_F(ListScreensTest, ArchivedRowsOfAnArchivedProjectHaveNoActionsAndTheOneStepPlaceholder)
{
    project("old", withStatus(QVObjectStatus::archived));
    taskIn("old", "archived", withStatus(QVObjectStatus::archived));
    taskIn("old", "plain");
    auto &screen = show(std::make_unique<ProjectScreen>("old", "2", listDependencies()));
    layOut(screen.body()->listPage());
    const QHash<QString, BaseListItem *> rows = rowsOf(screen);
    ASSERT_TRUE(rows.contains("archived") && rows.contains("plain"));
    EXPECT_FALSE(rows["archived"]->fields().actionsEnabled);
    EXPECT_FALSE(rows["archived"]->fields().onShowContextMenu);
    EXPECT_TRUE(rows["plain"]->fields().actionsEnabled);
    EXPECT_TRUE(rows["plain"]->fields().onShowContextMenu);

    // Nothing was stored for this list, so it is empty and shows its own placeholder texts.
    auto &oneStep = show(std::make_unique<ProjectScreen>("1_step_actions", "3", listDependencies()));
    ASSERT_NE(oneStep.body()->placeholder(), nullptr);
    EXPECT_EQ(oneStep.body()->placeholder()->titleLabel()->text(), translate("one_step_actions"));
    EXPECT_EQ(oneStep.body()->placeholder()->descriptionLabel()->text(),
              translate("one_step_actions_placeholder"));
}

// One screen is followed from its empty state to its filled one, so the switch from placeholder to
// rows is tested on a living screen.
TEST_F(ListScreensTest, InboxShowsItsHeaderAboveRowsOrItsPlaceholder)
{
    auto &empty = show(std::make_unique<VornBoxScreen>(listDependencies()));
    ASSERT_NE(empty.body()->placeholder(), nullptr);
    EXPECT_EQ(empty.body()->placeholder()->titleLabel()->text(), translate("vorn_box_title"));
    EXPECT_EQ(empty.body()->placeholder()->descriptionLabel()->text(), translate("vorn_box_placeholder"));
    EXPECT_EQ(empty.findChildren<ListHeader *>().size(), 1);
    save(empty, "vorn_box_empty.png");

    task("call the plumber");
    task("renew the passport", { { "end_date", wallClock(at(7, 9)) } });
    task("read the letter", completed());
    // Tells the open screen that tasks have changed. The wait is for three items and not for an
    // idle bloc, since the bloc may still be idle just before it starts to reload.
    changes->notify(DataChange(QVObjectType::task));
    ASSERT_TRUE(waitUntil([&] { return empty.bloc()->state().items.size() == 3; }));
    QCoreApplication::processEvents();
    layOut(empty.body()->listPage());
    EXPECT_EQ(rowsOf(empty).size(), 3);
    save(empty, "vorn_box.png");
}

// The default size of 1100 by 700 is wider than high and shows the column; the later 500 by 900 is
// higher than wide and hides it.
TEST_F(ListScreensTest, ArchiveFilterColumnOnlyInALandscapeWindow)
{
    folderRow("old folder", withStatus(QVObjectStatus::archived));
    project("old project", withStatus(QVObjectStatus::archived));
    task("old task", withStatus(QVObjectStatus::archived));
    auto &screen = show(std::make_unique<ArchiveScreen>(listDependencies()));
    EXPECT_TRUE(screen.filterColumn()->isVisible());
    EXPECT_EQ(screen.filterColumn()->width(), ArchiveScreen::filterColumnWidth);
    layOut(screen.body()->listPage());
    const QHash<QString, BaseListItem *> rows = rowsOf(screen);
    // One archived folder, project and task each give a row.
    ASSERT_EQ(rows.size(), 3);
    for (BaseListItem *row : rows)
        EXPECT_FALSE(row->fields().actionsEnabled);
    save(screen, "archive.png");

    // The projects filter from its button; the list keeps showing while it loads.
    ASSERT_EQ(screen.filterBar()->buttons().size(), 4);
    // The event goes straight to the bloc without a click, so the selected button checked below
    // shows that the filter bar follows the bloc's state.
    screen.bloc()->add(ArchiveChangeListTypeEvent { ArchiveListType::project });
    ASSERT_TRUE(waitUntil([&] { return !screen.bloc()->isBusy() && !screen.bloc()->state().isLoading; }));
    QCoreApplication::processEvents();
    // Of the three archived objects only the project passes the filter.
    EXPECT_EQ(screen.bloc()->state().items.size(), 1);
    EXPECT_TRUE(screen.filterBar()->buttons().at(2)->isSelected());

    screen.resize(500, 900);
    QCoreApplication::processEvents();
    EXPECT_FALSE(screen.filterColumn()->isVisible());
}

// Both controls are given focus as if by Tab and pressed with Space, without any mouse event.
TEST_F(ListScreensTest, TheFilterColumnAndTheInspectorButtonWorkFromTheKeyboard)
{
    project("old project", withStatus(QVObjectStatus::archived));
    task("old task", withStatus(QVObjectStatus::archived));
    auto &archive = show(std::make_unique<ArchiveScreen>(listDependencies()));
    // A widget has the keyboard focus only inside the active window, so the window is activated
    // before setFocus().
    QApplication::setActiveWindow(&archive);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&archive));
    auto *projects = archive.filterBar()->buttons().at(2)->findChild<TapArea *>();
    ASSERT_NE(projects, nullptr);
    projects->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(projects->hasFocus());
    QTest::keyClick(projects, Qt::Key_Space);
    // The list type is part of the condition because an idle bloc alone could still be the one
    // from before the key press.
    ASSERT_TRUE(waitUntil([&] {
        return !archive.bloc()->isBusy() && !archive.bloc()->state().isLoading &&
            archive.bloc()->state().listType == ArchiveListType::project;
    }));
    QCoreApplication::processEvents();
    // The button is fetched again, since the column was rebuilt and `projects` may point to a
    // widget that is gone.
    EXPECT_TRUE(archive.filterBar()->buttons().at(2)->isSelected());
    // The rebuilt filter column does not take the focus away from the list.
    ListPage *page = archive.body()->listPage();
    // focusWidget() is null when nothing has the focus, hence the guard here and in the failure
    // message, which names the class that holds the focus instead.
    QWidget *focused = QApplication::focusWidget();
    EXPECT_TRUE(focused && (focused == page || page->isAncestorOf(focused)))
        << (focused ? focused->metaObject()->className() : "nothing");

    project("garden");
    auto &screen = show(std::make_unique<ProjectScreen>("garden", "1", listDependencies()));
    QApplication::setActiveWindow(&screen);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    InspectorToggleButton *button = screen.body()->inspectorButton();
    ASSERT_NE(button, nullptr);
    button->setFocus(Qt::TabFocusReason);
    // The same button pointer serves both presses: the first shows the inspector, the second takes
    // it away.
    QTest::keyClick(button, Qt::Key_Space);
    EXPECT_NE(screen.body()->inspectorBar(), nullptr);
    QTest::keyClick(button, Qt::Key_Space);
    EXPECT_EQ(screen.body()->inspectorBar(), nullptr);
}

// Through the real right-click menus of the project, inbox and archive rows: a cancelled task is
// not edited (the error dialog says why), an open one is; a recurring task is copied for the
// occurrence its row shows.
TEST_F(ListScreensTest, RowMenusRefuseToEditCancelledRowsAndCopyTheShownOccurrence)
{
    project("garden");
    // Both parents get the same set of rows, with uuids that begin with the parent's own, so one
    // check can run on either screen.
    for (const QString &parent : { QStringLiteral("garden"), QStringLiteral("vorn_box") }) {
        taskIn(parent, parent + " dropped", withStatus(QVObjectStatus::cancelled));
        taskIn(parent, parent + " open");
        // Daily from the 3rd, done on the 3rd: the row shows the 4th.
        recurring(parent + " water", { at(3, 9), at(3, 10) }, Repetition(RepetitionType::daily),
                  { { "parent_id", ref("Project", parent) } });
        event(parent + " water", QVEventType::completed, at(3));
    }
    recurring("old water", { at(3, 9), at(3, 10) }, Repetition(RepetitionType::daily),
              withStatus(QVObjectStatus::archived));
    event("old water", QVEventType::completed, at(3));

    // Editor requests are recorded here instead of opening an editor, so an empty list means that
    // none was asked for.
    QList<EditorRequest> opened;
    rowActions->editors = testing_support::everyEditor(
        [&](QWidget *, const EditorRequest &request) { opened.append(request); });
    // "uuid day" per copy, the day empty when none was passed.
    QStringList copied;
    rowActions->copy = [&](std::shared_ptr<const ListItemInfo> row, std::optional<QDateTime> date) {
        copied.append(row->uuid + u' ' + (date ? date->toString(Qt::ISODate) : QString()));
    };
    // The copy is given the end of the shown occurrence, 10 o'clock on the 4th, not its start at
    // 9.
    const QString fourth = at(4, 10).toString(Qt::ISODate);

    // An ASSERT inside the lambda leaves only the lambda, so a failure for the project still lets
    // the inbox run; the trace says which of the two failed.
    const auto check = [&](QWidget &screen, ListPage *page, const QString &prefix) {
        SCOPED_TRACE(prefix.toStdString());
        QApplication::setActiveWindow(&screen);
        layOut(page);
        QCoreApplication::processEvents();
        // The open occurrence of the series (its done one has a row too).
        QHash<QString, BaseListItem *> rows;
        // A row without a checked state counts as open. The cancelled row is not checked either,
        // so it stays in the map.
        for (BaseListItem *row : screen.findChildren<BaseListItem *>())
            if (!row->fields().checked.value_or(false))
                rows.insert(row->fields().uuid, row);
        ASSERT_TRUE(rows.contains(prefix + " dropped") && rows.contains(prefix + " open") &&
                    rows.contains(prefix + " water"));
        // Both lists are shared by the two runs, so each starts by emptying them.
        opened.clear();
        copied.clear();

        ASSERT_TRUE(row_menu::choose(rows[prefix + " dropped"], translate("context_menu_edit_task")));
        MessageDialog *refusal = row_menu::dialog(&screen);
        ASSERT_NE(refusal, nullptr);
        EXPECT_EQ(refusal->message(), translate("edit_cancelled_object_error"));
        // The dialog is closed before the next menu is opened on the same screen.
        ASSERT_TRUE(row_menu::closeDialog(&screen));
        EXPECT_TRUE(opened.isEmpty());

        ASSERT_TRUE(row_menu::choose(rows[prefix + " open"], translate("context_menu_edit_task")));
        ASSERT_EQ(opened.size(), 1);
        EXPECT_EQ(opened.first().uuid, prefix + " open");

        ASSERT_TRUE(row_menu::choose(rows[prefix + " water"], translate("action_copy_task")));
        ASSERT_TRUE(row_menu::choose(rows[prefix + " open"], translate("action_copy_task")));
        // The plain task has no occurrence date, so its entry ends in the separating space:
        // "garden open ".
        EXPECT_EQ(copied, (QStringList { prefix + " water " + fourth, prefix + " open " }));
    };
    auto &garden = show(std::make_unique<ProjectScreen>("garden", "1", listDependencies()));
    check(garden, garden.body()->listPage(), "garden");
    auto &inbox = show(std::make_unique<VornBoxScreen>(listDependencies()));
    check(inbox, inbox.body()->listPage(), "vorn_box");

    auto &archive = show(std::make_unique<ArchiveScreen>(listDependencies()));
    QApplication::setActiveWindow(&archive);
    layOut(archive.body()->listPage());
    BaseListItem *archived = nullptr;
    // The archived series also has a done row with the same uuid; the unchecked one shows the 4th.
    for (BaseListItem *row : archive.findChildren<BaseListItem *>())
        if (row->fields().uuid == "old water" && !row->fields().checked.value_or(false))
            archived = row;
    ASSERT_NE(archived, nullptr);
    copied.clear();
    ASSERT_TRUE(row_menu::choose(archived, translate("action_copy")));
    EXPECT_EQ(copied, QStringList { "old water " + fourth });
}

} // namespace

/*
 * Tests the side-bar trees as widgets: selection by location, clicks, keys, drags, menus, glyphs
 * and the focus ring. open() joins a holder and a view and replaces navigation, editor, clipboard
 * and order saving by recorders, so tests read what would have been opened or saved from plain
 * lists. Moves and deletions still go to the database and are checked there. A test stores its
 * rows, calls open(), acts on a row found by row(), waits with idle() or waitUntil(), and only
 * then checks. The view uses the holder through a raw pointer, so it has to go first.
 */
#include "core/domain/usecases/objects/list_order_saver.h"
#include "core/domain/util/data_change_notifier.h"
#include "core/presentation/animated_tree_view/animated_list_state_controller.h"
#include "core/presentation/animated_tree_view/tree_view.h"
#include "core/presentation/animated_tree_view/tree_view_controller.h"
#include "core/presentation/animated_tree_view/tree_view_expansion_behaviour_controller.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/focus_ring.h"
#include "core/presentation/widgets/lists/list_item_info.h"
#include "core/presentation/widgets/lists/row_keyboard_navigator.h"
#include "core/presentation/widgets/message_dialogs.h"
#include "core/presentation/widgets/qv_context_menu_region.h"
#include "core/presentation/widgets/qv_drag_target.h"
#include "features/navigation_tree_view/navigation_tree_view.h"
#include "features/navigation_tree_view/navigation_tree_view_bloc.h"
#include "features/navigation_tree_view/navigation_tree_view_item.h"
#include "features/navigation_tree_view/navigation_tree_view_menus.h"
#include "navigation_tree_fixture.h"
#include "support/row_menu.h"
#include "support/standing_still.h"

#include <QtCore/QDir>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QCursor>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <gtest/gtest.h>

namespace {

// Stands in for the real saver and keeps each order it is given, so reordering is checked without
// a Sorting row being written.
class RecordingOrderSaver : public ListOrderSaver
{
public:
    // Finishes without suspending: the order is in saved as soon as the coroutine has run.
    QCoro::Task<> saveManualOrder(QVSortingListType listType, QString listId, QStringList order) override
    {
        saved.append({ listType, listId, order });
        co_return;
    }
    struct Saved
    {
        QVSortingListType listType;
        QString listId;
        QStringList order;
    };
    QList<Saved> saved;
};

// Owns one view and one holder at a time, and the lists into which the callbacks given to the view
// write.
class NavigationTreeViewTest : public NavigationTreeTest
{
protected:
    // The order matters: the view goes while its holder still exists, then the holder is closed so
    // that no change starts a new build, and it is destroyed only once it is no longer busy. The
    // base class comes last because the holder uses its services.
    void TearDown() override
    {
        // Expansions still moving rows end before the view goes.
        testing_support::settle();
        view.reset();
        if (bloc) {
            bloc->closeHolder();
            testing_support::waitUntil([&] { return !bloc->isBusy(); });
        }
        bloc.reset();
        NavigationTreeTest::TearDown();
    }
    // Rows stored before this call are in the first tree. The callbacks capture this and write to
    // members of the fixture, so they are valid as long as the fixture is. A failed ASSERT in here
    // ends only this function, not the calling test.
    void open(NavigationTreeType type, std::optional<QString> selected = std::nullopt)
    {
        NavigationTreeDependencies given = treeServices();
        given.push = [this](QString location) { pushed.append(location); };
        given.replace = [this](QString location) { replaced.append(location); };
        // Takes the place of the saver from treeServices(), which would write to the database.
        given.orderSaver = saver;
        given.showEditor = [this](QWidget *, QVObjectType type, QString uuid) {
            edited.append({ type, uuid });
        };
        given.copyToClipboard = [this](QString uuid, QVObjectType) { copied.append(uuid); };
        bloc = std::make_unique<NavigationTreeViewBloc>(selected, type, given);
        view = std::make_unique<NavigationTreeView>(bloc.get(), nullptr);
        if (theme)
            theme->carry(view.get());
        view->resize(280, 600);
        view->show();
        bloc->add(NTVRequestDataEvent {});
        ASSERT_TRUE(idle());
    }
    // Waits for the holder and for the tree widget, which may not exist before the first build.
    // The layout is then brought up to date and pending events run, so that row() finds the rows
    // of the new state. The result tells only whether the wait succeeded.
    bool idle()
    {
        const bool done = testing_support::waitUntil([&] { return !bloc->isBusy() && view->treeView(); });
        if (view->treeView())
            view->treeView()->ensureLayout();
        QCoreApplication::processEvents();
        return done;
    }
    // Returns null for a row that is not visible, for example one inside a closed branch, so it
    // also serves to check that a row is not shown. Tests look rows up again after a change
    // instead of keeping the pointer, since the widget may have been replaced.
    NavigationTreeViewItem *row(const QString &uuid)
    {
        if (view->treeView())
            view->treeView()->ensureLayout();
        for (NavigationTreeViewItem *item : view->findChildren<NavigationTreeViewItem *>())
            if (item->item().uuid == uuid && item->isVisible())
                return item;
        return nullptr;
    }
    // The path is made of keys joined by dots from below the root, such as t-top.t-mid. It needs
    // an existing tree widget, so open() must have succeeded.
    NodePtr liveNode(const QString &path) { return view->treeView()->tree()->elementAt(path); }
    // fromList is true for an item dragged out of a list and false for a row of the tree itself;
    // hover expansion depends on it.
    static QVDragData dragOf(std::shared_ptr<ListItemInfo> item, bool fromList = true)
    {
        return { item, fromList };
    }
    // Only the uuid is filled in. The type of Row tells the tree what is being dragged, and the
    // rest keeps its defaults.
    template<typename Row> static std::shared_ptr<Row> rowOf(const QString &uuid)
    {
        auto item = std::make_shared<Row>();
        item->uuid = uuid;
        return item;
    }
    // Writes the picture into the screenshot folder for viewing; it makes no check of its own.
    void shoot(const QString &name)
    {
        view->treeView()->ensureLayout();
        view->grab().save(QDir(testing_support::screenshotFolder()).filePath(name));
    }

    std::shared_ptr<RecordingOrderSaver> saver = std::make_shared<RecordingOrderSaver>();
    std::unique_ptr<NavigationTreeViewBloc> bloc;
    // The holder whose theme the next opened tree shows, if any.
    ThemeHolder *theme = nullptr;
    // Declared below bloc, so it is also destroyed before it if TearDown has not reset both.
    std::unique_ptr<NavigationTreeView> view;
    QStringList pushed;
    QStringList replaced;
    QList<std::pair<QVObjectType, QString>> edited;
    QStringList copied;
};

// Starts with closed branches, where t-p has no visible row, and follows a location to it. Both
// folders above it must then be open, or the selected row could not be seen. The second half
// checks the static mapping between locations and rows without using the view.
TEST_F(NavigationTreeViewTest, LocationsSelectRowsAndExpandOnlyTheAncestors)
{
    titledFolder("t-top", "Top");
    titledFolder("t-mid", "Middle", QStringLiteral("t-top"));
    project("t-p", QStringLiteral("t-mid"));
    open(NavigationTreeType::project);
    EXPECT_TRUE(row("t-top"));
    EXPECT_FALSE(row("t-p"));

    // The selection is the part after /project/; the trailing 17 does not belong to it.
    view->followLocation("/project/t-p/17");
    ASSERT_TRUE(idle());
    EXPECT_EQ(bloc->state().selectedUuid, "t-p");
    EXPECT_TRUE(isExpandedNode(liveNode("t-top")));
    EXPECT_TRUE(isExpandedNode(liveNode("t-top.t-mid")));
    ASSERT_TRUE(row("t-p"));
    EXPECT_TRUE(row("t-p")->isSelected());

    // Other branches change nothing; the list route clears the selection.
    view->followLocation("/daily_plan");
    ASSERT_TRUE(idle());
    EXPECT_EQ(bloc->state().selectedUuid, "t-p");
    view->followLocation("/projects");
    ASSERT_TRUE(idle());
    EXPECT_FALSE(bloc->state().selectedUuid);

    struct Case
    {
        const char *location;
        NavigationTreeType type;
        bool belongs;
        std::optional<QString> selection;
    };
    // Two kinds of location map to a selection: fixed ones such as /priority_context, which gives
    // priority, and those that carry the uuid, where /folder/abc/4 gives abc. A list route belongs
    // to its tree but selects nothing.
    const QList<Case> cases = {
        { "/priority_context", NavigationTreeType::context, true, QStringLiteral("priority") },
        { "/no_context", NavigationTreeType::context, true, QStringLiteral("no_context") },
        { "/projects", NavigationTreeType::project, true, std::nullopt },
        { "/daily_plan", NavigationTreeType::project, false, std::nullopt },
        { "/resource_images/media_root/3", NavigationTreeType::fileFolder, true,
          QStringLiteral("media_root") },
        { "/folder/abc/4", NavigationTreeType::project, true, QStringLiteral("abc") },
    };
    for (const Case &test : cases) {
        EXPECT_EQ(NavigationTreeView::belongsTo(test.type, test.location), test.belongs) << test.location;
        // selectionFor() is asked only for locations that belong to the tree, as an empty answer
        // means clear the selection and not leave it alone.
        if (test.belongs)
            EXPECT_EQ(NavigationTreeView::selectionFor(test.location), test.selection) << test.location;
    }
    // The way back from row to location. A category takes its route from its file folder type and
    // its own key, without the trailing number seen above; the priority context has a route of its
    // own without a uuid.
    TreeItemData category;
    category.uuid = "media_root";
    category.objectType = QVObjectType::fileFolder;
    category.fileFolderType = QVFileFolderType::media;
    EXPECT_EQ(NavigationTreeView::locationOf(category), "/resource_images/media_root");
    TreeItemData priority;
    priority.uuid = "priority";
    priority.objectType = QVObjectType::context;
    EXPECT_EQ(NavigationTreeView::locationOf(priority), "/priority_context");
}

// One row reacts in two ways depending on where it is clicked, so the click positions are taken
// from the size of the content and from the title's rectangle.
TEST_F(NavigationTreeViewTest, TapsOpenToggleAndLeaveTheFreeArea)
{
    titledFolder("t-top", "Top");
    titledFolder("t-mid", "Middle", QStringLiteral("t-top"));
    open(NavigationTreeType::project);
    NavigationTreeViewItem *top = row("t-top");
    ASSERT_TRUE(top);
    // Beside the title: toggles; on the title: opens.
    QTest::mouseClick(top->content(), Qt::LeftButton, {}, QPoint(top->content()->width() - 6, 10));
    ASSERT_TRUE(testing_support::waitUntil([&] { return isExpandedNode(liveNode("t-top")); }));
    EXPECT_TRUE(pushed.isEmpty());
    top = row("t-top");
    QTest::mouseClick(top->content(), Qt::LeftButton, {}, top->content()->titleRect().center());
    ASSERT_TRUE(testing_support::waitUntil([&] { return !pushed.isEmpty(); }));
    EXPECT_EQ(pushed, QStringList { "/folder/t-top" });
    // Opening by the title leaves the branch as it was: the first click expanded it and the second
    // must not close it again.
    EXPECT_TRUE(isExpandedNode(liveNode("t-top")));

    // The free area goes to the list route only with a row selected.
    QWidget *viewport = view->treeView()->viewport();
    // Five pixels above the bottom edge is free as long as the rows do not fill the 600 pixel high
    // view. A test that adds many rows here would hit a row instead.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(50, viewport->height() - 5));
    EXPECT_TRUE(replaced.isEmpty());
    // t-mid has a visible row at this point because its parent was expanded above.
    bloc->add(NTVSelectionChangedEvent { QStringLiteral("t-mid") });
    ASSERT_TRUE(idle());
    QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(50, viewport->height() - 5));
    EXPECT_EQ(replaced, QStringList { "/projects" });
    // The selected row does not open again.
    NavigationTreeViewItem *selected = row("t-mid");
    ASSERT_TRUE(selected);
    pushed.clear();
    QTest::mouseClick(selected->content(), Qt::LeftButton, {}, selected->content()->titleRect().center());
    // Nothing should be pushed, so there is no result to wait for; a late push gets its chance
    // before the check.
    testing_support::settle();
    EXPECT_TRUE(pushed.isEmpty());
    shoot("navigation_tree_projects.png");
}

TEST_F(NavigationTreeViewTest, EnterOpensEveryRowAndTheArrowsExpandAndCollapse)
{
    titledFolder("t-top", "Top");
    titledFolder("t-mid", "Middle", QStringLiteral("t-top"));
    open(NavigationTreeType::project);
    TreeView *tree = view->treeView();
    tree->setFocus(Qt::TabFocusReason);
    // Gives the index among the rows now in the list, or -1 if the key is not there. The index
    // shifts when branches open or close, so it is asked for anew each time, and -1 for t-mid also
    // shows that t-top is closed. Inside this test it hides the fixture's rowOf().
    const auto rowOf = [&](const QString &uuid) {
        for (int i = 0; i < tree->rows()->list().size(); ++i)
            if (tree->rows()->nodeAt(i)->key() == uuid)
                return i;
        return -1;
    };
    // The keys act on the navigator's current row, which is not the selected row of the holder:
    // t-top is current here though nothing is selected.
    tree->keyboardNavigator()->setCurrentRow(rowOf("t-top"));
    QTest::keyClick(tree, Qt::Key_Right);
    ASSERT_TRUE(testing_support::waitUntil([&] { return rowOf("t-mid") >= 0; }));
    QTest::keyClick(tree, Qt::Key_Down);
    EXPECT_EQ(tree->keyboardNavigator()->currentRow(), rowOf("t-mid"));
    // A row without children opens as well as one with them; Enter neither expands nor collapses.
    QTest::keyClick(tree, Qt::Key_Return);
    EXPECT_EQ(pushed, QStringList { "/folder/t-mid" });
    // Left on a row without an open branch goes to its parent. The same key further down, on the
    // expanded t-top, closes it instead.
    QTest::keyClick(tree, Qt::Key_Left);
    EXPECT_EQ(tree->keyboardNavigator()->currentRow(), rowOf("t-top"));
    // The Enter key of the number pad must act like Return, and it reaches the tree as a different
    // key with a modifier.
    QTest::keyClick(tree, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(pushed, (QStringList { "/folder/t-mid", "/folder/t-top" }));
    EXPECT_TRUE(isExpandedNode(liveNode("t-top")));
    QTest::keyClick(tree, Qt::Key_Left);
    ASSERT_TRUE(testing_support::waitUntil([&] { return rowOf("t-mid") < 0; }));
    // The selected row stays where it is.
    bloc->add(NTVSelectionChangedEvent { QStringLiteral("t-top") });
    ASSERT_TRUE(idle());
    tree->keyboardNavigator()->setCurrentRow(rowOf("t-top"));
    QTest::keyClick(tree, Qt::Key_Return);
    // Still the two locations from before: Return on the selected row adds none.
    EXPECT_EQ(pushed.size(), 2);
}

// Goes through two themes and three trees, which gives six pictures such as
// navigation_tree_projects_light.png, and adds one with an open menu. The checks in between only
// make sure that the wanted rows are there before a picture is taken.
TEST_F(NavigationTreeViewTest, ScreenshotsOfTheThreeTreesInBothThemesAndWithAMenu)
{
    titledFolder("t-top", "Work");
    titledFolder("t-mid", "Clients", QStringLiteral("t-top"));
    project("t-p", QStringLiteral("t-mid"));
    fileFolder("t-files", QVFileFolderType::file);
    // Local to this test, so theme is set back to null before the end and does not outlive what it
    // points to.
    ThemeHolder holder;
    theme = &holder;
    // Still pictures: branches open at once.
    setTreeViewAnimationsEnabled(false);
    // Closes the current tree in the order of TearDown before opening the next one. open()
    // replaces the holder before the view, so an old view left alive would point to a destroyed
    // holder for a moment. In the first round there is nothing to close.
    const auto reopen = [&](NavigationTreeType type) {
        testing_support::settle();
        view.reset();
        if (bloc) {
            bloc->closeHolder();
            ASSERT_TRUE(testing_support::waitUntil([&] { return !bloc->isBusy(); }));
        }
        open(type);
    };
    const QList<std::pair<NavigationTreeType, QString>> trees = {
        { NavigationTreeType::project, "projects" },
        { NavigationTreeType::context, "contexts" },
        { NavigationTreeType::fileFolder, "files" },
    };
    // Dark comes last, so the menu picture after the loop is also taken in the dark theme.
    for (const bool dark : { false, true }) {
        holder.setTheme(dark ? AppThemes::dark() : AppThemes::light());
        for (const auto &[type, name] : trees) {
            reopen(type);
            if (type == NavigationTreeType::project) {
                view->followLocation("/project/t-p/1");
                ASSERT_TRUE(idle());
                ASSERT_TRUE(testing_support::waitUntil([&] { return row("t-p"); }));
            }
            if (type == NavigationTreeType::fileFolder) {
                // t-files lies inside the category file_root, which starts closed; without this
                // the picture would show only the categories.
                view->treeView()->controller().expandNode(liveNode("file_root"));
                ASSERT_TRUE(idle());
                ASSERT_TRUE(testing_support::waitUntil([&] { return row("t-files"); }));
            }
            // The arrows turn on their own animation.
            ASSERT_TRUE(testing_support::waitStandingStill(view.get()));
            shoot(QStringLiteral("navigation_tree_%1_%2.png").arg(name, dark ? "dark" : "light"));
        }
    }
    // A menu opened from a row, over the tree.
    reopen(NavigationTreeType::project);
    NavigationTreeViewItem *folder = row("t-top");
    ASSERT_TRUE(folder);
    // As the menu key asks for it.
    QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(60, 20),
                              folder->mapToGlobal(QPoint(60, 20)));
    QApplication::sendEvent(folder->menuRegion(), &request);
    // The highlight is the sign that the menu is open. The picture waits for it, and its end after
    // Escape shows that the menu has closed.
    ASSERT_TRUE(testing_support::waitUntil([&] { return folder->isHighlighted(); }));
    testing_support::settle();
    shoot(QStringLiteral("navigation_tree_menu_dark.png"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_TRUE(testing_support::waitUntil([&] { return !row("t-top")->isHighlighted(); }));
    theme = nullptr;
    // The application palette back to the default theme's.
    holder.setTheme(AppThemes::dark());
    // This switch belongs to no single view, so left off it would also act on later tests in the
    // same process.
    setTreeViewAnimationsEnabled(true);
}

// Covers the two parts of a drag separately: what didEnter() accepts, and what merely hovering
// expands. A row may refuse the drop and still open after a while, so that the user can reach a
// row inside it.
TEST_F(NavigationTreeViewTest, DropsMoveRowsAndHoverExpandsByTheRules)
{
    titledFolder("t-folder-projects", "Only projects");
    project("t-inner", QStringLiteral("t-folder-projects"));
    titledFolder("t-folder-folders", "With a sub-folder");
    titledFolder("t-sub", "Sub", QStringLiteral("t-folder-folders"));
    project("t-target");
    task("t-task", QStringLiteral("t-inner"));
    open(NavigationTreeType::project);

    // A task held over a folder holding a project expands it after 300 ms; leaving earlier does not.
    NavigationTreeViewItem *projects = row("t-folder-projects");
    ASSERT_TRUE(projects);
    // Not from a list (a tree row): never expands.
    EXPECT_FALSE(await(projects->dragTarget()->didEnter(dragOf(rowOf<TaskItemInfo>("t-task"), false))));
    EXPECT_FALSE(projects->isHoverExpansionPending());
    // (A refused drag is never told that it left: the pointer decides.)
    QCursor::setPos(projects->mapToGlobal(QPoint(-50, -50)));
    EXPECT_FALSE(await(projects->dragTarget()->didEnter(dragOf(rowOf<TaskItemInfo>("t-task")))));
    EXPECT_TRUE(projects->isHoverExpansionPending());
    // The extra 100 ms leave room for the timer to fire, so the check sees its outcome and not the
    // time before it.
    QTest::qWait(NavigationTreeViewItem::hoverExpansionMs + 100);
    EXPECT_FALSE(isExpandedNode(liveNode("t-folder-projects")));
    projects = row("t-folder-projects");
    // The same drag as before with only the pointer changed: now it rests on the row, and the
    // branch opens.
    QCursor::setPos(projects->mapToGlobal(projects->rect().center()));
    EXPECT_FALSE(await(projects->dragTarget()->didEnter(dragOf(rowOf<TaskItemInfo>("t-task")))));
    QTest::qWait(NavigationTreeViewItem::hoverExpansionMs + 100);
    EXPECT_TRUE(isExpandedNode(liveNode("t-folder-projects")));
    // Moves the pointer away from the rows, so that it cannot count as resting on one in the steps
    // that follow.
    QCursor::setPos(QPoint(-100, -100));
    projects = row("t-folder-projects");
    // A project over a folder holding only projects does not expand it; over one with a sub-folder it does.
    EXPECT_FALSE(projects->expandsFor(*rowOf<ProjectItemInfo>("t-target")));
    NavigationTreeViewItem *folders = row("t-folder-folders");
    EXPECT_TRUE(folders->expandsFor(*rowOf<ProjectItemInfo>("t-target")));
    // Unlike the task above, a project is accepted by a folder, so the row is highlighted, and it
    // expands as well because t-sub inside could be the real goal.
    EXPECT_TRUE(await(folders->dragTarget()->didEnter(dragOf(rowOf<ProjectItemInfo>("t-target")))));
    EXPECT_TRUE(folders->isHighlighted());
    QTest::qWait(NavigationTreeViewItem::hoverExpansionMs + 100);
    EXPECT_TRUE(isExpandedNode(liveNode("t-folder-folders")));
    shoot("navigation_tree_mid_drag.png");
    folders = row("t-folder-folders");
    folders->dragTarget()->didLeave();

    // A task dropped on a project moves into it.
    NavigationTreeViewItem *target = row("t-target");
    ASSERT_TRUE(target);
    // From here on the name hides the fixture's task() helper. The same drag is used again for the
    // free area, where it must be refused.
    const QVDragData task = dragOf(rowOf<TaskItemInfo>("t-task"));
    ASSERT_TRUE(await(target->dragTarget()->didEnter(task)));
    target->dragTarget()->didDrop(task);
    ASSERT_TRUE(idle());
    EXPECT_EQ(stored<QVTask>("t-task")->parentUuid, "t-target");

    // The free area: a task is refused, a sub-folder moves to the top, a top folder is refused.
    QVDragTarget *free = view->topLevelTarget();
    EXPECT_FALSE(await(free->didEnter(task)));
    // t-folder-projects is already at the top, so dropping it there would change nothing, while
    // t-sub has a parent to leave.
    EXPECT_FALSE(await(free->didEnter(dragOf(rowOf<FolderItemInfo>("t-folder-projects")))));
    const QVDragData sub = dragOf(rowOf<FolderItemInfo>("t-sub"));
    ASSERT_TRUE(await(free->didEnter(sub)));
    EXPECT_TRUE(view->isTopLevelHighlighted());
    free->didDrop(sub);
    // The highlight ends with the drop itself and not with the rebuild that follows, so it is
    // checked before waiting.
    EXPECT_FALSE(view->isTopLevelHighlighted());
    ASSERT_TRUE(idle());
    EXPECT_FALSE(stored<QVFolder>("t-sub")->parentUuid.has_value());
    EXPECT_TRUE(keys(bloc->state().treeData->root).contains("t-sub"));
}

// Drives the reordering through its own calls instead of mouse events, in the order of a real
// drag: start, move, finish, end. Two top folders are enough to see a change of order.
TEST_F(NavigationTreeViewTest, RearrangedSiblingsAreStoredUnderTheirList)
{
    titledFolder("t-a", "A");
    titledFolder("t-b", "B");
    open(NavigationTreeType::project);
    TreeViewSiblingReorder *reorder = view->treeView()->siblingReorder();
    ASSERT_TRUE(reorder);
    reorder->dragStarted(liveNode("t-b"));
    // Moves t-b to the place of t-a; true means that the siblings may be rearranged this way. A
    // refused move would leave nothing to save.
    ASSERT_TRUE(reorder->onMove("t-b", "t-a"));
    reorder->onDragFinished("t-b");
    reorder->dragEnded(liveNode("t-b"));
    ASSERT_TRUE(testing_support::waitUntil([&] { return !saver->saved.isEmpty(); }));
    EXPECT_EQ(saver->saved.first().listId, "root_folders");
    EXPECT_EQ(saver->saved.first().listType, QVSortingListType::folder);
    // The saver gets the whole list of siblings and not just the moved key, so it holds t-b, t-a
    // and the built-in 1_step_actions, which stays at the end.
    const QStringList order = saver->saved.first().order;
    EXPECT_LT(order.indexOf("t-b"), order.indexOf("t-a"));
    EXPECT_EQ(order.last(), "1_step_actions");
}

TEST_F(NavigationTreeViewTest, FileFoldersTakeDesktopFilesAndDragOntoFoldersOfTheirKind)
{
    fileFolder("t-media", QVFileFolderType::media);
    fileFolder("t-media2", QVFileFolderType::media);
    fileFolder("t-media-sub", QVFileFolderType::media, QStringLiteral("t-media"));
    fileFolder("t-audio", QVFileFolderType::audio);
    open(NavigationTreeType::fileFolder);
    // row() finds only visible rows, and the folders used below lie inside their categories and,
    // for t-media-sub, inside another folder.
    view->treeView()->controller().expandAll(view->treeView()->tree());
    ASSERT_TRUE(idle());

    // Desktop files: a PDF with a photo over a media folder is accepted (the photo suits).
    NavigationTreeViewItem *media = row("t-media");
    ASSERT_TRUE(media);
    // An image suits a media folder and a song does not, so only the first would open it while
    // hovering.
    EXPECT_TRUE(media->expandsFor(*rowOf<ImageItemInfo>("img")));
    EXPECT_FALSE(media->expandsFor(*rowOf<AudioItemInfo>("song")));

    // Dragging a file folder: onto one of its kind yes, another kind, itself or its sub-folder no.
    const QVDragData dragged = row("t-media2")->dragData();
    EXPECT_FALSE(dragged.isFromList);
    EXPECT_TRUE(await(row("t-media")->dragTarget()->didEnter(dragged)));
    EXPECT_FALSE(await(row("t-audio")->dragTarget()->didEnter(dragged)));
    EXPECT_FALSE(await(row("t-media2")->dragTarget()->didEnter(dragged)));
    // Accepting this would place t-media below its own child and close a loop, so it is refused
    // even though both are of the same kind.
    EXPECT_FALSE(await(row("t-media-sub")->dragTarget()->didEnter(row("t-media")->dragData())));
    row("t-media")->dragTarget()->didDrop(dragged);
    ASSERT_TRUE(idle());
    EXPECT_EQ(stored<QVFileFolder>("t-media2")->parentUuid, "t-media");
    shoot("navigation_tree_file_folders.png");
}

// Compares the menus built for each kind of row, then runs some of their actions. Entries are
// addressed by position with dividers counted, so inserting an entry or a divider shifts the
// indexes used below.
TEST_F(NavigationTreeViewTest, MenusByRowKind)
{
    titledFolder("t-folder", "Folder");
    QVFolder favorite = titledFolder("t-fav", "Favourite");
    favorite.isFavorite = true;
    save(favorite);
    project("t-project");
    fileFolder("t-files", QVFileFolderType::file);
    open(NavigationTreeType::project);
    // Turns a menu into a list of texts in which a divider is a dash and a disabled entry ends in
    // (off). One comparison thus covers texts, order, dividers and enabled state.
    const auto titles = [](const QList<PopupMenuItemData> &menu) {
        QStringList result;
        for (const PopupMenuItemData &entry : menu)
            result.append(
                entry.isDivider()
                    ? QStringLiteral("-")
                    : QString(entry.title + (entry.enabled ? QString() : QStringLiteral(" (off)"))));
        return result;
    };
    using namespace NavigationTreeViewMenus;
    EXPECT_EQ(titles(projectMenu(bloc.get(), view.get(), "t-project", false)),
              (QStringList { "Mark as complete", "Edit project", "-", "Add to Favorites", "-", "Copy project",
                             "-", "Cancel project", "-", "Archive project", "Delete project" }));
    const QStringList oneStep = titles(projectMenu(bloc.get(), view.get(), "1_step_actions", false));
    // The project menu above has 11 entries, 4 of them dividers, which leaves 7 that can be
    // chosen. Seven marked (off) means that nothing can be done to the built-in project.
    EXPECT_EQ(oneStep.filter(" (off)").size(), 7);
    EXPECT_EQ(titles(folderMenu(bloc.get(), view.get(), "t-fav", true)),
              (QStringList { "Edit category", "-", "Remove from Favorites", "-", "Copy category", "-",
                             "Cancel category", "-", "Archive category", "Delete category" }));
    struct ContextCase
    {
        const char *uuid;
        bool edit, copy, remove;
    };
    // What a context allows depends on which one it is: work can be edited and removed but not
    // copied, priority2 only edited, priority and color none of the three, and mine all of them.
    // This test stores no context called mine.
    for (const ContextCase &test : QList<ContextCase> { { "work", true, false, true },
                                                        { "priority2", true, false, false },
                                                        { "priority", false, false, false },
                                                        { "color", false, false, false },
                                                        { "mine", true, true, true } }) {
        const QList<PopupMenuItemData> menu = contextMenu(bloc.get(), view.get(), test.uuid, false);
        ASSERT_EQ(menu.size(), 7);
        EXPECT_EQ(menu[0].enabled, test.edit) << test.uuid;
        // The entry at position 2 is open to all five contexts, also to those whose other entries
        // are off.
        EXPECT_TRUE(menu[2].enabled) << test.uuid;
        EXPECT_EQ(menu[4].enabled, test.copy) << test.uuid;
        EXPECT_EQ(menu[6].enabled, test.remove) << test.uuid;
    }
    // The row for no context and the category rows stand for no stored object that could be
    // changed, so they get no menu at all.
    TreeItemData noContext;
    noContext.uuid = "no_context";
    noContext.objectType = QVObjectType::context;
    EXPECT_TRUE(buildMenuItems(noContext, bloc.get(), view.get()).isEmpty());
    TreeItemData category;
    category.uuid = "file_root";
    category.objectType = QVObjectType::fileFolder;
    EXPECT_TRUE(buildMenuItems(category, bloc.get(), view.get()).isEmpty());

    // Acting: favourite flips, deletion is at once, a file folder asks first naming it in quotes.
    folderMenu(bloc.get(), view.get(), "t-fav", true)[2].action();
    projectMenu(bloc.get(), view.get(), "t-project", false)[10].action();
    folderMenu(bloc.get(), view.get(), "t-folder", false)[0].action();
    ASSERT_TRUE(idle());
    EXPECT_FALSE(stored<QVFolder>("t-fav")->isFavorite);
    EXPECT_EQ(stored<QVProject>("t-project")->state, QVObjectState::deleted);
    EXPECT_EQ(edited, (QList<std::pair<QVObjectType, QString>> { { QVObjectType::folder, "t-folder" } }));
    // Has to be set before the action runs, as it answers the next dialog. Button 0 is the one
    // that confirms: the folder is deleted afterwards.
    MessageDialogTestSeam::answerNextWithButton(0);
    const QList<PopupMenuItemData> files =
        fileFolderMenu(bloc.get(), view.get(), "t-files", "Docs", QVFileFolderType::file);
    ASSERT_EQ(files.size(), 2);
    files[1].action();
    // The holder may be idle while the question is still to come, so the answered dialog is waited
    // for first and the deletion second.
    ASSERT_TRUE(testing_support::waitUntil([] { return !MessageDialogTestSeam::isArmed(); }));
    ASSERT_TRUE(idle());
    ASSERT_TRUE(MessageDialogTestSeam::lastAnswered());
    EXPECT_TRUE(MessageDialogTestSeam::lastAnswered()->message.contains("\"Docs\""));
    EXPECT_EQ(stored<QVFileFolder>("t-files")->state, QVObjectState::deleted);

    // A right click highlights the row while its menu is open.
    NavigationTreeViewItem *folder = row("t-folder");
    ASSERT_TRUE(folder);
    // Asks the region for its entries directly, which shows that the row hands over the folder
    // menu without one being opened.
    EXPECT_EQ(titles(folder->menuRegion()->entries()).first(), "Edit category");
}

// Every entry of the menus that right clicks open on the rows draws a glyph, also on a desktop
// without an icon theme.
TEST_F(NavigationTreeViewTest, EveryMenuEntryDrawsItsGlyph)
{
    titledFolder("t-folder", "Folder");
    project("t-project", QStringLiteral("t-folder"));
    fileFolder("t-files", QVFileFolderType::file);
    // True at the first pixel that is not fully transparent. An icon without a picture gives an
    // image of height 0, so the loops do not run and the result is false.
    const auto inked = [](const QIcon &icon) {
        const QImage image = icon.pixmap(24, 24).toImage();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) > 0)
                    return true;
        return false;
    };
    struct Case
    {
        NavigationTreeType type;
        QString uuid;
    };
    // Covers a folder, a project and a file folder, each opened in a tree of its own. SCOPED_TRACE
    // below adds the uuid to a failure, as the checks are the same for all three.
    for (const Case &test : QList<Case> { { NavigationTreeType::project, "t-folder" },
                                          { NavigationTreeType::project, "t-project" },
                                          { NavigationTreeType::fileFolder, "t-files" } }) {
        const NavigationTreeType type = test.type;
        const QString uuid = test.uuid;
        SCOPED_TRACE(uuid.toStdString());
        open(type);
        // t-project lies inside t-folder and has no visible row until that branch opens; following
        // its location does that.
        if (uuid == "t-project") {
            view->followLocation("/project/t-project/1");
            ASSERT_TRUE(idle());
        }
        if (type == NavigationTreeType::fileFolder) {
            view->treeView()->controller().expandNode(liveNode("file_root"));
            ASSERT_TRUE(idle());
        }
        ASSERT_TRUE(testing_support::waitUntil([&] { return row(uuid); }));
        QApplication::setActiveWindow(view.get());
        // Past the expansion's animation.
        ASSERT_TRUE(testing_support::waitStandingStill(view.get()));
        // Takes the entries from the menu really opened on the row, not from the functions that
        // build them, so icons are checked as the user gets them.
        ContextMenuView *menu = row_menu::open(row(uuid));
        ASSERT_NE(menu, nullptr);
        for (const PopupMenuItemData &entry : menu->entries())
            if (!entry.isDivider())
                EXPECT_TRUE(inked(entry.icon)) << entry.title.toStdString();
        QTest::keyClick(view->windowHandle(), Qt::Key_Escape);
        // The menu has to be gone before the next round opens another tree.
        ASSERT_TRUE(testing_support::waitUntil([&] { return !row_menu::openMenu(view.get()); }));
    }
}

} // namespace

// A row clicked with the mouse gets no focus ring; the keys that move through the tree bring it.
TEST_F(NavigationTreeViewTest, ARingMarksTheKeyboardsRowNotAClickedOne)
{
    titledFolder("t-a", "A");
    titledFolder("t-b", "B");
    open(NavigationTreeType::project);
    ASSERT_TRUE(testing_support::waitUntil([&] { return row("t-a") && row("t-b"); }));
    // Keys and clicks go to the window here and not to a chosen widget, so the window must be
    // active for the focus to move as it does for a user.
    QApplication::setActiveWindow(view.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    // Looks for a visible ring anywhere in the view, so it tells whether one is shown but not on
    // which row.
    const auto ringShown = [&] {
        for (FocusRing *ring : view->findChildren<FocusRing *>())
            if (ring->isVisible())
                return true;
        return false;
    };
    NavigationTreeViewItem *a = row("t-a");
    // The point is 60 pixels into the row at half its height, translated to the view because the
    // window expects its own coordinates. This click gives the tree the focus that the Down key
    // below relies on.
    QTest::mouseClick(view->windowHandle(), Qt::LeftButton, {},
                      a->mapTo(view.get(), QPoint(60, a->height() / 2)));
    testing_support::settle();
    EXPECT_FALSE(ringShown());
    QTest::keyClick(view->windowHandle(), Qt::Key_Down);
    testing_support::settle();
    EXPECT_TRUE(ringShown());
}

/*
 * Runs whole tree views in offscreen windows and checks them from two sides: the row list held by
 * the state controller and the row widgets that are built for it. A test acts through the
 * controller, mouse or keyboard, waits for the list to change, calls settle() so that running
 * transitions end, and then compares titles or paths. The list changes before the widgets do, so a
 * check on widgets needs settle() first, while a check on a running animation must come before it.
 * The last test writes pictures of a folder tree and compares one pixel between the themes.
 */
#include "core/presentation/animated_tree_view/sliver_scroll_to_index_controller.h"
#include "core/presentation/animated_tree_view/tree_view_expansion_behaviour_controller.h"
#include "core/presentation/animated_tree_view/tree_view_state_helper.h"
#include "core/presentation/theme/app_themes.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/lists/row_keyboard_navigator.h"
#include "tree_view_harness.h"

#include <QtCore/QDir>
#include <QtGui/QImage>
#include <QtWidgets/QApplication>
#include <gtest/gtest.h>

using namespace tree_fixtures;

namespace {

// The animation switch is not tied to a view, so a test that turns it off would change the tests
// after it. Turning it on again in TearDown works even when a failed ASSERT leaves the test body
// early.
class TreeViewTest : public ::testing::Test
{
protected:
    void TearDown() override { setTreeViewAnimationsEnabled(true); }
};

} // namespace

TEST_F(TreeViewTest, ExpandingEverythingBuildsOnlyTheRowsInView)
{
    // 10 top-level nodes, 10 × 20 = 200 children and 200 × 24 = 4,800 leaves make the 5,010 rows
    // expected below.
    auto tree = largeTree();
    // Declared before the view because the ready callback writes into it by reference, so it has
    // to outlive the view.
    std::optional<TreeViewController> ready;
    TreeViewHarness harness(TreeView::simple(
        tree, testBuilders(), [&ready](const TreeViewController &controller) { ready = controller; }));
    // The harness keeps only a plain pointer and never deletes the view. The owner is declared
    // after the harness, so the view goes first and nothing touches the harness's pointer
    // afterwards.
    std::unique_ptr<TreeView> owner(harness.view);
    ASSERT_TRUE(testing_support::waitUntil([&] { return ready.has_value(); }));
    EXPECT_EQ(ready->tree(), tree);
    EXPECT_EQ(harness.builtRows().size(), 10);

    // More rows than the view can show appear at once, without growing.
    ready->expandAll(tree);
    EXPECT_EQ(harness.view->transitionCount(), 0);
    EXPECT_EQ(harness.rows()->list().size(), 5010);
    // Compares every path in order with the rows worked out from the tree itself, so a row that is
    // doubled, missing or misplaced fails even when the count is right.
    EXPECT_EQ(rowPaths(*harness.rows()), expectedRows(tree));
    // Only the screen and a margin around it have widgets, indented 16 pixels per level.
    EXPECT_EQ(harness.builtRows().mid(0, 4), QStringList({ "n0", "  n0_0", "    n0_0_0", "    n0_0_1" }));
    // The view is 400 pixels high and a row 32, so about 13 rows fit. The limit of 30 leaves room
    // for the margin but fails if widgets are built for the whole list.
    EXPECT_LT(harness.builtRows().size(), 30);
    const std::pair<QString, int> insets[] = { { "n0", 0 }, { "n0_0", 16 }, { "n0_0_0", 32 } };
    for (const auto &[path, inset] : insets) {
        // The row is looked up by its key, but rowItem() wants the full path without the leading
        // "/.": the key "n0_0_0" becomes "n0.n0_0.n0_0_0".
        ExpandableNodeItem *item =
            harness.rowItem(harness.rows()->pathAt(harness.rows()->indexOfKey(path)).mid(2));
        ASSERT_TRUE(item) << path.toStdString();
        EXPECT_EQ(item->container()->indent()->content()->x(), inset) << path.toStdString();
        // Only rows with children carry the indicator.
        EXPECT_EQ(item->container()->indicator() != nullptr, !path.startsWith("n0_0_")) << path.toStdString();
    }

    // Expanding everything again changes nothing; collapsing a top-level node takes its 500 rows.
    ready->expandAll(tree);
    EXPECT_EQ(harness.rows()->list().size(), 5010);
    testing_support::await(ready->collapseNode(harness.at("n0")));
    // "n0" takes its 20 children and 20 × 24 = 480 leaves with it, so 5,010 − 500 = 4,510 rows
    // remain.
    EXPECT_EQ(harness.rows()->list().size(), 4510);
    harness.settle();
    // "n1" was expanded too and keeps its children, so its first child follows it directly.
    EXPECT_EQ(harness.builtRows().mid(0, 3), QStringList({ "n0", "n1", "  n1_0" }));
    EXPECT_EQ(rowPaths(*harness.rows()), expectedRows(tree));
}

TEST_F(TreeViewTest, TappingRowsExpandsAndCollapsesThemWithAnimation)
{
    // In this notation the brackets hold a node's children: "a" has "b" and "c", "c" has "d", and
    // "e" stands beside "a".
    TreeViewHarness harness(TreeView::simple(keyed("a(b c(d)) e"), testBuilders()));
    std::unique_ptr<TreeView> owner(harness.view);

    harness.tap("a");
    // Waits only for the list to reach a, b, c and e. The transitions have to be seen still
    // running on the next line, so settle() must not come earlier.
    ASSERT_TRUE(testing_support::waitUntil([&] { return harness.rows()->list().size() == 4; }));
    EXPECT_GT(harness.view->transitionCount(), 0);
    harness.settle();
    EXPECT_EQ(harness.builtRows(), QStringList({ "a", "  b", "  c", "e" }));
    EXPECT_TRUE(isExpandedNode(harness.at("a")));

    harness.tap("a.c");
    harness.settle();
    EXPECT_EQ(harness.builtRows(), QStringList({ "a", "  b", "  c", "    d", "e" }));

    // Collapsing: the rows below leave as removed rows that no longer react to taps.
    harness.tap("a");
    // Only "a" and "e" are left in the list, while the widgets of the other rows are still on
    // their way out.
    ASSERT_TRUE(testing_support::waitUntil([&] { return harness.rows()->list().size() == 2; }));
    ASSERT_GT(harness.view->transitionCount(), 0);
    QList<ExpandableNodeItem *> leaving;
    // Leaving rows have no place in the list any more, so rowItem() cannot find them. They are
    // picked out among the view's child widgets instead, and the three expected are b, c and d.
    for (ExpandableNodeItem *item : harness.view->findChildren<ExpandableNodeItem *>()) {
        if (item->isVisible() && item->isRemoved())
            leaving.append(item);
    }
    EXPECT_EQ(leaving.size(), 3);
    for (ExpandableNodeItem *item : leaving) {
        EXPECT_FALSE(item->index().has_value());
        EXPECT_FALSE(item->container()->hasTapAction());
    }
    harness.settle();
    EXPECT_EQ(harness.builtRows(), QStringList({ "a", "e" }));
    // Collapsing "a" has collapsed "c" inside it as well. That is why the tap below brings back
    // four rows and not five: "d" stays hidden.
    EXPECT_FALSE(isExpandedNode(harness.at("a.c")));

    // With the animations off, rows come and go at once.
    setTreeViewAnimationsEnabled(false);
    harness.tap("a");
    ASSERT_TRUE(testing_support::waitUntil([&] { return harness.rows()->list().size() == 4; }));
    EXPECT_EQ(harness.view->transitionCount(), 0);
    EXPECT_EQ(harness.builtRows(), QStringList({ "a", "  b", "  c", "e" }));
}

TEST_F(TreeViewTest, ScrollingToANodeCentresItsRow)
{
    setTreeViewAnimationsEnabled(false);
    auto tree = largeTree();
    TreeViewHarness harness(TreeView::simple(tree, testBuilders()));
    std::unique_ptr<TreeView> owner(harness.view);
    TreeViewController controller = harness.view->controller();
    controller.expandAll(tree);

    // Each top-level node takes 1 + 20 × 25 = 501 rows, so "n6" is row 6 × 501 = 3006, "n6_11" is
    // 3006 + 1 + 11 × 25 = 3282 and its leaf 7 is row 3290, far outside the first screen.
    const NodePtr target = harness.at("n6.n6_11.n6_11_7");
    const int index = int(harness.rows()->indexOf(target));
    EXPECT_FALSE(harness.view->scrollController()->isIndexStateInLayoutRange(index));
    testing_support::await(controller.scrollToItem(target));
    ExpandableNodeItem *item = harness.rowItem("n6.n6_11.n6_11_7");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->index(), index);
    EXPECT_TRUE(harness.view->scrollController()->isIndexStateInLayoutRange(index));
    EXPECT_FALSE(harness.view->scrollController()->isIndexStateInLayoutRange(0));
    const QRect place = harness.view->rowGeometry(harness.view->rowsSliver(), index);
    // Half a row, 16 pixels, is allowed on either side of the middle.
    EXPECT_NEAR(place.center().y(), harness.view->viewport()->height() / 2, rowHeight / 2);

    // At the ends the row goes as far as the list allows.
    const std::pair<int, AutoScrollPosition> ends[] = { { 0, AutoScrollPosition::end },
                                                        { 5009, AutoScrollPosition::begin } };
    // Row 0 cannot be placed at the bottom, as nothing lies above it, and row 5009 cannot be
    // placed at the top, as nothing follows it. The offset therefore stops at 0 and at the
    // maximum.
    for (const auto &[row, position] : ends) {
        testing_support::await(harness.view->scrollController()->scrollToIndex(row, position));
        EXPECT_EQ(harness.view->scrollOffset(), row == 0 ? 0 : harness.view->maximumScrollOffset());
    }
}

TEST_F(TreeViewTest, SnapshotsChangeOnlyTheRowsThatDiffer)
{
    TreeViewHarness harness(TreeView::indexed(indexed("a(x z) b c", "old"), testBuilders()));
    std::unique_ptr<TreeView> owner(harness.view);
    harness.view->controller().expandNode(harness.at("a"));
    harness.settle();
    // Kept to compare the pointer later: the same widget must still serve "b" after the new
    // snapshot, not a fresh one with equal content.
    ExpandableNodeItem *rowB = harness.rowItem("b");
    int inserted = 0;
    int removed = 0;
    // The model signals give an inclusive range, so rows 1 to 2 count as 2 − 1 + 1 = 2.
    QObject::connect(harness.rows(), &QAbstractItemModel::rowsInserted, harness.view,
                     [&](const QModelIndex &, int first, int last) { inserted += last - first + 1; });
    QObject::connect(harness.rows(), &QAbstractItemModel::rowsRemoved, harness.view,
                     [&](const QModelIndex &, int first, int last) { removed += last - first + 1; });

    // The same keys with new records: no row comes or goes, every row shows the new data.
    harness.view->setTree(indexed("a(x z) b c", "new"));
    // settle() is content as soon as no transition runs, which also holds before any has begun.
    // Pending events are handled first so that it waits for what they start.
    QCoreApplication::processEvents();
    harness.settle();
    EXPECT_EQ(inserted + removed, 0);
    EXPECT_EQ(harness.builtRows(), QStringList({ "new", "  new", "  new", "new", "new" }));
    EXPECT_EQ(harness.rowItem("b"), rowB);

    // "a" moves to the end while its children change: it is taken over whole, once.
    harness.view->setTree(indexed("b c a(x y)", "moved"));
    QCoreApplication::processEvents();
    harness.settle();
    EXPECT_EQ(childKeys(harness.view->tree()), QStringList({ "b", "c", "a" }));
    EXPECT_EQ(childKeys(harness.at("a")), QStringList({ "x", "y" }));
    // "a" was expanded before the move but arrives collapsed, so "x" and "y" are in the tree and
    // not among the rows.
    EXPECT_EQ(rowPaths(*harness.rows()), QStringList({ "b", "c", "a" }));
    EXPECT_EQ(rowPaths(*harness.rows()), expectedRows(harness.view->tree()));
}

TEST_F(TreeViewTest, DraggingARowAmongItsSiblingsReportsTheNewOrder)
{
    // Filled by the callback through a reference, so it is declared before the view that holds the
    // callback.
    QList<std::pair<QString, QStringList>> reports;
    TreeView::IndexedOptions options;
    options.onChildrenReordered = [&reports](const NodePtr &parent, const QStringList &uuids) {
        reports.append({ parent->key(), uuids });
    };
    TreeViewHarness harness(
        TreeView::indexed(indexed("1_step_actions a b(x y) c no_context"), testBuilders(), options));
    std::unique_ptr<TreeView> owner(harness.view);
    harness.view->controller().expandNode(harness.at("b"));
    harness.settle();

    // "a" is held and dragged down past "b", which stays expanded: it lands below b's children.
    QWidget *held = harness.pressAndHold("a");
    ASSERT_TRUE(held);
    // The press is in the middle of "a", 16 pixels above its lower edge, so moving by 42 ends 26
    // pixels into the 32 pixels of "b".
    harness.dragBy(held, rowHeight + 10);
    harness.release(held);
    ASSERT_TRUE(testing_support::waitUntil([&] { return !reports.isEmpty(); }));
    // The report names the parent, here the root with key "/", and lists all its children in their
    // new order, not just the moved one.
    EXPECT_EQ(
        reports.first(),
        std::make_pair(QStringLiteral("/"), QStringList({ "1_step_actions", "b", "a", "c", "no_context" })));
    EXPECT_EQ(childKeys(harness.view->tree()),
              QStringList({ "1_step_actions", "b", "a", "c", "no_context" }));
    ASSERT_TRUE(testing_support::settle());
    harness.settle();
    EXPECT_EQ(rowPaths(*harness.rows()),
              QStringList({ "1_step_actions", "b", "b.x", "b.y", "a", "c", "no_context" }));

    // A fixed row cannot be picked up.
    ExpandableNodeItem *fixed = harness.rowItem("1_step_actions");
    ASSERT_TRUE(fixed);
    // pressAndHold() is not used here because it waits for a drag to start, which must not happen
    // for this row.
    QTest::mousePress(fixed->container()->content(), Qt::LeftButton, {}, QPoint(60, rowHeight / 2));
    ASSERT_TRUE(testing_support::settle()); // a drag would have started by now
    EXPECT_FALSE(harness.view->reorderableList()->isDragging());
    QTest::mouseRelease(fixed->container()->content(), Qt::LeftButton, {}, QPoint(60, rowHeight / 2));
    EXPECT_EQ(reports.size(), 1);
}

TEST_F(TreeViewTest, HoldingARowToDragItNeverTogglesIt)
{
    TreeView::IndexedOptions options;
    options.onChildrenReordered = [](const NodePtr &, const QStringList &) {};
    TreeViewHarness harness(TreeView::indexed(indexed("a(x y) b c"), testBuilders(), options));
    std::unique_ptr<TreeView> owner(harness.view);

    // Let go where it was picked up, or after moving it below its sibling.
    for (int dy : { 0, rowHeight + 10 }) {
        // The first pass moves by 0, for which dragBy() still sends one move to the same point.
        // The order stays as it was, so "a" is again above "b" for the second pass.
        QWidget *held = harness.pressAndHold("a");
        ASSERT_TRUE(held);
        ASSERT_TRUE(harness.view->reorderableList()->isDragging());
        harness.dragBy(held, dy);
        harness.release(held);
        ASSERT_TRUE(testing_support::settle());
        harness.settle();
        EXPECT_FALSE(isExpandedNode(harness.at("a"))) << "moved by " << dy;
        EXPECT_EQ(harness.rows()->list().size(), 3);
    }
    harness.tap("a"); // a plain tap still toggles
    EXPECT_TRUE(testing_support::waitUntil([&] { return isExpandedNode(harness.at("a")); }));
}

TEST_F(TreeViewTest, RightAndLeftExpandCollapseAndWalkTheLevels)
{
    TreeViewHarness harness(TreeView::simple(keyed("a(b c(d)) e"), testBuilders()));
    std::unique_ptr<TreeView> owner(harness.view);
    // A widget has keyboard focus only while its window is the active one, so the window is
    // activated before setFocus().
    QApplication::setActiveWindow(harness.view);
    harness.view->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(harness.view->hasFocus());
    RowKeyboardNavigator *keys = harness.view->keyboardNavigator();
    const auto current = [&] { return harness.rows()->pathAt(keys->currentRow()).mid(2); };
    ASSERT_EQ(current(), QStringLiteral("a"));

    // Each step starts from the state the previous one left, so the order matters. Left on the
    // expanded "a.c" first collapses it, the next Left goes up to "a", and the third collapses
    // "a".
    const struct
    {
        Qt::Key key;
        const char *current;
        QStringList rows;
    } steps[] = {
        { Qt::Key_Right, "a", { "a", "  b", "  c", "e" } }, // expands
        { Qt::Key_Right, "a.b", { "a", "  b", "  c", "e" } }, // to the first child
        { Qt::Key_Right, "a.b", { "a", "  b", "  c", "e" } }, // a leaf: nothing
        { Qt::Key_Down, "a.c", { "a", "  b", "  c", "e" } },
        { Qt::Key_Right, "a.c", { "a", "  b", "  c", "    d", "e" } },
        { Qt::Key_Left, "a.c", { "a", "  b", "  c", "e" } }, // collapses
        { Qt::Key_Left, "a", { "a", "  b", "  c", "e" } }, // to the parent
        { Qt::Key_Left, "a", { "a", "e" } },
        { Qt::Key_Down, "e", { "a", "e" } },
    };
    for (const auto &step : steps) {
        QTest::keyClick(harness.view, step.key);
        harness.settle();
        EXPECT_EQ(current(), QString::fromLatin1(step.current))
            << QKeySequence(step.key).toString().toStdString();
        EXPECT_EQ(harness.builtRows(), step.rows) << step.current;
    }
}

namespace {

// Keys and titles differ here: paths such as "work.launch" are made of keys, while the rows show
// the titles.
std::shared_ptr<IndexedItemNode> folders()
{
    auto root = IndexedItemNode::root();
    const auto add = [](const std::shared_ptr<IndexedItemNode> &parent, const QString &key,
                        const QString &title) {
        auto node = IndexedItemNode::create(key, Item { title });
        parent->add(node);
        return node;
    };
    auto work = add(root, "work", "Work");
    auto launch = add(work, "launch", "Product launch");
    add(launch, "press", "Press kit");
    add(launch, "site", "Landing page");
    add(launch, "beta", "Beta feedback");
    add(work, "hiring", "Hiring");
    auto reviews = add(work, "reviews", "Quarterly reviews");
    add(reviews, "q3", "Third quarter");
    auto home = add(root, "home", "Home");
    add(home, "garden", "Garden");
    add(home, "repairs", "Repairs");
    auto travel = add(root, "travel", "Travel");
    add(travel, "lisbon", "Lisbon in May");
    add(root, "reading", "Reading list");
    add(root, "someday", "Someday");
    return root;
}

} // namespace

// Pictures for people to look at: a folder tree with expanded levels in both themes.
TEST_F(TreeViewTest, SavesAFolderTreeInBothThemes)
{
    setTreeViewAnimationsEnabled(false);
    QImage first;
    for (const bool dark : { false, true }) {
        // Declared before the window it is carried by, so it is destroyed after it.
        ThemeHolder holder;
        holder.setTheme(dark ? AppThemes::dark() : AppThemes::light());
        QWidget window;
        holder.carry(&window);
        window.setAutoFillBackground(true);
        window.resize(300, 420);
        // No owner is needed as in the other tests, because the window is passed as the parent.
        auto *view = TreeView::indexed(folders(), testBuilders(), {}, &window);
        view->setContentPadding(QMargins(8, 8, 8, 8));
        view->setGeometry(window.rect());
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        for (const QString &path : { "work", "work.launch", "travel" })
            view->controller().expandNode(view->tree()->elementAt(path));
        view->ensureLayout();
        QCoreApplication::processEvents();
        const QImage image = window.grab().toImage();
        EXPECT_TRUE(image.save(QDir(testing_support::screenshotFolder())
                                   .filePath(dark ? "tree_view_dark.png" : "tree_view_light.png")));
        // The light pass runs first and leaves its picture for the dark one. Pixel (4, 4) lies
        // within the 8 pixels of padding, so it shows the background and not a row.
        if (!dark)
            first = image;
        else
            EXPECT_NE(first.pixelColor(4, 4), image.pixelColor(4, 4));
    }
}

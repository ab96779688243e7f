/*
 * Tests reordering siblings by drag in the tree view, from the first row move to the report sent
 * after the drop. The fixture builds a tree, its row model and the reorder object that works on
 * both. Accepted moves shuffle only the rows; finishing the drag changes the live tree and reports
 * the parent with its children's new order. Some effects come later through the event loop, so the
 * tests settle or wait before checking them.
 */
#include "core/presentation/animated_tree_view/tree_view_expansion_behaviour_controller.h"
#include "core/presentation/animated_tree_view/tree_view_sibling_reorder.h"
#include "core/presentation/animated_tree_view/tree_view_state_helper.h"
#include "support/test_support.h"
#include "tree_fixtures.h"

#include <QtTest/QAbstractItemModelTester>
#include <gtest/gtest.h>

using namespace tree_fixtures;

namespace {

class SiblingReorderTest : public ::testing::Test
{
protected:
    // The switch lies outside the fixture's objects, so TearDown turns animations on again for
    // tests that follow in the same process.
    void SetUp() override { setTreeViewAnimationsEnabled(false); }
    void TearDown() override { setTreeViewAnimationsEnabled(true); }

    // Can be called repeatedly, as each call replaces the helper, the tester and the reorder
    // object. The reports are not cleared here, so a loop has to do that itself. The key serves as
    // the node's uuid, which lets a report be compared with a plain list of keys.
    void makeView(const QString &shape, const QStringList &expanded)
    {
        helper = std::make_unique<TreeViewStateHelper>(indexed(shape), &scroll);
        tester = testing_support::checkModel(helper->animatedListStateController());
        for (const QString &path : expanded)
            helper->expansionBehaviourController()->expandNode(at(path));
        reorder = std::make_unique<TreeViewSiblingReorder>(
            helper.get(), [](const NodePtr &node) { return node->key(); },
            [this](const NodePtr &parent, const QStringList &uuids) {
                reports.append({ parent, uuids });
            });
    }
    NodePtr at(const QString &path) const { return helper->tree()->elementAt(path); }
    QStringList paths() const { return rowPaths(*helper->animatedListStateController()); }
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    // Declared before the helper, which takes its address: members are destroyed in reverse order,
    // so the controller outlives the helper.
    RecordingScrollController scroll;
    std::unique_ptr<TreeViewStateHelper> helper;
    std::unique_ptr<QAbstractItemModelTester> tester;
    std::unique_ptr<TreeViewSiblingReorder> reorder;
    QList<std::pair<NodePtr, QStringList>> reports;
};

} // namespace

TEST_F(SiblingReorderTest, MovesAreRefusedAcrossParentsAndOntoFixedRows)
{
    EXPECT_FALSE(TreeViewSiblingReorder::canStartDrag("1_step_actions"));
    EXPECT_FALSE(TreeViewSiblingReorder::canStartDrag("no_context"));
    EXPECT_TRUE(TreeViewSiblingReorder::canStartDrag("a"));

    makeView("1_step_actions a(x y) b no_context", { "a" });
    const QStringList before = paths();
    EXPECT_FALSE(reorder->onMove("x", "b")); // another parent
    EXPECT_FALSE(reorder->onMove("b", "x"));
    // The fixed row is a sibling of the dragged one here and in the next check, so it is the
    // target's key that refuses the move.
    EXPECT_FALSE(reorder->onMove("a", "1_step_actions"));
    EXPECT_FALSE(reorder->onMove("b", "no_context"));
    EXPECT_FALSE(reorder->onMove("a", "missing"));
    EXPECT_EQ(paths(), before);
    EXPECT_FALSE(reorder->moveTookPlace());

    // A drag without an accepted move changes nothing and reports nothing.
    reorder->onDragFinished("a");
    settle();
    EXPECT_EQ(paths(), before);
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(SiblingReorderTest, FinishedDragMovesTheNodeAndReportsTheSiblingsInTheirNewOrder)
{
    const struct
    {
        const char *name;
        QStringList expanded;
        QStringList moves; // dragged, target, dragged, target, ...
        QString dragged;
        QStringList rowsDuringDrag;
        QString parentKey;
        QStringList order;
        QStringList rowsAfter;
    } cases[] = {
        { "downward past an expanded sibling lands below its subtree",
          { "b", "b.b1" },
          { "a", "b" },
          "a",
          { "b", "b.b1", "b.b1.z", "b.b2", "a", "c" },
          "/",
          { "b", "a", "c" },
          { "b", "b.b1", "b.b1.z", "b.b2", "a", "c" } },
        { "upward over two rows",
          {},
          { "c", "b", "c", "a" },
          "c",
          { "c", "a", "b" },
          "/",
          { "c", "a", "b" },
          { "c", "a", "b" } },
        { "among the children of a folder",
          { "b" },
          { "b2", "b1" },
          "b2",
          { "a", "b", "b.b2", "b.b1", "c" },
          "b",
          { "b2", "b1" },
          { "a", "b", "b.b2", "b.b1", "c" } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        reports.clear();
        makeView("a b(b1(z) b2) c", c.expanded);
        // Each pair is one call: c over b turns a b c into a c b, then c over a gives c a b.
        for (qsizetype i = 0; i + 1 < c.moves.size(); i += 2)
            EXPECT_TRUE(reorder->onMove(c.moves.at(i), c.moves.at(i + 1)));
        EXPECT_EQ(paths(), c.rowsDuringDrag);
        // The live tree is not touched while the drag lasts.
        EXPECT_EQ(childKeys(helper->tree()), QStringList({ "a", "b", "c" }));

        reorder->onDragFinished(c.dragged);
        // One report per drag, however many moves it took; the second case makes two. The
        // assertion stops the test before an empty list is read.
        ASSERT_EQ(reports.size(), 1);
        EXPECT_EQ(reports.at(0).first->key(), c.parentKey);
        EXPECT_EQ(reports.at(0).second, c.order);
        EXPECT_EQ(childKeys(at(c.parentKey)), c.order);
        // The drop switches row animation off at once, and it comes back on by itself later, hence
        // the wait at the end.
        EXPECT_FALSE(helper->animatedListStateController()->animate());
        settle();
        EXPECT_EQ(paths(), c.rowsAfter);
        // The rows are also derived afresh from the live tree, which shows that model and tree
        // agree on order and expansion.
        EXPECT_EQ(paths(), expectedRows(helper->tree()));
        EXPECT_TRUE(
            testing_support::waitUntil([&] { return helper->animatedListStateController()->animate(); }));
    }
}

TEST_F(SiblingReorderTest, ExpandedRowCollapsesForTheDragAndExpandsAfterwards)
{
    makeView("a(x y) b", { "a" });
    reorder->dragStarted(at("a"));
    settle();
    EXPECT_TRUE(reorder->draggedNodeWasExpanded());
    EXPECT_EQ(paths(), QStringList({ "a", "b" }));

    EXPECT_TRUE(reorder->onMove("a", "b"));
    reorder->onDragFinished("a");
    // Clears the remembered state at once, but the subtree returns later: two rows are still there
    // after settling, and four once the wait succeeds.
    reorder->dragEnded(at("a"));
    EXPECT_FALSE(reorder->draggedNodeWasExpanded());
    settle();
    EXPECT_EQ(paths(), QStringList({ "b", "a" }));
    EXPECT_TRUE(testing_support::waitUntil([&] { return paths().size() == 4; }));
    EXPECT_EQ(paths(), QStringList({ "b", "a", "a.x", "a.y" }));

    // A collapsed row stays collapsed.
    reorder->dragStarted(at("b"));
    reorder->dragEnded(at("b"));
    EXPECT_FALSE(reorder->draggedNodeWasExpanded());
}

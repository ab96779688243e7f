/*
 * Checks how a tree is flattened into the rows of a list model and how those rows follow the tree.
 * FlatRows joins a state helper, its list and its expansion controller, attaches a model tester
 * and counts inserted and removed rows. Tests expand some nodes, then change the live tree
 * directly or hand the helper a new snapshot, let the event loop run with settle(), and compare
 * the row paths with a literal list. Many also compare them with the rows worked out from the live
 * tree, so a wrong row and a wrong tree both show up.
 */
#include "core/presentation/animated_tree_view/tree_view_expansion_behaviour_controller.h"
#include "core/presentation/animated_tree_view/tree_view_state_helper.h"
#include "support/test_support.h"
#include "tree_fixtures.h"

#include <QtCore/QCoreApplication>
#include <QtTest/QAbstractItemModelTester>
#include <gtest/gtest.h>

#include <stdexcept>

using namespace tree_fixtures;

namespace {

// A tree view's rows without the widgets.
class FlatRows
{
public:
    // Members are initialised in declaration order, which matters here: the helper needs the
    // address of scroll, and rows and expansion are references obtained from the helper. The
    // tester is attached before a test makes its first change.
    explicit FlatRows(NodePtr tree)
        : helper(std::move(tree), &scroll)
        , rows(*helper.animatedListStateController())
        , expansion(*helper.expansionBehaviourController())
        , tester(testing_support::checkModel(&rows))
    {
        // Both ends of the range are included, so first 1 and last 2 count as two rows. The
        // lambdas capture this, so the object must stay where it was built.
        QObject::connect(&rows, &QAbstractItemModel::rowsInserted, &rows,
                         [this](const QModelIndex &, int first, int last) { inserted += last - first + 1; });
        QObject::connect(&rows, &QAbstractItemModel::rowsRemoved, &rows,
                         [this](const QModelIndex &, int first, int last) { removed += last - first + 1; });
    }

    NodePtr at(const QString &path) const { return helper.tree()->elementAt(path); }
    template<typename N = IndexedItemNode> std::shared_ptr<N> as(const QString &path) const
    {
        // The result is null when the node is of another type, so tests on keyed trees have to ask
        // for KeyedNode explicitly.
        return std::dynamic_pointer_cast<N>(at(path));
    }
    // List parents before their children: expanding a node that has no row does nothing. The new
    // rows are expected at once, without settle().
    void expand(const QStringList &paths)
    {
        for (const QString &path : paths)
            expansion.expandNode(at(path));
    }
    // Rows are removed on a later turn of the event loop, so this waits for the task before
    // returning.
    void collapse(const QString &path) { testing_support::await(expansion.collapseNode(at(path))); }
    // Runs the event loop in three passes, so that work scheduled by one pass gets its turn in the
    // next. It does not wait for time to pass.
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    QStringList paths() const { return rowPaths(rows); }
    // The rows are exactly the visible nodes of the live tree.
    void expectConsistent() const { EXPECT_EQ(paths(), expectedRows(helper.tree())); }

    RecordingScrollController scroll;
    TreeViewStateHelper helper;
    AnimatedListStateController &rows;
    TreeViewExpansionBehaviourController &expansion;
    std::unique_ptr<QAbstractItemModelTester> tester;
    // Running totals since construction, expansions included, so a test that wants to measure one
    // change resets them first.
    int inserted = 0;
    int removed = 0;
};

class FlatRowsTest : public ::testing::Test
{
protected:
    // settle() would not sit out a real animation, so these tests need the durations to be zero.
    void SetUp() override { setTreeViewAnimationsEnabled(false); }
    void TearDown() override { setTreeViewAnimationsEnabled(true); }
};

} // namespace

TEST_F(FlatRowsTest, ExpandingAndCollapsing)
{
    FlatRows view(indexed("a(b(c d) e) f(g)"));
    EXPECT_TRUE(isExpandedNode(view.helper.tree()));
    EXPECT_EQ(view.paths(), QStringList({ "a", "f" }));

    view.expand({ "a", "a.b" });
    EXPECT_EQ(view.paths(), QStringList({ "a", "a.b", "a.b.c", "a.b.d", "a.e", "f" }));
    view.expectConsistent();

    // A leaf and an expanded node do not change.
    view.expand({ "a.b.c", "a" });
    EXPECT_FALSE(isExpandedNode(view.at("a.b.c")));
    // Expanding a again must not insert its children a second time, so the count stays at 6.
    EXPECT_EQ(view.rows.list().size(), 6);

    // Collapsing a node with expanded descendants removes them all and leaves every one collapsed.
    view.collapse("a");
    EXPECT_EQ(view.paths(), QStringList({ "a", "f" }));
    EXPECT_FALSE(isExpandedNode(view.at("a")));
    EXPECT_FALSE(isExpandedNode(view.at("a.b")));
    // A hidden node has no row to show its children under.
    view.expand({ "a.b" });
    EXPECT_EQ(view.paths(), QStringList({ "a", "f" }));
    EXPECT_FALSE(isExpandedNode(view.at("a.b")));
    view.expand({ "a" });
    // Collapsing a also cleared the flag of a.b, so a.b comes back without c and d.
    EXPECT_EQ(view.paths(), QStringList({ "a", "a.b", "a.e", "f" }));
    view.expectConsistent();

    // Collapsing the root empties the list; expanding it puts its children at the top.
    view.collapse("/");
    EXPECT_TRUE(view.paths().isEmpty());
    view.expand({ "/" });
    EXPECT_EQ(view.paths(), QStringList({ "a", "f" }));
}

TEST_F(FlatRowsTest, ExpandAllShowsEveryNodeBelowPartlyExpandedOnes)
{
    FlatRows view(indexed("a(b(c) d(e(f))) g(h)"));
    view.expand({ "a", "a.d" });
    // The rows are a, a.b, a.d, a.d.e and g at this point. Only a.b.c and a.d.e.f are missing, and
    // the rows already shown must not be added twice.
    view.expansion.expandAll(view.at("a"));
    EXPECT_EQ(view.paths(), QStringList({ "a", "a.b", "a.b.c", "a.d", "a.d.e", "a.d.e.f", "g" }));
    view.expectConsistent();
    view.expansion.expandAll(view.at("/"));
    EXPECT_EQ(view.paths().mid(6), QStringList({ "g", "g.h" }));
    view.expectConsistent();
}

TEST_F(FlatRowsTest, RemoveAllResetsFlagsAtOnceAndRemovesRowsOnTheNextTurn)
{
    FlatRows view(indexed("a(b(c)) d"));
    view.expand({ "a", "a.b" });
    // The flags change during the call, but the list keeps its four rows until the event loop
    // runs. Code that reads both in between sees them disagree.
    auto task = view.rows.removeAll({ view.at("a.b"), view.at("a.b.c") });
    EXPECT_FALSE(isExpandedNode(view.at("a.b")));
    EXPECT_EQ(view.rows.list().size(), 4);
    testing_support::await(std::move(task));
    EXPECT_EQ(view.paths(), QStringList({ "a", "d" }));

    // Two rows are left, so 2 is the first index past the end. A rejected index must leave the
    // list as it was.
    EXPECT_THROW(view.rows.removeAt(2), std::out_of_range);
    EXPECT_THROW(view.rows.removeAt(-1), std::out_of_range);
    EXPECT_EQ(view.paths(), QStringList({ "a", "d" }));
}

TEST_F(FlatRowsTest, NodeEventsBecomeRows)
{
    // Each case builds a tree from shape, expands the listed nodes, applies change to the live
    // tree and gives the rows expected after settling.
    const struct
    {
        const char *name;
        QString shape;
        QStringList expanded;
        std::function<void(FlatRows &)> change;
        // A child index is not a row offset: inserting n at child 1 of a(b(x) c) must skip b and
        // b.x, so with a at row 0 it lands on row 3, not 2. Likewise, removing a must not match
        // rows by bare text prefix, or ab would go with it.
        QStringList rows;
    } cases[] = {
        { "add under a collapsed parent expands it",
          "a(b) c",
          {},
          [](FlatRows &v) { v.as("a")->add(IndexedItemNode::create("n")); },
          { "a", "a.b", "a.n", "c" } },
        { "insert under a collapsed parent shows nothing",
          "a(b) c",
          {},
          [](FlatRows &v) { v.as("a")->insert(0, IndexedItemNode::create("n")); },
          { "a", "c" } },
        { "insert at 0 under an expanded parent without visible children",
          "a(b) c",
          { "a" },
          [](FlatRows &v) {
              v.at("a")->remove(v.at("a.b"));
              // The row of a.b has to be gone before the insert, so that a is expanded with
              // nothing visible below it. It must also keep its expanded flag, or n would stay
              // hidden as in the previous case.
              v.settle();
              v.as("a")->insert(0, IndexedItemNode::create("n"));
          },
          { "a", "a.n", "c" } },
        { "insert between visible children skips their subtrees",
          "a(b(x) c) d",
          { "a", "a.b" },
          [](FlatRows &v) { v.as("a")->insert(1, IndexedItemNode::create("n")); },
          { "a", "a.b", "a.b.x", "a.n", "a.c", "d" } },
        { "append under an expanded parent that ends the list",
          "d a(b(x))",
          { "a", "a.b" },
          [](FlatRows &v) { v.as("a")->insert(1, IndexedItemNode::create("n")); },
          { "d", "a", "a.b", "a.b.x", "a.n" } },
        { "add to the root goes after the last row",
          "a b(c)",
          { "b" },
          [](FlatRows &v) { v.as("/")->add(IndexedItemNode::create("n")); },
          { "a", "b", "b.c", "n" } },
        { "add under an expanded parent goes after its visible subtree",
          "a(b(x y) c(z)) d",
          { "a", "a.b" },
          [](FlatRows &v) { v.as("a")->add(IndexedItemNode::create("n")); },
          { "a", "a.b", "a.b.x", "a.b.y", "a.c", "a.n", "d" } },
        { "insert at the root",
          "a(x) b",
          { "a" },
          [](FlatRows &v) { v.as("/")->insert(1, IndexedItemNode::create("n")); },
          { "a", "a.x", "n", "b" } },
        { "removing an expanded node keeps a sibling whose key begins with its key",
          "a(b(c)) ab(x)",
          { "a", "a.b", "ab" },
          [](FlatRows &v) { v.at("/")->remove(v.at("a")); },
          { "ab", "ab.x" } },
        { "removing a node under a collapsed parent",
          "a(b) c",
          {},
          [](FlatRows &v) { v.at("a")->remove(v.at("a.b")); },
          { "a", "c" } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FlatRows view(indexed(c.shape));
        view.expand(c.expanded);
        c.change(view);
        view.settle();
        EXPECT_EQ(view.paths(), c.rows);
        view.expectConsistent();
    }
}

TEST_F(FlatRowsTest, RemovedExpandedNodeLeavesEveryDescendantCollapsed)
{
    FlatRows view(indexed("a(b(c)) d"));
    view.expand({ "a", "a.b" });
    // Keep hold of both nodes now, because their paths lead nowhere once a has been removed from
    // the tree.
    const NodePtr a = view.at("a");
    const NodePtr b = view.at("a.b");
    view.at("/")->remove(a);
    view.settle();
    EXPECT_EQ(view.paths(), QStringList({ "d" }));
    EXPECT_FALSE(isExpandedNode(a));
    // b is not removed directly, only along with its parent, but its flag has to be cleared too.
    // Otherwise it would count as expanded without rows for its children when a returns.
    EXPECT_FALSE(isExpandedNode(b));

    // Put back, it shows collapsed like any hidden node.
    view.as("/")->insert(0, a);
    view.settle();
    EXPECT_EQ(view.paths(), QStringList({ "a", "d" }));
    view.expectConsistent();
}

TEST_F(FlatRowsTest, KeyedAddsUnderExpandedAndCollapsedParents)
{
    FlatRows view(keyed("a(b(x) c) d(e)"));
    view.expand({ "a", "a.b" });
    view.as<KeyedNode>("a")->add(KeyedNode::create("n"));
    // d is collapsed, so this add expands it and shows the existing d.e as well as d.m. The add to
    // a goes after a.c, the last visible row below a.
    view.as<KeyedNode>("d")->add(KeyedNode::create("m"));
    view.settle();
    EXPECT_EQ(view.paths(), QStringList({ "a", "a.b", "a.b.x", "a.c", "a.n", "d", "d.e", "d.m" }));
    view.expectConsistent();
    // Each add asks to reveal the parent's last child.
    FlatRows::settle();
}

TEST_F(FlatRowsTest, SnapshotWithNewRecordsOnlyReplacesData)
{
    for (const bool indexedFlavour : { false, true }) {
        SCOPED_TRACE(indexedFlavour ? "indexed" : "keyed");
        const QString shape = "a(b(c)) d";
        // The two builders return different pointer types, so each branch is converted to NodePtr
        // to give the conditional a common type.
        FlatRows view(indexedFlavour ? NodePtr(indexed(shape, "old")) : NodePtr(keyed(shape, "old")));
        view.expand({ "a", "a.b" });
        const NodePtr liveB = view.at("a.b");
        // Expanding a and a.b has already counted two inserted rows, which must not be mixed with
        // those of the snapshot.
        view.inserted = view.removed = 0;

        view.helper.didUpdateTree(indexedFlavour ? NodePtr(indexed(shape, "new"))
                                                 : NodePtr(keyed(shape, "new")));
        view.settle();
        // Equal shapes must cause no inserts or removals at all. The live node keeps its identity
        // and its expanded flag, and only the data it carries is replaced.
        EXPECT_EQ(view.inserted + view.removed, 0);
        EXPECT_EQ(view.at("a.b"), liveB);
        EXPECT_TRUE(isExpandedNode(liveB));
        for (const QString &path : { "a", "a.b", "a.b.c", "d" }) {
            const auto *data = dynamic_cast<TreeNodeData<Item> *>(asTreeNode(view.at(path)));
            EXPECT_EQ(data->data()->title, "new") << path.toStdString();
        }
    }
}

TEST_F(FlatRowsTest, SnapshotsWithStructuralChanges)
{
    // Keyed children keep the order they were added in, and an add under a collapsed parent expands it.
    const struct
    {
        const char *name;
        QString oldShape;
        QStringList expanded;
        QString newShape;
        // Indexed trees take the order of the snapshot. A moved node comes back collapsed, as a
        // does in "b c a(x)", and an insert leaves a collapsed parent collapsed, so x moving under
        // b stays hidden.
        QStringList indexedRows;
        // Keyed trees append what is new: y goes after e although the snapshot puts it before.
        // Pure reordering changes nothing, so a stays first and expanded, while x moving under
        // collapsed b opens b and shows both y and x.
        QStringList keyedRows;
    } cases[] = {
        { "changes at several depths",
          "a(b(c d) e) f",
          { "a", "a.b" },
          "a(b(c x) y e) z f",
          { "a", "a.b", "a.b.c", "a.b.x", "a.y", "a.e", "z", "f" },
          { "a", "a.b", "a.b.c", "a.b.x", "a.e", "a.y", "f", "z" } },
        { "children reordered", "a b c", {}, "c a b", { "c", "a", "b" }, { "a", "b", "c" } },
        { "expanded node moves among its siblings",
          "a(x) b c",
          { "a" },
          "b c a(x)",
          { "b", "c", "a" },
          { "a", "a.x", "b", "c" } },
        { "node moves to a collapsed parent",
          "a(x) b(y)",
          { "a" },
          "a b(y x)",
          { "a", "b" },
          { "a", "b", "b.y", "b.x" } },
        { "node moves to an expanded parent",
          "a(x) b(y)",
          { "a", "b" },
          "a b(y x)",
          { "a", "b", "b.y", "b.x" },
          { "a", "b", "b.y", "b.x" } },
        { "everything replaced", "a(b) c", { "a" }, "d e(f)", { "d", "e" }, { "d", "e" } },
        { "emptied", "a(b) c", { "a" }, "", {}, {} },
    };
    for (const bool indexedFlavour : { false, true }) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (indexedFlavour ? " (indexed)" : " (keyed)"));
            const auto make = [&](const QString &shape) {
                return indexedFlavour ? NodePtr(indexed(shape)) : NodePtr(keyed(shape));
            };
            FlatRows view(make(c.oldShape));
            view.expand(c.expanded);
            view.helper.didUpdateTree(make(c.newShape));
            view.settle();
            EXPECT_EQ(view.paths(), indexedFlavour ? c.indexedRows : c.keyedRows);
            // The snapshot is merged into the live tree, so the rows are checked against that tree
            // and not against the snapshot, whose order can differ for keyed nodes.
            view.expectConsistent();
        }
    }
}

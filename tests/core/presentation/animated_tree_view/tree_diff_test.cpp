/*
 * Tests how two trees are compared and how two plain lists are turned into a script of edits.
 * Trees are built from short texts and diffed, and the changes become strings such as "insert a.b
 * @0", so that a whole result can be compared at once. Keyed trees give adds and removes without
 * positions, indexed trees removes and inserts with them. A random test replays the indexed
 * changes on the old list to see whether the new one comes out.
 */
#include "core/presentation/animated_tree_view/list_differences.h"
#include "core/presentation/animated_tree_view/tree_diff.h"
#include "tree_fixtures.h"

#include <QtCore/QRandomGenerator>
#include <gtest/gtest.h>

using namespace tree_fixtures;

namespace {

QStringList describe(const QList<TreeDiffNodeChange> &changes)
{
    QStringList texts;
    for (const auto &change : changes) {
        // The kind's integer value picks the text, so this order has to match the order of the
        // enum's values.
        static const char *const kinds[] = { "add", "insert", "remove", "update" };
        // Dropping two characters removes the root's prefix: "/.a.b" becomes "a.b".
        QString text = QLatin1String(kinds[int(change.kind)]) + ' ' + change.node->path().mid(2);
        if (change.position)
            text += " @" + QString::number(*change.position);
        texts.append(text);
    }
    return texts;
}

// Leaves out updates, because an Item has no equality and so each compared node present in both
// trees would show up as one.
QStringList structural(const QList<TreeDiffNodeChange> &changes)
{
    QStringList texts = describe(changes);
    texts.removeIf([](const QString &text) { return text.startsWith("update"); });
    return texts;
}

} // namespace

TEST(TreeDiffTest, SameKeysWithNewRecordsUpdateEveryNodeBelowTheRoot)
{
    const QString shape = "a(b(c) d) e";
    for (const bool indexedFlavour : { false, true }) {
        const NodePtr oldTree =
            indexedFlavour ? NodePtr(indexed(shape, "old")) : NodePtr(keyed(shape, "old"));
        const NodePtr newTree =
            indexedFlavour ? NodePtr(indexed(shape, "new")) : NodePtr(keyed(shape, "new"));
        // Breadth first: the root's children, then a's, then b's.
        EXPECT_EQ(describe(calculateTreeDiff(oldTree, newTree)),
                  QStringList({ "update a", "update e", "update a.b", "update a.d", "update a.b.c" }));
    }
}

TEST(TreeDiffTest, EqualDataOfAComparableTypeIsNoUpdate)
{
    const auto oldTree = IndexedTreeNode<int>::root();
    const auto newTree = IndexedTreeNode<int>::root();
    oldTree->add(IndexedTreeNode<int>::create("a", 1));
    oldTree->add(IndexedTreeNode<int>::create("b", 2));
    newTree->add(IndexedTreeNode<int>::create("a", 1));
    newTree->add(IndexedTreeNode<int>::create("b", 3));
    EXPECT_EQ(describe(calculateTreeDiff(oldTree, newTree)), QStringList({ "update b" }));
}

TEST(TreeDiffTest, StructuralChangesAtSeveralDepths)
{
    // A remove counts its position in the old list, an insert in the new one. For a b c d to x a c
    // d y, taking b from 1 leaves a c d; x at 0 and then y at 4 complete the new list. The keyed
    // comparison ignores order, so a mere reordering yields nothing there.
    const struct
    {
        const char *name;
        QString oldShape;
        QString newShape;
        QStringList keyed;
        QStringList indexed;
    } cases[] = {
        { "child moved to another parent",
          "a(x y) b(z)",
          "a(y) b(z x)",
          { "remove a.x", "add b.x" },
          { "remove a.x @0", "insert b.x @1" } },
        { "siblings reordered", "a b c", "c a b", {}, { "remove c @2", "insert c @0" } },
        { "insert and remove in one list",
          "a b c d",
          "x a c d y",
          { "remove b", "add x", "add y" },
          { "remove b @1", "insert x @0", "insert y @4" } },
        { "changes at three depths",
          "a(b(c(d)))",
          "a(b(c(e) f) g) h",
          { "add h", "add a.g", "add a.b.f", "remove a.b.c.d", "add a.b.c.e" },
          { "insert h @1", "insert a.g @1", "insert a.b.f @1", "remove a.b.c.d @0", "insert a.b.c.e @0" } },
        { "added subtree is not compared", "a", "a(b(c))", { "add a.b" }, { "insert a.b @0" } },
        { "removed subtree is not compared", "a(b(c))", "a", { "remove a.b" }, { "remove a.b @0" } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(structural(calculateTreeDiff(keyed(c.oldShape, "same"), keyed(c.newShape, "same"))),
                  c.keyed);
        EXPECT_EQ(structural(calculateTreeDiff(indexed(c.oldShape), indexed(c.newShape))), c.indexed);
    }
}

TEST(TreeDiffTest, ReorderedChildIsAlsoACommonChild)
{
    const auto oldTree = indexed("a b c(k)", "old");
    const auto newTree = indexed("c(k) a b", "new");
    const QList<TreeDiffNodeChange> changes = calculateTreeDiff(oldTree, newTree);
    // c has moved and is still matched by key, so after the remove and insert it is updated as
    // well, and its child k is compared too.
    EXPECT_EQ(
        describe(changes),
        QStringList({ "remove c @2", "insert c @0", "update a", "update b", "update c", "update c.k" }));
    // Nodes come from the tree each change belongs to.
    EXPECT_EQ(changes.at(0).node, oldTree->elementAt("c"));
    EXPECT_EQ(changes.at(1).node, newTree->elementAt("c"));
    EXPECT_EQ(changes.at(4).node, newTree->elementAt("c"));
    // Change records compare by kind, position and key.
    EXPECT_EQ(changes.at(0), TreeDiffNodeRemove(IndexedItemNode::create("c"), 2));
    EXPECT_NE(changes.at(0), TreeDiffNodeRemove(IndexedItemNode::create("c"), 1));
    EXPECT_NE(changes.at(1), TreeDiffNodeAdd(IndexedItemNode::create("c")));
}

TEST(TreeDiffTest, NothingForChildlessPairsOrMixedFlavours)
{
    EXPECT_TRUE(calculateTreeDiff(indexed(""), indexed("")).isEmpty());
    // The keys differ, yet trees of different flavours give an empty result, in either order.
    EXPECT_TRUE(calculateTreeDiff(keyed("a"), indexed("b")).isEmpty());
    EXPECT_TRUE(calculateTreeDiff(indexed("a(b)"), keyed("a(c)")).isEmpty());

    // A childless common pair is not descended into.
    const TreeDiff diff = TreeDiff::forIndexedTree(indexed("a b"), indexed("a b"));
    EXPECT_EQ(diff.common.size(), 2);
    EXPECT_TRUE(diff.adds.isEmpty());
}

TEST(TreeDiffTest, RemovesThenInsertsTurnTheOldChildListIntoTheNewOne)
{
    // The fixed seed makes each run test the same 200 pairs of lists.
    QRandomGenerator random(7);
    // Draws from twelve letters, each with a chance of count in 12, so no key occurs twice and the
    // length varies around 8; an empty list is possible. The second loop then shuffles what was
    // drawn.
    const auto shuffledSample = [&](int count) {
        QStringList keys;
        for (int i = 0; i < 12; ++i) {
            if (int(random.bounded(12)) < count)
                keys.append(QString(QChar('a' + i)));
        }
        for (qsizetype i = keys.size() - 1; i > 0; --i)
            keys.swapItemsAt(i, random.bounded(int(i + 1)));
        return keys;
    };
    for (int round = 0; round < 200; ++round) {
        const QStringList oldKeys = shuffledSample(8);
        const QStringList newKeys = shuffledSample(8);
        // The new tree comes first here, the reverse of calculateTreeDiff.
        const TreeDiff diff =
            TreeDiff::forIndexedTree(indexed(newKeys.join(' ')), indexed(oldKeys.join(' ')));
        QStringList applied = oldKeys;
        for (const auto &remove : diff.removes)
            applied.removeOne(remove.node->key());
        // Inserts are applied in the order given, since each position assumes that the earlier
        // ones are already in place.
        for (const auto &insert : diff.inserts)
            applied.insert(*insert.position, insert.node->key());
        ASSERT_EQ(applied, newKeys) << oldKeys.join(' ').toStdString() << " -> "
                                    << newKeys.join(' ').toStdString();
    }
}

TEST(TreeDiffTest, ListDifferencesFindAShortestScript)
{
    // The least count is both lengths less twice the longest common subsequence: "abcdef" and
    // "abxdey" share "abde", so 6 + 6 - 8 = 4.
    const struct
    {
        QString from;
        QString to;
        int edits;
    } cases[] = {
        { "", "", 0 },
        { "abc", "abc", 0 },
        { "", "abc", 3 },
        { "abc", "", 3 },
        { "abcabba", "cbabac", 5 },
        { "abc", "cab", 2 },
        { "abcdef", "abxdey", 4 },
    };
    for (const auto &c : cases) {
        const ListDifferences result = ListDifferences::compute(
            int(c.from.size()), int(c.to.size()), [&](int i, int j) { return c.from[i] == c.to[j]; });
        EXPECT_EQ(int(result.removed.size() + result.inserted.size()), c.edits) << c.from.toStdString();
        // The count alone would not prove the script right. What is left of each string after its
        // edits are struck out has to be the same text: "ab" for "abc" and "cab".
        QString kept;
        for (int i = 0; i < c.from.size(); ++i) {
            if (std::find(result.removed.begin(), result.removed.end(), i) == result.removed.end())
                kept += c.from[i];
        }
        QString common;
        for (int j = 0; j < c.to.size(); ++j) {
            if (std::find(result.inserted.begin(), result.inserted.end(), j) == result.inserted.end())
                common += c.to[j];
        }
        EXPECT_EQ(kept, common) << c.from.toStdString();
    }
    // Past the bound the differing middle is replaced whole.
    const ListDifferences bounded = ListDifferences::compute(
        6, 6, [](int i, int j) { return i == 0 && j == 0; }, 2);
    // Only the pair at index 0 is equal, so it stays out of both lists; the rest costs ten edits,
    // above the bound of 2.
    EXPECT_EQ(bounded.removed, std::vector<int>({ 1, 2, 3, 4, 5 }));
    EXPECT_EQ(bounded.inserted, std::vector<int>({ 1, 2, 3, 4, 5 }));
}

#pragma once

#include "core/presentation/animated_tree_view/i_node.h"

#include <QtCore/QList>

#include <optional>
#include <utility>

// One change that turns an old tree into a new one.
struct TreeDiffNodeChange
{
    enum class Kind { add, insert, remove, update };

    Kind kind = Kind::add;
    // From the new tree for adds, inserts and updates; from the old tree for removes.
    NodePtr node;
    // The child index: of inserts in the new parent's list, of removes of indexed trees in the old
    // parent's list.
    std::optional<qsizetype> position;

    // Same kind, same position and nodes with the same key.
    bool operator==(const TreeDiffNodeChange &other) const;
    QString toString() const;
};

// A child that only the new tree has (keyed trees).
struct TreeDiffNodeAdd : TreeDiffNodeChange
{
    explicit TreeDiffNodeAdd(NodePtr added)
        : TreeDiffNodeChange { Kind::add, std::move(added), std::nullopt }
    { }
};

// A child that the list differencing reports as inserted (indexed trees).
struct TreeDiffNodeInsert : TreeDiffNodeChange
{
    TreeDiffNodeInsert(qsizetype at, NodePtr inserted)
        : TreeDiffNodeChange { Kind::insert, std::move(inserted), at }
    { }
};

// A child that the new tree no longer has, or for indexed trees that the list differencing reports as
// removed.
struct TreeDiffNodeRemove : TreeDiffNodeChange
{
    explicit TreeDiffNodeRemove(NodePtr removed, std::optional<qsizetype> at = std::nullopt)
        : TreeDiffNodeChange { Kind::remove, std::move(removed), at }
    { }
};

// A child present in both trees whose data changed.
struct TreeDiffNodeUpdate : TreeDiffNodeChange
{
    explicit TreeDiffNodeUpdate(NodePtr updated)
        : TreeDiffNodeChange { Kind::update, std::move(updated), std::nullopt }
    { }
};

// The differences between the direct children of one pair of parents.
struct TreeDiff
{
    QList<TreeDiffNodeChange> adds;
    QList<TreeDiffNodeChange> removes;
    QList<TreeDiffNodeChange> inserts;
    // (old child, new child) of the children present under both parents, in the old parent's order.
    QList<std::pair<NodePtr, NodePtr>> common;
    QList<TreeDiffNodeChange> updates;

    // Children kept by key.
    static TreeDiff forTree(const NodePtr &newParent, const NodePtr &oldParent);
    // Children kept in order, compared by key without move detection: a child that changed its place
    // is removed at its old place and inserted at its new one. Applying the removes and then the
    // inserts, in order, to the old child list gives the new one.
    static TreeDiff forIndexedTree(const NodePtr &newParent, const NodePtr &oldParent);
};

// All changes from `oldTree` to `newTree` (roots of the same flavour), breadth first: every change
// under one parent comes before the changes below its children. Each parent's removes come first,
// then its adds, its inserts and its updates. Only pairs of nodes present in both trees are walked;
// added and inserted subtrees are not compared. Neither tree is modified.
QList<TreeDiffNodeChange> calculateTreeDiff(const NodePtr &oldTree, const NodePtr &newTree);

/*
 * Compares two trees level by level and lists the changes between them. A queue holds pairs of
 * matching nodes; each pair goes to the keyed or the indexed comparison according to the type of
 * its nodes, and the children found under both parents are queued in turn. Both comparisons share
 * one step that matches children by key and records changed data.
 */
#include "core/presentation/animated_tree_view/tree_diff.h"

#include "core/presentation/animated_tree_view/indexed_node.h"
#include "core/presentation/animated_tree_view/list_differences.h"
#include "core/presentation/animated_tree_view/node.h"
#include "core/presentation/animated_tree_view/tree_node.h"

#include <QtCore/QHash>
#include <QtCore/QSet>

#include <algorithm>
#include <deque>

namespace {

// A child without tree data on either side counts as changed, as does one whose data type has no
// equality, so such children get an update in each comparison.
bool dataDiffers(const NodePtr &oldChild, const NodePtr &newChild)
{
    const ITreeNode *oldNode = asTreeNode(oldChild);
    const ITreeNode *newNode = asTreeNode(newChild);
    return !oldNode || !newNode || !oldNode->hasSameDataAs(*newNode);
}

// Updates and common pairs for the keys present under both parents, in the old parent's order.
void addCommon(TreeDiff &diff, const NodePtr &newParent, const NodePtr &oldParent)
{
    for (const NodePtr &oldChild : oldParent->childrenAsList()) {
        const NodePtr newChild = newParent->childWithKey(oldChild->key());
        if (!newChild)
            continue;
        if (dataDiffers(oldChild, newChild))
            diff.updates.append(TreeDiffNodeUpdate(newChild));
        diff.common.append({ oldChild, newChild });
    }
}

bool isKeyedTreeNode(const NodePtr &node)
{
    return dynamic_cast<Node *>(node.get()) && asTreeNode(node);
}

bool isIndexedTreeNode(const NodePtr &node)
{
    return dynamic_cast<IndexedNode *>(node.get()) && asTreeNode(node);
}

} // namespace

bool TreeDiffNodeChange::operator==(const TreeDiffNodeChange &other) const
{
    if (kind != other.kind || position != other.position)
        return false;
    // Two null nodes are equal and a null never equals a node; this also guards the dereference
    // below.
    if (!node || !other.node)
        return node == other.node;
    return *node == *other.node;
}

QString TreeDiffNodeChange::toString() const
{
    // Indexed by the value of the kind, so the order must stay that of the enum: add, insert,
    // remove, update.
    static const char *const names[] = { "TreeDiffNodeAdd", "TreeDiffNodeInsert", "TreeDiffNodeRemove",
                                         "TreeDiffNodeUpdate" };
    QString text = QLatin1String(names[int(kind)]) + QStringLiteral("{");
    if (position)
        text += QStringLiteral("position: ") + QString::number(*position) + QStringLiteral(", ");
    return text + QStringLiteral("node: ") + (node ? node->key() : QStringLiteral("null")) +
        QStringLiteral("}");
}

TreeDiff TreeDiff::forTree(const NodePtr &newParent, const NodePtr &oldParent)
{
    TreeDiff diff;
    // Membership is decided by key alone, so a mere change of order gives no entry. From a, b to
    // b, c this adds c, removes a and leaves b to the common step.
    for (const NodePtr &newChild : newParent->childrenAsList()) {
        if (!oldParent->childWithKey(newChild->key()))
            diff.adds.append(TreeDiffNodeAdd(newChild));
    }
    for (const NodePtr &oldChild : oldParent->childrenAsList()) {
        if (!newParent->childWithKey(oldChild->key()))
            diff.removes.append(TreeDiffNodeRemove(oldChild));
    }
    addCommon(diff, newParent, oldParent);
    return diff;
}

TreeDiff TreeDiff::forIndexedTree(const NodePtr &newParent, const NodePtr &oldParent)
{
    TreeDiff diff;
    const QList<NodePtr> &oldChildren = oldParent->childrenAsList();
    const QList<NodePtr> &newChildren = newParent->childrenAsList();
    const ListDifferences differences =
        ListDifferences::compute(int(oldChildren.size()), int(newChildren.size()), [&](int i, int j) {
            return oldChildren.at(i)->key() == newChildren.at(j)->key();
        });
    // Filled from the back so that the earliest index wins when a key repeats: for x, y, x the
    // entry of x ends as 0. With unique keys the lookup below simply gives j.
    QHash<QString, qsizetype> firstNewIndex;
    for (qsizetype j = newChildren.size() - 1; j >= 0; --j)
        firstNewIndex.insert(newChildren.at(j)->key(), j);
    for (const int j : differences.inserted) {
        const NodePtr &child = newChildren.at(j);
        diff.inserts.append(TreeDiffNodeInsert(firstNewIndex.value(child->key()), child));
    }
    for (const int i : differences.removed)
        diff.removes.append(TreeDiffNodeRemove(oldChildren.at(i), i));
    // The dereference needs a position on both sides; the inserts and removes built above all
    // carry one.
    const auto byPosition = [](const TreeDiffNodeChange &a, const TreeDiffNodeChange &b) {
        return *a.position < *b.position;
    };
    std::stable_sort(diff.inserts.begin(), diff.inserts.end(), byPosition);
    std::stable_sort(diff.removes.begin(), diff.removes.end(), byPosition);
    // Matching by key ignores places, so a child that moved is listed as removed and inserted, and
    // is also checked for new data and has its own children compared.
    addCommon(diff, newParent, oldParent);
    return diff;
}

QList<TreeDiffNodeChange> calculateTreeDiff(const NodePtr &oldTree, const NodePtr &newTree)
{
    QList<TreeDiffNodeChange> result;
    std::deque<std::pair<NodePtr, NodePtr>> queue;
    // The roots are paired without comparing their keys or data, so a change of the root's own
    // data gives no entry.
    queue.emplace_back(oldTree, newTree);
    while (!queue.empty()) {
        // This copies the pair, which keeps both nodes valid after the queue drops its element.
        const auto [oldNode, newNode] = queue.front();
        queue.pop_front();
        // Two leaves have nothing below them to compare. If just one side is empty the pair goes
        // on, and the other side's children become adds, inserts or removes.
        if (oldNode->length() == 0 && newNode->length() == 0)
            continue;
        TreeDiff diff;
        // A pair that matches neither case, such as a keyed node against an indexed one, leaves
        // the diff empty, so nothing below it is visited.
        if (isKeyedTreeNode(oldNode) && isKeyedTreeNode(newNode))
            diff = TreeDiff::forTree(newNode, oldNode);
        else if (isIndexedTreeNode(oldNode) && isIndexedTreeNode(newNode))
            diff = TreeDiff::forIndexedTree(newNode, oldNode);
        result.append(diff.removes);
        result.append(diff.adds);
        result.append(diff.inserts);
        result.append(diff.updates);
        for (const auto &pair : diff.common)
            queue.push_back(pair);
    }
    return result;
}

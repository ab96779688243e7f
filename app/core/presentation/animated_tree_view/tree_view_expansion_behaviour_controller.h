#pragma once

#include "core/presentation/animated_tree_view/i_node.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>

class AnimatedListStateController;
class ScrollToIndexController;

// What happens after a node has been expanded through `toggleExpansion`.
enum class ExpansionBehavior {
    none = 0,
    revealLastChild = 1,
    snapToTop = 2,
    collapseSiblings = 3,
    collapseSiblingsAndSnapToTop = 4,
};

// The global switch of the tree views' row animations (on by default). A screen turns it off around
// a batch of expansions that should happen without animation.
bool treeViewAnimationsEnabled();
void setTreeViewAnimationsEnabled(bool enabled);
// 150 ms while the animations are on, else 0.
std::chrono::milliseconds treeViewAnimationDuration();

// Expands and collapses nodes of a tree view by inserting and removing the rows of their
// descendants, applies the behaviour after an expansion and scrolls the list to a node.
class TreeViewExpansionBehaviourController : public QObject
{
    Q_OBJECT

public:
    TreeViewExpansionBehaviourController(AnimatedListStateController *listController,
                                         ScrollToIndexController *scrollController,
                                         ExpansionBehavior behavior, QObject *parent = nullptr);
    ~TreeViewExpansionBehaviourController() override;

    ExpansionBehavior expansionBehavior() const { return m_behavior; }

    // Called with a node just before its children get rows, so that a screen can make the nodes
    // below them on demand: each row shows from its node's children whether it opens.
    using ChildrenShown = std::function<void(const NodePtr &node)>;
    void setBeforeChildrenShown(ChildrenShown callback) { m_beforeChildrenShown = std::move(callback); }

    // Shows the node's children below its row (at the top for the root) and marks it expanded.
    // Nothing happens for a node without children, one that is expanded, or one without a row that
    // is not the root.
    void expandNode(const NodePtr &node);
    // Expands the node and every node below it.
    void expandAll(const NodePtr &node);
    // Removes the rows of the node's visible descendants, resetting their flags, then marks the node
    // collapsed.
    QCoro::Task<> collapseNode(NodePtr node);
    // Collapses an expanded node; otherwise expands it and applies the behaviour.
    QCoro::Task<> toggleExpansion(NodePtr node);
    QCoro::Task<> applyExpansionBehavior(NodePtr node);
    // Collapses every expanded sibling of the node, all at once.
    QCoro::Task<> collapseAllOtherSiblingNodes(NodePtr node);
    // After one animation duration, scrolls the node's row to the top.
    QCoro::Task<> snapToTop(NodePtr node);
    // After one animation duration, scrolls so that the node's last child is seen, unless the rows
    // below it are laid out already.
    QCoro::Task<> scrollToLastVisibleChild(NodePtr node);
    QCoro::Task<> scrollToItem(NodePtr node);
    QCoro::Task<> scrollToIndex(int index);

private:
    bool hasRow(const NodePtr &node) const;

    QPointer<AnimatedListStateController> m_list;
    ScrollToIndexController *m_scroll;
    ExpansionBehavior m_behavior;
    ChildrenShown m_beforeChildrenShown;
};

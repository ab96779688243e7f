/*
 * Turns expansion into changes of the flat row list: expanding inserts rows right after the node's
 * own row, collapsing removes them, and the node's flag is kept in step. A toggle that expands
 * goes on to the chosen behaviour, which may collapse siblings or scroll. The scrolling steps
 * first wait one animation duration, so they check afterwards that the controller and the list
 * still exist and only then look up row numbers. The scroll controller is held by a plain pointer
 * and must outlive those calls.
 */
#include "core/presentation/animated_tree_view/tree_view_expansion_behaviour_controller.h"

#include "core/presentation/animated_tree_view/animated_list_state_controller.h"
#include "core/presentation/animated_tree_view/scroll_to_index_controller.h"
#include "core/presentation/animated_tree_view/tree_node.h"
#include "core/presentation/widgets/delayed_call.h"

#include <qcoro/qcorotimer.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {
bool animationsEnabled = true;
} // namespace

bool treeViewAnimationsEnabled()
{
    return animationsEnabled;
}

void setTreeViewAnimationsEnabled(bool enabled)
{
    animationsEnabled = enabled;
}

std::chrono::milliseconds treeViewAnimationDuration()
{
    return std::chrono::milliseconds(animationsEnabled ? 150 : 0);
}

TreeViewExpansionBehaviourController::TreeViewExpansionBehaviourController(
    AnimatedListStateController *listController, ScrollToIndexController *scrollController,
    ExpansionBehavior behavior, QObject *parent)
    : QObject(parent)
    , m_list(listController)
    , m_scroll(scrollController)
    , m_behavior(behavior)
{ }

TreeViewExpansionBehaviourController::~TreeViewExpansionBehaviourController() = default;

bool TreeViewExpansionBehaviourController::hasRow(const NodePtr &node) const
{
    // The root has no row; its children go to the top.
    return node->isRoot() || m_list->indexOf(node) >= 0;
}

void TreeViewExpansionBehaviourController::expandNode(const NodePtr &node)
{
    ITreeNode *treeNode = asTreeNode(node);
    if (!m_list || node->length() == 0 || (treeNode && treeNode->isExpanded()) || !hasRow(node))
        return;
    // Runs before the child list is read, so children changed by the callback are the ones shown.
    // A node with no children has already returned above and never reaches it.
    if (m_beforeChildrenShown)
        m_beforeChildrenShown(node);
    // For a node at row 4 the children start at row 5. The root is not found, so -1 + 1 puts them
    // at row 0; hasRow has ruled out any other node without a row.
    m_list->insertAll(m_list->indexOf(node) + 1, node->childrenAsList());
    if (treeNode)
        treeNode->setExpanded(true);
}

void TreeViewExpansionBehaviourController::expandAll(const NodePtr &node)
{
    if (!m_list || node->length() == 0 || !hasRow(node))
        return;
    if (isExpandedNode(node)) {
        // The children already have rows here, so each call looks up its child's current row, even
        // after an earlier sibling has pushed it down.
        for (const NodePtr &child : node->childrenAsList())
            expandAll(child);
        return;
    }
    // Nothing below a collapsed node is a row: its whole subtree goes in as one run of rows.
    QList<NodePtr> subtree;
    std::function<void(const NodePtr &)> collect = [&](const NodePtr &parent) {
        if (m_beforeChildrenShown)
            m_beforeChildrenShown(parent);
        // Depth first, each parent before its children, which is the row order: B with children C
        // and D, followed by E, gives B, C, D, E.
        for (const NodePtr &child : parent->childrenAsList()) {
            subtree.append(child);
            if (child->length() > 0) {
                if (ITreeNode *treeChild = asTreeNode(child))
                    treeChild->setExpanded(true);
                collect(child);
            }
        }
    };
    collect(node);
    m_list->insertAll(m_list->indexOf(node) + 1, subtree);
    if (ITreeNode *treeNode = asTreeNode(node))
        treeNode->setExpanded(true);
}

QCoro::Task<> TreeViewExpansionBehaviourController::collapseNode(NodePtr node)
{
    if (!m_list)
        co_return;
    // The flag is cleared only after the removal has finished; until then expandNode still sees an
    // expanded node and does nothing.
    co_await m_list->removeAll(m_list->visibleDescendants(node));
    if (ITreeNode *treeNode = asTreeNode(node))
        treeNode->setExpanded(false);
}

QCoro::Task<> TreeViewExpansionBehaviourController::toggleExpansion(NodePtr node)
{
    if (isExpandedNode(node)) {
        co_await collapseNode(node);
    } else {
        expandNode(node);
        // Also runs when expandNode did nothing: with collapseSiblings, toggling a node without
        // children still collapses its expanded siblings.
        co_await applyExpansionBehavior(node);
    }
}

QCoro::Task<> TreeViewExpansionBehaviourController::applyExpansionBehavior(NodePtr node)
{
    QPointer<TreeViewExpansionBehaviourController> self(this);
    switch (m_behavior) {
    case ExpansionBehavior::none:
        break;
    case ExpansionBehavior::revealLastChild:
        co_await scrollToLastVisibleChild(node);
        break;
    case ExpansionBehavior::snapToTop:
        co_await snapToTop(node);
        break;
    case ExpansionBehavior::collapseSiblings:
        co_await collapseAllOtherSiblingNodes(node);
        break;
    case ExpansionBehavior::collapseSiblingsAndSnapToTop:
        co_await collapseAllOtherSiblingNodes(node);
        // Collapsing may suspend, and this object can be destroyed meanwhile. The snap comes
        // second because removing rows above the node changes its row number.
        if (self)
            co_await self->snapToTop(node);
        break;
    }
}

QCoro::Task<> TreeViewExpansionBehaviourController::collapseAllOtherSiblingNodes(NodePtr node)
{
    const NodePtr parent = node->parent();
    if (!parent)
        co_return;
    // A QCoro task starts running when it is created, so all collapses are under way before the
    // first one is awaited.
    std::vector<QCoro::Task<>> collapses;
    for (const NodePtr &sibling : parent->childrenAsList()) {
        if (sibling->key() != node->key() && isExpandedNode(sibling))
            collapses.push_back(collapseNode(sibling));
    }
    for (QCoro::Task<> &collapse : collapses)
        co_await std::move(collapse);
}

QCoro::Task<> TreeViewExpansionBehaviourController::snapToTop(NodePtr node)
{
    QPointer<TreeViewExpansionBehaviourController> self(this);
    {
        // The pause counts as a delayed reaction that tests can wait for.
        const std::shared_ptr<void> pending = delayed_call::pendingToken();
        co_await QCoro::sleepFor(treeViewAnimationDuration());
    }
    if (!self || !self->m_list)
        co_return;
    co_await self->m_scroll->scrollToIndex(int(self->m_list->indexOf(node)), AutoScrollPosition::begin);
}

QCoro::Task<> TreeViewExpansionBehaviourController::scrollToLastVisibleChild(NodePtr node)
{
    if (node->length() == 0)
        co_return;
    const NodePtr lastChild = node->childrenAsList().last();
    QPointer<TreeViewExpansionBehaviourController> self(this);
    {
        // The pause counts as a delayed reaction that tests can wait for.
        const std::shared_ptr<void> pending = delayed_call::pendingToken();
        co_await QCoro::sleepFor(treeViewAnimationDuration());
    }
    if (!self || !self->m_list)
        co_return;
    const qsizetype a = self->m_list->indexOf(lastChild);
    // Guesses a row a little below the last child: with the child at row 10, level 2 and 3
    // children, it is 10 + 2 + 3 = 15. If that row is laid out, no scrolling is needed.
    const qsizetype probe = a + std::clamp(node->level(), 1, 1000) + node->length();
    if (self->m_scroll->isIndexStateInLayoutRange(int(probe)))
        co_return;
    const qsizetype lastRow = self->m_list->list().size() - 1;
    // Aims one row past the last child, unless it is the final row: of 12 rows, child row 7 gives
    // 8, but 11 stays 11.
    co_await self->m_scroll->scrollToIndex(int(a < lastRow ? a + 1 : a), AutoScrollPosition::end);
}

QCoro::Task<> TreeViewExpansionBehaviourController::scrollToItem(NodePtr node)
{
    if (!m_list)
        co_return;
    co_await scrollToIndex(int(m_list->indexOf(node)));
}

QCoro::Task<> TreeViewExpansionBehaviourController::scrollToIndex(int index)
{
    co_await m_scroll->scrollToIndex(index, AutoScrollPosition::middle, std::chrono::milliseconds(1));
}

/*
 * Forwards a screen's tree operations to the view's state helper and to the expansion controller
 * that the helper owns. The helper is held by a QPointer, which turns null when the helper is
 * destroyed, so a handle may be kept longer than its view: calls then do nothing and the tasks
 * finish at once.
 */
#include "core/presentation/animated_tree_view/tree_view_controller.h"

#include "core/presentation/animated_tree_view/tree_view_expansion_behaviour_controller.h"
#include "core/presentation/animated_tree_view/tree_view_state_helper.h"

TreeViewController::TreeViewController(TreeViewStateHelper *helper)
    : m_helper(helper)
{ }

TreeViewStateHelper *TreeViewController::stateHelper() const
{
    return m_helper;
}

NodePtr TreeViewController::tree() const
{
    return m_helper ? m_helper->tree() : nullptr;
}

void TreeViewController::expandNode(const NodePtr &node) const
{
    if (m_helper)
        m_helper->expansionBehaviourController()->expandNode(node);
}

void TreeViewController::expandAll(const NodePtr &node) const
{
    if (m_helper)
        m_helper->expansionBehaviourController()->expandAll(node);
}

// The node comes by value, so the coroutine keeps its own copy while it is suspended.
QCoro::Task<> TreeViewController::collapseNode(NodePtr node) const
{
    if (m_helper)
        co_await m_helper->expansionBehaviourController()->collapseNode(node);
}

QCoro::Task<> TreeViewController::toggleExpansion(NodePtr node) const
{
    if (m_helper)
        co_await m_helper->expansionBehaviourController()->toggleExpansion(node);
}

QCoro::Task<> TreeViewController::scrollToItem(NodePtr node) const
{
    if (m_helper)
        co_await m_helper->expansionBehaviourController()->scrollToItem(node);
}

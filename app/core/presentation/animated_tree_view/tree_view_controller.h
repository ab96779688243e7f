#pragma once

#include "core/presentation/animated_tree_view/i_node.h"

#include <QtCore/QPointer>
#include <qcoro/qcorotask.h>

class TreeViewStateHelper;

// The handle a tree view gives to its screen: the live tree (to look nodes up by path) and the
// expansion and scrolling operations. Operations on a handle whose view is gone do nothing.
class TreeViewController
{
public:
    TreeViewController() = default;
    explicit TreeViewController(TreeViewStateHelper *helper);

    // The live tree, or null when the view is gone.
    NodePtr tree() const;
    TreeViewStateHelper *stateHelper() const;

    void expandNode(const NodePtr &node) const;
    // Expands the node and every node below it.
    void expandAll(const NodePtr &node) const;
    QCoro::Task<> collapseNode(NodePtr node) const;
    QCoro::Task<> toggleExpansion(NodePtr node) const;
    QCoro::Task<> scrollToItem(NodePtr node) const;

private:
    QPointer<TreeViewStateHelper> m_helper;
};

#include "core/presentation/animated_tree_view/tree_view_state_helper.h"

#include "core/presentation/animated_tree_view/animated_list_state_controller.h"
#include "core/presentation/animated_tree_view/node_exceptions.h"
#include "core/presentation/animated_tree_view/tree_diff.h"
#include "core/presentation/animated_tree_view/tree_node.h"
#include "core/presentation/animated_tree_view/tree_view_expansion_behaviour_controller.h"

TreeViewStateHelper::TreeViewStateHelper(NodePtr tree, ScrollToIndexController *scrollController,
                                         QObject *parent)
    : QObject(parent)
    , m_tree(std::move(tree))
    , m_list(new AnimatedListStateController(m_tree->childrenAsList(), this))
    , m_expansion(
          new TreeViewExpansionBehaviourController(m_list, scrollController, ExpansionBehavior::none, this))
{
    if (auto *listenable = dynamic_cast<IListenableNode *>(m_tree.get())) {
        listenable->addedNodes().listen(this,
                                        [this](const NodeAddEvent &event) { handleAddItemsEvent(event); });
        listenable->removedNodes().listen(
            this, [this](const NodeRemoveEvent &event) { handleRemoveItemsEvent(event); });
        try {
            listenable->insertedNodes().listen(
                this, [this](const NodeInsertEvent &event) { handleInsertItemsEvent(event); });
        } catch (const ActionNotAllowedException &) {
            // Keyed trees have no insertions.
        }
    }
    if (ITreeNode *root = asTreeNode(m_tree))
        root->setExpanded(true);
}

TreeViewStateHelper::~TreeViewStateHelper() = default;

void TreeViewStateHelper::didUpdateTree(const NodePtr &newTree)
{
    const QList<TreeDiffNodeChange> changes = calculateTreeDiff(m_tree, newTree);
    for (const auto &change : changes) {
        const NodePtr &node = change.node;
        switch (change.kind) {
        case TreeDiffNodeChange::Kind::add:
            m_tree->elementAt(node->parent()->path())->add(node);
            break;
        case TreeDiffNodeChange::Kind::insert:
            if (auto *indexed =
                    dynamic_cast<IIndexedNodeActions *>(m_tree->elementAt(node->parent()->path()).get()))
                indexed->insert(*change.position, node);
            break;
        case TreeDiffNodeChange::Kind::remove:
            m_tree->elementAt(node->parent()->path())->remove(node);
            break;
        case TreeDiffNodeChange::Kind::update:
            if (ITreeNode *live = asTreeNode(m_tree->elementAt(node->path())))
                live->takeDataFrom(*asTreeNode(node));
            break;
        }
    }
}

void TreeViewStateHelper::handleAddItemsEvent(const NodeAddEvent &event)
{
    for (const NodePtr &node : event.items) {
        if (m_list->containsPath(node->path()))
            continue;
        const NodePtr parent = node->parent();
        if (!parent)
            continue;
        if (parent->isRoot()) {
            if (isExpandedNode(parent))
                m_list->insertAll(m_list->list().size(), event.items);
            else
                m_expansion->expandNode(parent);
            m_expansion->scrollToLastVisibleChild(parent);
            continue;
        }
        const qsizetype parentRow = m_list->indexOf(parent);
        if (parentRow < 0)
            continue;
        const NodePtr parentRowNode = m_list->nodeAt(parentRow);
        if (isExpandedNode(parentRowNode))
            m_list->insertAll(parentRowNode->length() - 1, event.items, parentRowNode);
        else
            m_expansion->expandNode(parentRowNode);
        m_expansion->scrollToLastVisibleChild(parentRowNode);
    }
}

void TreeViewStateHelper::handleInsertItemsEvent(const NodeInsertEvent &event)
{
    for (const NodePtr &node : event.items) {
        const NodePtr parent = node->parent();
        if (!parent)
            continue;
        if (parent->isRoot()) {
            if (isExpandedNode(parent))
                m_list->insertAll(event.index, event.items, parent);
            else
                m_expansion->expandNode(parent);
            m_expansion->scrollToLastVisibleChild(parent);
            continue;
        }
        const NodePtr parentRowNode = m_list->nodeAt(m_list->indexOf(parent));
        if (parentRowNode && isExpandedNode(parentRowNode))
            m_list->insertAll(event.index, event.items, parentRowNode);
    }
}

void TreeViewStateHelper::handleRemoveItemsEvent(const NodeRemoveEvent &event)
{
    for (const NodePtr &node : event.keys) {
        if (!m_list->containsPath(node->path()))
            continue;
        const qsizetype row = m_list->indexOf(node);
        if (row < 0)
            continue;
        m_list->removeAt(row);
        if (ITreeNode *treeNode = asTreeNode(node); treeNode && treeNode->isExpanded()) {
            m_list->removeAll(m_list->visibleDescendants(node));
            treeNode->setExpanded(false);
        }
    }
}

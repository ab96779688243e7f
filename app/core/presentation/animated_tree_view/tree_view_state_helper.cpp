/*
 * Keeps the flat row list in step with the live tree. The constructor subscribes to the tree's
 * add, remove and insert events, and the handlers turn them into row changes. A snapshot is not
 * copied into the rows directly: its differences are applied to the live tree, and the rows follow
 * through those same events. Changed data alone moves no rows, so the affected live nodes are
 * returned to the caller instead.
 */
#include "core/presentation/animated_tree_view/tree_view_state_helper.h"

#include "core/presentation/animated_tree_view/animated_list_state_controller.h"
#include "core/presentation/animated_tree_view/node_exceptions.h"
#include "core/presentation/animated_tree_view/tree_diff.h"
#include "core/presentation/animated_tree_view/tree_node.h"
#include "core/presentation/animated_tree_view/tree_view_expansion_behaviour_controller.h"

#include <QtCore/QSet>

// The tree is passed on by copy, not moved, because the next argument still reads it and the order
// in which arguments are evaluated is not fixed.
TreeViewStateHelper::TreeViewStateHelper(NodePtr tree, ScrollToIndexController *scrollController,
                                         QObject *parent)
    : TreeViewStateHelper(tree, AnimatedListStateController::rowsOf(tree->childrenAsList()), scrollController,
                          parent)
{ }

// The expansion controller is built from m_list, so m_list has to be declared before m_expansion
// in the class.
TreeViewStateHelper::TreeViewStateHelper(NodePtr tree, AnimatedListStateController::Rows firstRows,
                                         ScrollToIndexController *scrollController, QObject *parent)
    : QObject(parent)
    , m_tree(std::move(tree))
    , m_list(new AnimatedListStateController(std::move(firstRows), this))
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
    // The root's children already have rows, and the flag must say so. Otherwise the first added
    // top-level node would go through expandNode, which would insert all of the children again.
    if (ITreeNode *root = asTreeNode(m_tree))
        root->setExpanded(true);
}

TreeViewStateHelper::~TreeViewStateHelper() = default;

QList<NodePtr> TreeViewStateHelper::didUpdateTree(const NodePtr &newTree)
{
    QList<NodePtr> updated;
    const QList<TreeDiffNodeChange> changes = calculateTreeDiff(m_tree, newTree);
    // Nodes taken over from the snapshot with their whole subtree. A child that moved among its
    // siblings is taken over too, yet still compared with its old self; those changes are already
    // part of what was taken over and are not applied a second time.
    QSet<const INode *> grafted;
    // Looks at the node itself and then at each ancestor, so anything inside a subtree that was
    // taken over counts as grafted.
    const auto isGrafted = [&grafted](NodePtr node) {
        for (; node; node = node->parent()) {
            if (grafted.contains(node.get()))
                return true;
        }
        return false;
    };
    for (const auto &change : changes) {
        const NodePtr &node = change.node;
        if (change.kind == TreeDiffNodeChange::Kind::update) {
            const NodePtr live = m_tree->elementAt(node->path());
            // The live node stays in place and only receives the new data, which keeps its
            // expansion and its row. When the path already leads to the snapshot's own node, it
            // was taken over and there is nothing to copy.
            if (ITreeNode *liveNode = asTreeNode(live); liveNode && live != node) {
                liveNode->takeDataFrom(*asTreeNode(node));
                updated.append(live);
            }
            continue;
        }
        // The change's parent may belong to the snapshot, so its path is used to find the
        // counterpart in the live tree.
        const NodePtr parent = m_tree->elementAt(node->parent()->path());
        if (isGrafted(parent))
            continue;
        switch (change.kind) {
        case TreeDiffNodeChange::Kind::add:
            parent->add(node);
            grafted.insert(node.get());
            break;
        case TreeDiffNodeChange::Kind::insert:
            if (auto *indexed = dynamic_cast<IIndexedNodeActions *>(parent.get())) {
                // The position is read without a test, so an insert change must carry one. Under a
                // parent without indexed actions the change is dropped.
                indexed->insert(*change.position, node);
                grafted.insert(node.get());
            }
            break;
        case TreeDiffNodeChange::Kind::remove:
            parent->remove(node);
            break;
        // Updates were handled before the switch; this case only completes it.
        case TreeDiffNodeChange::Kind::update:
            break;
        }
    }
    return updated;
}

void TreeViewStateHelper::handleAddItemsEvent(const NodeAddEvent &event)
{
    for (const NodePtr &node : event.items) {
        // The first node of an event brings in all of the event's items, so for X and Y added
        // together, Y already has its row on the second pass.
        if (m_list->containsPath(node->path()))
            continue;
        const NodePtr parent = node->parent();
        if (!parent)
            continue;
        if (parent->isRoot()) {
            // A collapsed parent is expanded instead, which inserts all its children, the new ones
            // included.
            if (isExpandedNode(parent))
                m_list->insertAll(m_list->list().size(), event.items);
            else
                m_expansion->expandNode(parent);
            m_expansion->scrollToLastVisibleChild(parent);
            continue;
        }
        const qsizetype parentRow = m_list->indexOf(parent);
        // The parent itself is hidden, so no row is due now; expanding it later reads its children
        // afresh.
        if (parentRow < 0)
            continue;
        const NodePtr parentRowNode = m_list->nodeAt(parentRow);
        // With a parent given, the index counts among its children: one node added to two gives
        // length 3 and index 2.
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
        // The null test covers a parent without a row, whose index is -1. Unlike an added node, an
        // inserted one does not open a collapsed parent below the root; its row appears when that
        // parent is expanded.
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
        // The descendants' rows go too, and the flag is cleared without waiting for their removal.
        // The same node can be put back into the tree, as at the end of a drag, and it must then
        // count as collapsed because its children have no rows.
        if (ITreeNode *treeNode = asTreeNode(node); treeNode && treeNode->isExpanded()) {
            m_list->removeAll(m_list->visibleDescendants(node));
            treeNode->setExpanded(false);
        }
    }
}

/*
 * Mirrors a kept tree on demand with nodes of its own. m_pending leads from each node whose
 * children are still to be made to its kept counterpart; makeChildren takes that entry out and
 * adds entries for the next level, so a node is filled once. Opened rows get there through
 * willShowChildren, lookups by uuid through nodeOf.
 */
#include "features/popup/object_selection/selection_view_tree.h"

SelectionViewTree::SelectionViewTree(SelectionTree kept)
    : m_kept(std::move(kept))
    , m_root(SelectionNode::root())
{
    // The root must be pending before makeChildren can fill it; willShowChildren then fills the
    // level below.
    m_pending.insert(m_root.get(), m_kept.root.get());
    makeChildren(m_root);
    willShowChildren(m_root);
}

SelectionViewTree::~SelectionViewTree() = default;

void SelectionViewTree::willShowChildren(const NodePtr &node)
{
    for (const NodePtr &child : node->childrenAsList())
        makeChildren(child);
}

void SelectionViewTree::makeChildren(const NodePtr &node)
{
    const auto pending = m_pending.constFind(node.get());
    if (pending == m_pending.cend())
        return;
    // Read before the erase, which invalidates the iterator.
    const INode *kept = pending.value();
    m_pending.erase(pending);
    auto *parent = dynamic_cast<Node *>(node.get());
    if (!parent)
        return;
    for (const NodePtr &keptChild : kept->childrenAsList()) {
        const auto *typed = dynamic_cast<const SelectionNode *>(keptChild.get());
        const SelectionNodePtr child =
            SelectionNode::create(keptChild->key(), typed ? typed->data() : std::nullopt);
        // A leaf gets no entry, so a later makeChildren on it returns at once.
        if (keptChild->length() > 0)
            m_pending.insert(child.get(), keptChild.get());
        // Quietly: the node has no row yet, nor have these children, and the rows above it look
        // the same whatever hangs below it. Told, each row above would be built again.
        parent->Node::add(child);
    }
}

SelectionNodePtr SelectionViewTree::nodeOf(const QString &uuid)
{
    const SelectionNodePtr kept = SelectionDataHelperMixin::attachedNode(m_kept.nodes, m_kept.root, uuid);
    if (!kept)
        return nullptr;
    QList<NodePtr> branch;
    // Walks upwards, so prepending yields the path from the top row down to the node.
    for (NodePtr current = kept; current && current != m_kept.root; current = current->parent())
        branch.prepend(current);
    NodePtr node = m_root;
    for (const NodePtr &step : std::as_const(branch)) {
        // The children must exist before one can be looked up by key.
        makeChildren(node);
        node = node->childWithKey(step->key());
        if (!node)
            return nullptr;
    }
    makeChildren(node);
    return std::static_pointer_cast<SelectionNode>(node);
}

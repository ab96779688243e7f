#pragma once

#include "features/popup/object_selection/selection_data_helper_mixin.h"

// The nodes one picker shows over a picker tree that may be shared with other pickers and never
// changes. They are made on demand: a row's node comes with its children (so that the row shows
// whether it opens), and the nodes below those only when the row opens. Opening a picker over
// tens of thousands of objects thus makes the nodes of its top rows only. Expansion lives on these
// nodes, the choice in the picker's state: pickers open over one kept tree share neither.
class SelectionViewTree
{
public:
    explicit SelectionViewTree(SelectionTree kept);
    ~SelectionViewTree();

    // The root the view shows: the kept root's children, each with its children.
    const SelectionNodePtr &root() const { return m_root; }
    // The tree these nodes mirror.
    const SelectionTree &kept() const { return m_kept; }
    // Before the children of `node` get rows: gives each of them its own children.
    void willShowChildren(const NodePtr &node);
    // The node of `uuid`, made with the branch above it, when it hangs in the tree; null when it is
    // filtered, archived away or missing.
    SelectionNodePtr nodeOf(const QString &uuid);

private:
    // Gives `node` the nodes of its kept node's children, once.
    void makeChildren(const NodePtr &node);

    SelectionTree m_kept;
    SelectionNodePtr m_root;
    // The nodes whose children are not made yet, with the kept node they mirror.
    QHash<const INode *, const INode *> m_pending;
};

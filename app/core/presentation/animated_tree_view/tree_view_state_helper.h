#pragma once

#include "core/presentation/animated_tree_view/animated_list_state_controller.h"

#include <QtCore/QObject>

class ScrollToIndexController;
class TreeViewExpansionBehaviourController;
struct NodeAddEvent;
struct NodeInsertEvent;
struct NodeRemoveEvent;

// The live tree of a tree view and its rows. The first tree given is kept as the live tree; newer
// snapshots are compared with it and their differences applied to it, and the node events of the live
// tree become row insertions and removals.
class TreeViewStateHelper : public QObject
{
    Q_OBJECT

public:
    // `tree` must be a root of listenable tree nodes. The rows start as the root's children; the root
    // is marked expanded.
    TreeViewStateHelper(NodePtr tree, ScrollToIndexController *scrollController, QObject *parent = nullptr);
    // The same with the rows of the root's children worked out already (see
    // AnimatedListStateController::rowsOf).
    TreeViewStateHelper(NodePtr tree, AnimatedListStateController::Rows firstRows,
                        ScrollToIndexController *scrollController, QObject *parent = nullptr);
    ~TreeViewStateHelper() override;

    const NodePtr &tree() const { return m_tree; }
    AnimatedListStateController *animatedListStateController() const { return m_list; }
    TreeViewExpansionBehaviourController *expansionBehaviourController() const { return m_expansion; }

    // Applies the differences between the live tree and `newTree` to the live tree and gives the
    // live nodes that took new data. Throws NodeNotFoundException when a path of the snapshot is
    // missing from the live tree.
    QList<NodePtr> didUpdateTree(const NodePtr &newTree);

    void handleAddItemsEvent(const NodeAddEvent &event);
    void handleInsertItemsEvent(const NodeInsertEvent &event);
    void handleRemoveItemsEvent(const NodeRemoveEvent &event);

private:
    NodePtr m_tree;
    AnimatedListStateController *m_list;
    TreeViewExpansionBehaviourController *m_expansion;
};

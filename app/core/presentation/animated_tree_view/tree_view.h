#pragma once

#include "core/presentation/animated_tree_view/animated_list_state_controller.h"
#include "core/presentation/animated_tree_view/expandable_node_item.h"
#include "core/presentation/animated_tree_view/tree_view_controller.h"
#include "core/presentation/animated_tree_view/tree_view_sibling_reorder.h"
#include "core/presentation/widgets/lists/sliver_scroll_view.h"

#include <functional>
#include <optional>

class QKeyEvent;
class ReorderableList;
class RowKeyboardNavigator;
class SliverScrollToIndexController;
class TreeRowsSliver;
class TreeViewStateHelper;
struct ReorderableItem;

// A tree of listenable tree nodes shown as one flat, vertically scrolling list of its visible
// nodes: the children of the root and, below every expanded node, its children, each row indented
// by its level. Only the rows in view have widgets.
//
// The first tree given is the live tree. Later trees (`setTree`) are snapshots: their differences
// are applied to the live tree, so only the rows that changed animate, and nodes present in both
// keep their expansion. Tapping a row expands or collapses its node.
class TreeView : public SliverScrollView
{
    Q_OBJECT

public:
    static constexpr int dragDelayMs = 200;

    // Receives the view's controller once the first frame has been laid out.
    using OnTreeReady = std::function<void(const TreeViewController &controller)>;

    struct IndexedOptions
    {
        OnTreeReady onTreeReady;
        // When set, a row can be dragged to another place among its siblings; the callback gets the
        // parent (the root for top-level rows) and the uuids of its children in their new order.
        TreeViewSiblingReorder::ChildrenReordered onChildrenReordered;
        // The uuid of a row's record; the node's key when not set.
        TreeViewSiblingReorder::UuidOf uuidOf;
    };

    // A keyed tree (TreeNode) in a list that fills its space.
    static TreeView *simple(NodePtr tree, TreeRowBuilders builders, OnTreeReady onTreeReady = {},
                            QWidget *parent = nullptr);
    // The same with the rows of the root's children worked out already, off the UI thread for a
    // long list (AnimatedListStateController::rowsOf).
    static TreeView *simple(NodePtr tree, AnimatedListStateController::Rows firstRows,
                            TreeRowBuilders builders, QWidget *parent = nullptr);
    // An indexed tree (IndexedTreeNode) in a list that takes the height of its rows.
    static TreeView *indexed(NodePtr tree, TreeRowBuilders builders, IndexedOptions options = {},
                             QWidget *parent = nullptr);
    ~TreeView() override;

    // A newer snapshot of the tree: its differences are applied to the live tree. Throws
    // NodeNotFoundException when a path of the snapshot is missing from the live tree.
    void setTree(const NodePtr &tree);

    // The live tree.
    NodePtr tree() const;
    TreeViewController controller() const;
    TreeViewStateHelper *stateHelper() const { return m_helper; }
    AnimatedListStateController *rows() const;
    TreeRowsSliver *rowsSliver() const { return m_sliver; }
    SliverScrollToIndexController *scrollController() const { return m_scroll; }
    // Null unless siblings can be dragged.
    TreeViewSiblingReorder *siblingReorder() const { return m_reorder; }
    ReorderableList *reorderableList() const { return m_reorderable; }
    // The keyboard on the rows; Left and Right also collapse and expand them.
    RowKeyboardNavigator *keyboardNavigator() const { return m_keys; }

private:
    TreeView(NodePtr tree, std::optional<AnimatedListStateController::Rows> firstRows,
             TreeRowBuilders builders, bool shrinkWrap, OnTreeReady onTreeReady, QWidget *parent);
    void enableReordering(IndexedOptions options);
    std::optional<ReorderableItem> reorderItem(int row) const;
    bool treeKey(int row, QKeyEvent *event);

    SliverScrollToIndexController *m_scroll;
    TreeViewStateHelper *m_helper;
    TreeRowsSliver *m_sliver;
    TreeViewSiblingReorder *m_reorder = nullptr;
    ReorderableList *m_reorderable = nullptr;
    RowKeyboardNavigator *m_keys = nullptr;
    TreeViewSiblingReorder::UuidOf m_uuidOf;
    OnTreeReady m_onTreeReady;
};

/*
 * Joins a tree to a scrolling list. A state helper holds the tree and its flat list of rows, a
 * sliver shows those rows, and a scroll controller, a keyboard navigator and optional reordering
 * of siblings work on top. Row toggles and arrow keys reach the same expansion controller through
 * the helper, and a new tree enters through the helper too before the affected rows are refreshed.
 */
#include "core/presentation/animated_tree_view/tree_view.h"

#include "core/presentation/animated_tree_view/animated_list_state_controller.h"
#include "core/presentation/animated_tree_view/sliver_scroll_to_index_controller.h"
#include "core/presentation/animated_tree_view/tree_node.h"
#include "core/presentation/animated_tree_view/tree_rows_sliver.h"
#include "core/presentation/animated_tree_view/tree_view_expansion_behaviour_controller.h"
#include "core/presentation/animated_tree_view/tree_view_state_helper.h"
#include "core/presentation/widgets/lists/reorderable_list.h"
#include "core/presentation/widgets/lists/row_keyboard_navigator.h"

#include <QtGui/QKeyEvent>

TreeView::TreeView(NodePtr tree, std::optional<AnimatedListStateController::Rows> firstRows,
                   TreeRowBuilders builders, bool shrinkWrap, OnTreeReady onTreeReady, QWidget *parent)
    : SliverScrollView(parent)
    , m_scroll(new SliverScrollToIndexController(this, nullptr, this))
    , m_helper(firstRows ? new TreeViewStateHelper(std::move(tree), std::move(*firstRows), m_scroll, this)
                         : new TreeViewStateHelper(std::move(tree), m_scroll, this))
    , m_onTreeReady(std::move(onTreeReady))
{
    // The toggle is handed on to the row widgets, so it holds a guarded pointer: a toggle that
    // arrives after the helper is gone does nothing.
    QPointer<TreeViewStateHelper> helper(m_helper);
    auto toggle = [helper](const NodePtr &node) {
        if (helper)
            helper->expansionBehaviourController()->toggleExpansion(node);
    };
    m_sliver = new TreeRowsSliver(m_helper->animatedListStateController(),
                                  std::make_shared<const TreeRowBuilders>(std::move(builders)),
                                  std::move(toggle), this);
    // The scroll controller starts without a sliver because the helper takes the controller, while
    // the sliver needs the helper's list. This closes the circle.
    m_scroll->setSliver(m_sliver);
    m_sliver->attach(this);
    setShrinkWrap(shrinkWrap);

    RowKeyboardNavigator::Handlers keys;
    keys.extraKey = [this](int row, QKeyEvent *event) { return treeKey(row, event); };
    m_keys = new RowKeyboardNavigator(this, m_sliver, std::move(keys));

    if (m_onTreeReady) {
        // The slot must disconnect itself, but its connection exists only after the lambda has
        // been made. The shared holder lets the lambda read it later.
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection = connect(this, &SliverScrollView::laidOut, this, [this, connection] {
            // Layouts of a hidden view do not count; the connection stays until one happens while
            // the view is visible.
            if (!isVisible())
                return;
            // Disconnecting before the call is queued makes the callback run at most once.
            disconnect(*connection);
            // Queued so that the callback runs after the layout signal has returned and can change
            // rows or scroll without re-entering it. The call is dropped if the view is destroyed
            // first.
            QMetaObject::invokeMethod(
                this, [this] { m_onTreeReady(controller()); }, Qt::QueuedConnection);
        });
    }
}

bool TreeView::treeKey(int row, QKeyEvent *event)
{
    // The keypad flag is masked out because Qt also sets it for ordinary arrow keys on macOS. Any
    // other modifier leaves the key unhandled.
    if ((event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier ||
        (event->key() != Qt::Key_Left && event->key() != Qt::Key_Right))
        return false;
    AnimatedListStateController *list = rows();
    const NodePtr node = list->nodeAt(row);
    // An arrow key on a row without a node still counts as handled, though nothing happens.
    if (!node)
        return true;
    const bool expanded = isExpandedNode(node);
    // In the flat list the first child of an open branch is the next row, with a deeper level. For
    // levels 0, 1, 2, 1 with row 1 open, Right goes from row 1 to row 2. Without a deeper next row
    // the current row stays.
    if (event->key() == Qt::Key_Right) {
        // Expands a closed branch; on an open one goes to its first child.
        if (node->length() > 0 && !expanded)
            m_helper->expansionBehaviourController()->toggleExpansion(node);
        else if (expanded && row + 1 < list->list().size() && list->levelAt(row + 1) > list->levelAt(row))
            m_keys->setCurrentRow(row + 1);
        return true;
    }
    // Collapses an open branch; elsewhere goes to the parent's row.
    if (expanded && node->length() > 0) {
        m_helper->expansionBehaviourController()->toggleExpansion(node);
        return true;
    }
    const int level = list->levelAt(row);
    // Children follow their parent in the list, so the nearest row above with a smaller level is
    // the parent. For levels 0, 1, 2, 2, 1, Left on a closed row 4 passes rows 3, 2 and 1 and
    // stops at row 0. If no row above is shallower, the current row stays.
    for (int above = row - 1; above >= 0; --above) {
        if (list->levelAt(above) < level) {
            m_keys->setCurrentRow(above);
            break;
        }
    }
    return true;
}

TreeView *TreeView::simple(NodePtr tree, TreeRowBuilders builders, OnTreeReady onTreeReady, QWidget *parent)
{
    return new TreeView(std::move(tree), std::nullopt, std::move(builders), false, std::move(onTreeReady),
                        parent);
}

// Starts from rows the caller already has: the constructor passes them to the helper along with
// the tree. This variant has no ready callback.
TreeView *TreeView::simple(NodePtr tree, AnimatedListStateController::Rows firstRows,
                           TreeRowBuilders builders, QWidget *parent)
{
    return new TreeView(std::move(tree), std::move(firstRows), std::move(builders), false, {}, parent);
}

TreeView *TreeView::indexed(NodePtr tree, TreeRowBuilders builders, IndexedOptions options, QWidget *parent)
{
    auto *view = new TreeView(std::move(tree), std::nullopt, std::move(builders), true,
                              std::move(options.onTreeReady), parent);
    // Only the ready callback has been moved out of the options by now, so the remaining ones can
    // still be passed on. Without a reorder callback no dragging is set up.
    if (options.onChildrenReordered)
        view->enableReordering(std::move(options));
    return view;
}

TreeView::~TreeView()
{
    // The reordering and the keys watch this view; they go while the view is still whole.
    delete m_reorderable;
    delete m_keys;
    m_keys = nullptr;
}

void TreeView::enableReordering(IndexedOptions options)
{
    // Without a function for ids, the node's key serves as its id. The member is copied, not
    // moved, into the sibling reorder below, because building the drag items needs it too and both
    // must agree on the ids.
    m_uuidOf = options.uuidOf ? std::move(options.uuidOf) : [](const NodePtr &node) { return node->key(); };
    m_reorder = new TreeViewSiblingReorder(m_helper, m_uuidOf, std::move(options.onChildrenReordered), this);
    ReorderableList::Callbacks callbacks;
    callbacks.move = [this](const QString &dragged, const QString &other) {
        return m_reorder->onMove(dragged, other);
    };
    callbacks.dragFinished = [this](const QString &dragged) { m_reorder->onDragFinished(dragged); };
    m_reorderable = new ReorderableList(
        this, m_sliver, dragDelayMs, [this](int row) { return reorderItem(row); }, std::move(callbacks),
        this);
}

std::optional<ReorderableItem> TreeView::reorderItem(int row) const
{
    // Fixed rows never move and never give up their place.
    const NodePtr node = rows()->nodeAt(row);
    // An empty result means that the row takes no part in reordering.
    if (!node)
        return std::nullopt;
    const QString uuid = m_uuidOf(node);
    if (!TreeViewSiblingReorder::canStartDrag(uuid))
        return std::nullopt;
    ReorderableItem item;
    item.key = uuid;
    QPointer<TreeViewSiblingReorder> reorder(m_reorder);
    // The node is captured rather than the row number, which may change during a drag; the capture
    // also keeps the node alive until the item is dropped. The guarded pointer covers a drag that
    // outlasts the reorder object.
    item.dragStarted = [reorder, node] {
        if (reorder)
            reorder->dragStarted(node);
    };
    item.dragEnded = [reorder, node] {
        if (reorder)
            reorder->dragEnded(node);
    };
    return item;
}

// The helper switches to the new tree first and returns the nodes whose rows need a refresh, so
// the refresh works on the updated list.
void TreeView::setTree(const NodePtr &tree)
{
    // Rows of nodes that stay and took new data show it; the others keep their widgets.
    rows()->refreshRowsOf(m_helper->didUpdateTree(tree));
}

NodePtr TreeView::tree() const
{
    return m_helper->tree();
}

// Each call makes a new controller around the same helper, so all of them act on the same state.
TreeViewController TreeView::controller() const
{
    return TreeViewController(m_helper);
}

AnimatedListStateController *TreeView::rows() const
{
    return m_helper->animatedListStateController();
}

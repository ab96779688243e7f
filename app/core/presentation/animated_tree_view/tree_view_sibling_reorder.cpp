/*
 * Carries out a drag in two stages. While the row is dragged, each accepted move changes only the
 * flat row list; when the drag finishes, the node's new place among its siblings is counted from
 * the rows, applied to the live tree and reported. Two flags carry state between the hooks: one
 * remembers to expand the node again, the other that there is a move to commit.
 */
#include "core/presentation/animated_tree_view/tree_view_sibling_reorder.h"

#include "core/presentation/animated_tree_view/animated_list_state_controller.h"
#include "core/presentation/animated_tree_view/tree_node.h"
#include "core/presentation/animated_tree_view/tree_view_expansion_behaviour_controller.h"
#include "core/presentation/animated_tree_view/tree_view_state_helper.h"
#include "core/presentation/widgets/delayed_call.h"

TreeViewSiblingReorder::TreeViewSiblingReorder(TreeViewStateHelper *helper, UuidOf uuidOf,
                                               ChildrenReordered onChildrenReordered, QObject *parent)
    : QObject(parent)
    , m_helper(helper)
    , m_uuidOf(std::move(uuidOf))
    , m_onChildrenReordered(std::move(onChildrenReordered))
{ }

TreeViewSiblingReorder::~TreeViewSiblingReorder() = default;

bool TreeViewSiblingReorder::isFixedUuid(const QString &uuid)
{
    return uuid == QLatin1String("1_step_actions") || uuid == QLatin1String("no_context");
}

QString TreeViewSiblingReorder::parentKeyOf(const NodePtr &node)
{
    const NodePtr parent = node->parent();
    return parent ? parent->key() : QString();
}

// Scans the rows in order, so a node hidden below a collapsed one gives -1. Callers must have
// checked m_helper.
qsizetype TreeViewSiblingReorder::rowOfUuid(const QString &uuid) const
{
    const QList<NodePtr> &rows = m_helper->animatedListStateController()->list();
    for (qsizetype row = 0; row < rows.size(); ++row) {
        if (m_uuidOf(rows.at(row)) == uuid)
            return row;
    }
    return -1;
}

void TreeViewSiblingReorder::dragStarted(const NodePtr &node)
{
    if (!m_helper || !isExpandedNode(node))
        return;
    m_draggedNodeWasExpanded = true;
    // The task is not awaited, so the removal may still be running when this returns.
    m_helper->expansionBehaviourController()->collapseNode(node);
}

void TreeViewSiblingReorder::dragEnded(const NodePtr &node)
{
    if (!m_draggedNodeWasExpanded)
        return;
    m_draggedNodeWasExpanded = false;
    delayed_call::start(reexpandDelayMs, this, [this, node] {
        if (m_helper)
            m_helper->expansionBehaviourController()->expandNode(node);
    });
}

bool TreeViewSiblingReorder::onMove(const QString &draggedUuid, const QString &targetUuid)
{
    if (!m_helper)
        return false;
    AnimatedListStateController *rows = m_helper->animatedListStateController();
    const qsizetype from = rowOfUuid(draggedUuid);
    qsizetype to = rowOfUuid(targetUuid);
    if (from < 0 || to < 0)
        return false;
    const NodePtr dragged = rows->nodeAt(from);
    const NodePtr target = rows->nodeAt(to);
    // Only the target is tested for a fixed uuid; canStartDrag is the test for the dragged row.
    if (parentKeyOf(dragged) != parentKeyOf(target) || isFixedUuid(targetUuid))
        return false;
    m_moveTookPlace = true;
    // Moving down past an expanded sibling lands below everything it shows.
    if (isExpandedNode(target) && from < to)
        to += rows->visibleDescendants(target).size();
    // The former setting is restored rather than true, since animations may already be off, as in
    // the pause after an earlier drag.
    const bool animate = rows->animate();
    rows->setAnimate(false);
    rows->move(from, to);
    rows->setAnimate(animate);
    return true;
}

void TreeViewSiblingReorder::onDragFinished(const QString &draggedUuid)
{
    if (!m_moveTookPlace || !m_helper)
        return;
    m_moveTookPlace = false;
    AnimatedListStateController *rows = m_helper->animatedListStateController();
    rows->setAnimate(false);
    delayed_call::start(animationPauseMs, rows, [rows] { rows->setAnimate(true); });

    const qsizetype draggedRow = rowOfUuid(draggedUuid);
    if (draggedRow < 0)
        return;
    const NodePtr dragged = rows->nodeAt(draggedRow);
    const NodePtr parent = dragged->parent();
    auto *indexedParent = dynamic_cast<IIndexedNodeActions *>(parent.get());
    // Also covers a node without a parent, as the cast of a null pointer gives null.
    if (!indexedParent)
        return;
    const QString parentKey = parent->key();
    // Counts sibling rows up to the dragged one, skipping their descendants: for B, B's child C,
    // then the dragged A, the index goes 0, 0, 1.
    qsizetype childIndex = -1;
    for (qsizetype row = 0; row <= draggedRow; ++row) {
        if (parentKeyOf(rows->nodeAt(row)) == parentKey)
            ++childIndex;
    }
    // Removing first makes the index fit the remaining children: the last of three has index 2,
    // and two are left, so it is appended.
    parent->remove(dragged);
    indexedParent->insert(std::min(childIndex, parent->length()), dragged);

    QStringList uuids;
    for (const NodePtr &row : rows->list()) {
        if (parentKeyOf(row) == parentKey)
            uuids.append(m_uuidOf(row));
    }
    if (m_onChildrenReordered)
        m_onChildrenReordered(parent, uuids);
}

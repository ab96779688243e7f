/*
 * Translates pointer movements into probe points for the target tracker. A drag runs from
 * handleDragStart through updates to handleDragEnd, which clears the remembered box and offset for
 * the next one.
 */
#include "core/presentation/widgets/lists/list_drag_drop_manager.h"

ListDragDropManager::ListDragDropManager(const QWidget *context)
    : m_tracker(context)
{ }

void ListDragDropManager::handleDragStart(const QRect &rowBox)
{
    m_box = rowBox;
    resetDragTarget();
}

void ListDragDropManager::handleDragUpdate(QPoint globalPosition, const QVDragData &data)
{
    // Only the first update fixes the offset: a box at (100, 200) and a pointer at (150, 210) give
    // (50, 10). Without a box the offset counts as zero.
    if (!m_firstPosition && m_box) {
        m_firstPosition = globalPosition;
        m_grabOffset = globalPosition - m_box->topLeft();
    }
    moveProbeTo(DragTargetTracker::rowProbePoint(globalPosition, m_grabOffset.value_or(QPoint())), data);
}

void ListDragDropManager::moveProbeTo(QPoint probe, const QVDragData &data)
{
    m_tracker.update(probe, data);
}

void ListDragDropManager::handleDragEnd(const QVDragData &data)
{
    m_tracker.drop(data);
    m_grabOffset.reset();
    m_firstPosition.reset();
    m_box.reset();
}

void ListDragDropManager::resetDragTarget()
{
    m_tracker.cancel();
}

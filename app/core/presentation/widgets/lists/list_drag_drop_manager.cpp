#include "core/presentation/widgets/lists/list_drag_drop_manager.h"

void ListDragDropManager::handleDragStart(const QRect &rowBox)
{
    m_box = rowBox;
    resetDragTarget();
}

void ListDragDropManager::handleDragUpdate(QPoint globalPosition, const ListDragData &data)
{
    if (!m_firstPosition && m_box) {
        m_firstPosition = globalPosition;
        m_grabOffset = globalPosition - m_box->topLeft();
    }
    moveProbeTo(globalPosition - m_grabOffset.value_or(QPoint()) + probeOffset, data);
}

void ListDragDropManager::moveProbeTo(QPoint probe, const ListDragData &data)
{
    ListDropTargets *targets = ListDropTargets::current();
    QObject *found = targets ? targets->targetAt(probe) : nullptr;
    if (found == m_target)
        return;
    if (m_target && targets)
        targets->leave(m_target);
    m_target = found;
    if (found)
        targets->enter(found, data);
}

void ListDragDropManager::handleDragEnd(const ListDragData &data)
{
    ListDropTargets *targets = ListDropTargets::current();
    if (m_target && targets)
        targets->drop(m_target, data);
    resetDragTarget();
    m_grabOffset.reset();
    m_firstPosition.reset();
    m_box.reset();
}

void ListDragDropManager::resetDragTarget()
{
    if (m_target) {
        if (ListDropTargets *targets = ListDropTargets::current())
            targets->leave(m_target);
    }
    m_target = nullptr;
}

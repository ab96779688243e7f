/*
 * Turns a stream of probe points into enter, leave and drop calls on drag targets. An update acts
 * only when the target under the point differs from the current one, and leaves the old target
 * before entering the new. A drop or cancel clears the current target.
 */
#include "core/presentation/widgets/drag_target_tracker.h"

#include "core/presentation/widgets/qv_drag_target.h"
#include "core/presentation/widgets/qv_drag_target_locator.h"

DragTargetTracker::DragTargetTracker(const QWidget *context)
    : m_context(context)
{ }

QPoint DragTargetTracker::rowProbePoint(QPoint globalPointer, QPoint grabOffset)
{
    // Pointer (200, 100) with grab offset (30, 10) probes at (178, 94).
    return globalPointer - grabOffset + QPoint(8, 4);
}

void DragTargetTracker::update(QPoint globalProbe, const QVDragData &data)
{
    QVDragTarget *found = QVDragTargetLocator::findDragTargetAtPosition(globalProbe, m_context);
    if (found == m_current)
        return;
    if (m_current)
        m_current->didLeave();
    m_current = found;
    if (found)
        found->didEnter(data); // not awaited: the answer is stored when it comes
}

void DragTargetTracker::drop(const QVDragData &data)
{
    if (m_current) {
        m_current->didDrop(data);
        m_current->didLeave();
    }
    m_current = nullptr;
}

void DragTargetTracker::cancel()
{
    if (m_current)
        m_current->didLeave();
    m_current = nullptr;
}

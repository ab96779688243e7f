#pragma once

#include "core/presentation/widgets/drag_target_tracker.h"
#include "core/presentation/widgets/qv_drag_target.h"

#include <QtCore/QRect>

#include <optional>

class QWidget;

// The drop target under a dragged row, followed from the start of a drag to its end. The point
// probed is 8 pixels right of and 4 pixels below the row's top-left corner (not the pointer), so a
// row grabbed at its right edge reaches a target with its left part.
class ListDragDropManager
{
public:
    // `context`: a widget of the window the drag happens in.
    explicit ListDragDropManager(const QWidget *context);

    // A drag starts; `rowBox` is the dragged row in screen coordinates. Leaves any target left over.
    void handleDragStart(const QRect &rowBox);
    // The pointer moved to `globalPosition`.
    void handleDragUpdate(QPoint globalPosition, const QVDragData &data);
    // The drag ended (dropped or cancelled): drops on the current target, if any, and forgets it.
    void handleDragEnd(const QVDragData &data);
    // Leaves the current target, if any, and forgets it.
    void resetDragTarget();

    // Makes the target at `probe` (a point of the screen) the current one.
    void moveProbeTo(QPoint probe, const QVDragData &data);

    QVDragTarget *currentTarget() const { return m_tracker.currentTarget(); }

private:
    DragTargetTracker m_tracker;
    std::optional<QPoint> m_grabOffset;
    std::optional<QPoint> m_firstPosition;
    std::optional<QRect> m_box;
};

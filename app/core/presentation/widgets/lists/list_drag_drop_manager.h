#pragma once

#include "core/presentation/widgets/lists/list_drag_data.h"

#include <QtCore/QPointer>
#include <QtCore/QRect>

#include <optional>

// The drop target under a dragged row, followed from the start of a drag to its end. The point
// probed is 8 pixels right of and 4 pixels below the row's top-left corner (not the pointer), so a
// row grabbed at its right edge reaches a target with its left part.
class ListDragDropManager
{
public:
    static constexpr QPoint probeOffset { 8, 4 };

    // A drag starts; `rowBox` is the dragged row in screen coordinates. Leaves any target left over.
    void handleDragStart(const QRect &rowBox);
    // The pointer moved to `globalPosition`.
    void handleDragUpdate(QPoint globalPosition, const ListDragData &data);
    // The drag ended (dropped or cancelled): drops on the current target, if any, and forgets it.
    void handleDragEnd(const ListDragData &data);
    // Leaves the current target, if any, and forgets it.
    void resetDragTarget();

    // Makes the target at `probe` (a point of the screen) the current one: leaves the previous
    // one and enters the new one when they differ.
    void moveProbeTo(QPoint probe, const ListDragData &data);

    QObject *currentTarget() const { return m_target; }

private:
    QPointer<QObject> m_target;
    std::optional<QPoint> m_grabOffset;
    std::optional<QPoint> m_firstPosition;
    std::optional<QRect> m_box;
};

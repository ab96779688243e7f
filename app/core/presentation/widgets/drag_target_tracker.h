#pragma once

#include "core/presentation/widgets/qv_drag_data.h"

#include <QtCore/QPoint>
#include <QtCore/QPointer>

class QVDragTarget;
class QWidget;

// The part every in-app drag source shares: it keeps the target under the probe point and tells
// targets when the drag enters, leaves and drops. A source calls `update` on every drag move,
// then `drop` or `cancel` once.
class DragTargetTracker
{
public:
    explicit DragTargetTracker(const QWidget *context);

    // The probe point of list and grid rows: the dragged row's top-left corner moved by (8, 4),
    // given the pointer and the pointer's offset from that corner at the first move.
    static QPoint rowProbePoint(QPoint globalPointer, QPoint grabOffset);

    void update(QPoint globalProbe, const QVDragData &data);
    void drop(const QVDragData &data);
    void cancel();

    QVDragTarget *currentTarget() const { return m_current; }

private:
    const QWidget *m_context;
    QPointer<QVDragTarget> m_current;
};

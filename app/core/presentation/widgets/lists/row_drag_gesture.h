#pragma once

#include <QtCore/QObject>
#include <QtCore/QPersistentModelIndex>
#include <QtCore/QPoint>
#include <QtCore/QPointer>
#include <QtCore/QTimer>

#include <functional>
#include <memory>

class QMouseEvent;
class Sliver;
class SliverScrollView;

// Press, hold and drag on the rows of one sliver: a drag starts when a pointer pressed on a row
// stays down for the delay without moving farther than the platform's drag distance. From then on
// the gesture owns the pointer: the row's own widgets see the press end outside of them (so they
// do not take it for a tap) and no further event, and every move and the release go to the
// handlers. A second press while a drag runs is ignored.
class RowDragGesture : public QObject
{
    Q_OBJECT

public:
    struct Handlers
    {
        // May a press at `globalPosition` on `row` (on `receiver`, a widget of the row) start a drag?
        std::function<bool(int row, QWidget *receiver, QPoint globalPosition)> canStart;
        // The drag started from `row`, pressed at `pressPosition`; the pointer is at `globalPosition`.
        std::function<void(int row, QPoint pressPosition, QPoint globalPosition)> started;
        std::function<void(QPoint globalPosition, QPoint delta)> moved;
        // The pointer was released (or the drag was cancelled) at `globalPosition`.
        std::function<void(QPoint globalPosition)> ended;
    };

    RowDragGesture(SliverScrollView *view, Sliver *sliver, int delayMs, Handlers handlers,
                   QObject *parent = nullptr);
    ~RowDragGesture() override;

    bool isDragging() const { return m_dragging; }
    // The row pressed last (valid while a press waits or a drag runs).
    QPersistentModelIndex pressedRow() const { return m_pressedRow; }

private:
    bool handle(QWidget *receiver, QMouseEvent *event);
    void fire();
    void finish(QPoint globalPosition);

    QPointer<SliverScrollView> m_view;
    QPointer<QWidget> m_viewport; // holds the mouse while a drag runs
    QPointer<Sliver> m_sliver;
    Handlers m_handlers;
    QTimer m_delay;
    std::shared_ptr<void> m_delayToken; // counts the running delay for tests that wait on it
    QPersistentModelIndex m_pressedRow;
    QPointer<QWidget> m_receiver;
    QPoint m_pressPosition;
    QPoint m_lastPosition;
    bool m_pending = false;
    bool m_dragging = false;
    bool m_grabbed = false;
};

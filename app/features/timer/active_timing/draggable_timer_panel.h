#pragma once

#include <QtCore/QPointF>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <functional>

class ActiveTimingBloc;
class QVariantAnimation;
class TimerWidget;

// The floating timer panel's frame over the area it floats in (its parent): placed by its
// distance from the area's left and bottom edges (32/32 at first), dragged within limits, folded
// to a compact clock and unfolded with a 250 ms size animation, and tapped to open the timed
// object. Resizing the area pulls it back within the limits.
class DraggableTimerPanel : public QWidget
{
    Q_OBJECT

public:
    static constexpr int unfoldedWidth = 400;
    static constexpr int foldedWidth = 120;
    static constexpr int foldedHeight = 60;
    static constexpr int animationMs = 250;

    DraggableTimerPanel(ActiveTimingBloc *bloc, std::function<void()> onTap, QWidget *area);
    ~DraggableTimerPanel() override;

    // x from the area's left edge to the panel's, y from the area's bottom edge to the panel's.
    QPointF position() const { return m_position; }
    bool isCollapsed() const { return m_collapsed; }
    TimerWidget *face() const { return m_face; }
    // The size of the current form (the animation's target).
    QSize formSize() const;

    // Moves by a drag delta (screen direction: y down), within the limits.
    void dragBy(const QPointF &delta);
    void toggleMode();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void clampPosition(const QPointF &delta);
    void place();
    void onTitleChanged();

    QPointer<QWidget> m_area;
    QPointer<ActiveTimingBloc> m_bloc;
    std::function<void()> m_onTap;
    TimerWidget *m_face;
    QVariantAnimation *m_animation;
    QPointF m_position { 32.0, 32.0 };
    QSize m_size;
    bool m_collapsed = false;
    QString m_title;
    QPointF m_pressAt;
    bool m_pressed = false;
    bool m_dragging = false;
};

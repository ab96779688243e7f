/*
 * Keeps a position and a size for the panel and turns them into geometry in place(). Drags and
 * resizes of the area change the position through clampPosition(), while folding and title changes
 * animate the size. The position is measured from the bottom edge, so the lower left corner stays
 * still while the panel grows or shrinks. The face fills the panel and handles no mouse events
 * itself, so presses on its bare surface reach the handlers here.
 */
#include "features/timer/active_timing/draggable_timer_panel.h"

#include "features/shared/timer/active_timing_bloc.h"
#include "features/timer/active_timing/timer_widget.h"

#include <QtCore/QEasingCurve>
#include <QtCore/QVariantAnimation>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>

namespace {

int unfoldedHeight(const QString &title)
{
    // One title line gives 105 pixels, three give 153.
    return 105 + 24 * (TimerWidget::titleLines(title) - 1);
}

} // namespace

DraggableTimerPanel::DraggableTimerPanel(ActiveTimingBloc *bloc, std::function<void()> onTap, QWidget *area)
    : QWidget(area)
    , m_area(area)
    , m_bloc(bloc)
    , m_onTap(std::move(onTap))
    , m_face(new TimerWidget(
          bloc, [this] { toggleMode(); }, this))
    , m_animation(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("DraggableTimerPanel"));
    setCursor(Qt::PointingHandCursor);
    if (m_bloc) {
        // Must be read before formSize(), because the unfolded height depends on the title.
        m_title = m_bloc->state().title;
        m_bloc->listen(this, [this](const ActiveTimingState &) { onTitleChanged(); });
    }
    // The first form is shown at once, without animation.
    m_size = formSize();
    m_animation->setDuration(animationMs);
    m_animation->setEasingCurve(QEasingCurve::InOutQuart);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_size = value.toSize();
        place();
    });
    if (m_area)
        m_area->installEventFilter(this);
    place();
}

DraggableTimerPanel::~DraggableTimerPanel()
{
    if (m_area)
        m_area->removeEventFilter(this);
}

QSize DraggableTimerPanel::formSize() const
{
    return m_collapsed ? QSize(foldedWidth, foldedHeight) : QSize(unfoldedWidth, unfoldedHeight(m_title));
}

void DraggableTimerPanel::onTitleChanged()
{
    // The listener runs for other state changes too; only a new title can alter the height.
    if (!m_bloc || m_bloc->state().title == m_title)
        return;
    m_title = m_bloc->state().title;
    m_animation->stop();
    m_animation->setStartValue(m_size);
    m_animation->setEndValue(formSize());
    m_animation->start();
}

void DraggableTimerPanel::toggleMode()
{
    m_collapsed = !m_collapsed;
    // A running animation ignores start(), so it is stopped first. Starting from the current size
    // lets a fold reversed halfway turn back without a jump.
    m_animation->stop();
    m_animation->setStartValue(m_size);
    m_animation->setEndValue(formSize());
    m_animation->start();
}

void DraggableTimerPanel::dragBy(const QPointF &delta)
{
    clampPosition(delta);
    place();
}

void DraggableTimerPanel::clampPosition(const QPointF &delta)
{
    if (!m_area)
        return;
    const qreal w = m_collapsed ? foldedWidth : unfoldedWidth;
    const qreal horizontalLimit = m_area->width() - 100;
    // A tenth of the panel stays inside on the left. In an area 1000 wide, an unfolded panel may
    // have x from -360 to 860. The qMax keeps the upper bound from dropping below the lower one in
    // a narrow area, as qBound requires.
    const qreal x = qBound(-0.9 * w, m_position.x() + delta.x(), qMax(-0.9 * w, horizontalLimit - 0.1 * w));
    // A window lower than 180 pixels leaves the panel at the bottom.
    const qreal y = qBound(0.0, m_position.y() - delta.y(), qMax(0.0, m_area->height() - 180.0));
    m_position = QPointF(x, y);
}

void DraggableTimerPanel::place()
{
    if (!m_area)
        return;
    const int left = qRound(m_position.x());
    // In an area 800 high, a panel 105 high at the initial 32 gets its top at 663.
    const int top = m_area->height() - qRound(m_position.y()) - m_size.height();
    setGeometry(left, top, m_size.width(), m_size.height());
    m_face->setGeometry(0, 0, m_size.width(), m_size.height());
}

bool DraggableTimerPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_area && event->type() == QEvent::Resize) {
        // A zero delta only applies the limits again. The position is overwritten, so a panel
        // pushed inwards by a smaller window doesn't return when the window grows.
        clampPosition(QPointF());
        place();
    }
    return QWidget::eventFilter(watched, event);
}

void DraggableTimerPanel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_pressed = true;
    m_dragging = false;
    m_pressAt = event->globalPosition();
}

void DraggableTimerPanel::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed)
        return;
    // Global coordinates are needed because the panel moves under the cursor, which shifts its
    // local ones.
    const QPointF delta = event->globalPosition() - m_pressAt;
    // Small movements still count as a tap. Until the threshold is passed m_pressAt stays put, so
    // the first drag step covers the whole distance from the press.
    if (!m_dragging && delta.manhattanLength() < QApplication::startDragDistance())
        return;
    m_dragging = true;
    m_pressAt = event->globalPosition();
    dragBy(delta);
}

void DraggableTimerPanel::mouseReleaseEvent(QMouseEvent *event)
{
    // Worked out before the flags are cleared, and they are cleared before the callback runs, so
    // it finds no press in progress.
    const bool tap = m_pressed && !m_dragging && event->button() == Qt::LeftButton;
    m_pressed = m_dragging = false;
    if (tap && m_onTap)
        m_onTap();
}

/*
 * Lays a widget over its parent and paints everything outside a rounded rectangle, then the
 * border. An event filter on the parent keeps this layer at the parent's size and above its other
 * children.
 */
#include "core/presentation/desktop/rounded_frame.h"

#include "core/presentation/desktop/desktop_style.h"

#include <QtCore/QEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

// The parent must not be null, as it is used right away.
RoundedFrame::RoundedFrame(QWidget *parent, qreal radius, int rightMargin)
    : QWidget(parent)
    , m_radius(radius)
    , m_rightMargin(rightMargin)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    parent->installEventFilter(this);
    setGeometry(parent->rect());
    raise();
}

void RoundedFrame::setBorder(int width, const QColor &color)
{
    m_borderWidth = width;
    m_borderColor = color;
    update();
}

QRectF RoundedFrame::frameRect() const
{
    // With a width of 300 and a right margin of 10, the frame is 290 wide and the strip beside it
    // is painted as background.
    return QRectF(rect()).adjusted(0, 0, -m_rightMargin, 0);
}

bool RoundedFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent()) {
        if (event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        // A child added later would otherwise be stacked above this layer and cover the corners.
        if (event->type() == QEvent::ChildAdded || event->type() == QEvent::Resize)
            raise();
    }
    return QWidget::eventFilter(watched, event);
}

void RoundedFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath inside;
    inside.addRoundedRect(frameRect(), m_radius, m_radius);
    QPainterPath outside;
    outside.addRect(QRectF(rect()));
    painter.fillPath(outside.subtracted(inside), DesktopStyle::background(this));
    if (m_borderWidth > 0 && m_borderColor.alpha() > 0) {
        // A pen is centred on its path, so the path moves in by half the width: a border of 6 with
        // radius 20 is drawn 3 further in with radius 17, keeping its outer edge on the frame.
        const qreal half = m_borderWidth / 2.0;
        QPainterPath border;
        border.addRoundedRect(frameRect().adjusted(half, half, -half, -half), m_radius - half,
                              m_radius - half);
        painter.setPen(QPen(m_borderColor, m_borderWidth));
        painter.drawPath(border);
    }
}

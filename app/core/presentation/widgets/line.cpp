/*
 * Paints a filled horizontal bar in a widget that stretches sideways and keeps one height.
 */
#include "core/presentation/widgets/line.h"

#include <QtGui/QPainter>

#include <cmath>

Line::Line(qreal thickness, int verticalMargin, QColor color, QWidget *parent)
    : QWidget(parent)
    , m_thickness(thickness)
    , m_margin(verticalMargin)
    , m_color(color)
{
    // Rounded up so a fractional thickness fits: 1.5 with margin 4 gives 2 + 8 = 10.
    setFixedHeight(static_cast<int>(std::ceil(thickness)) + 2 * verticalMargin);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void Line::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(QRectF(0, m_margin, width(), m_thickness), m_color);
}

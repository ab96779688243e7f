/*
 * Draws a straight line that has a fixed extent across and stretches along its orientation. The
 * constructor settles the layout, and painting fills the exact thickness.
 */
#include "core/presentation/widgets/divider_line.h"

#include "core/presentation/widgets/ui_style.h"

#include <QtGui/QPainter>

#include <cmath>

DividerLine::DividerLine(qreal thickness, DividerOrientation orientation, std::optional<QColor> color,
                         int maxWidth, QWidget *parent)
    : QWidget(parent)
    , m_thickness(thickness)
    , m_orientation(orientation)
    , m_color(color)
{
    // Widgets have whole pixel sizes, so the extent is rounded up and is at least 1: a thickness
    // of 1.5 reserves 2 pixels while paintEvent fills 1.5.
    const int extent = std::max(1, static_cast<int>(std::ceil(thickness)));
    if (orientation == DividerOrientation::horizontal) {
        setFixedHeight(extent);
        // Only horizontal lines heed maxWidth.
        setMaximumWidth(maxWidth);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    } else {
        setFixedWidth(extent);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    }
}

QColor DividerLine::color() const
{
    // Resolved at each call, so a line without its own colour takes the theme current when it is
    // painted.
    return m_color.value_or(ui::themed(this, 0xFF1E2022, 0xFFD8D8D8));
}

void DividerLine::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_orientation == DividerOrientation::horizontal)
        painter.fillRect(QRectF(0, 0, width(), m_thickness), color());
    else
        painter.fillRect(QRectF(0, 0, m_thickness, height()), color());
}

HDivider::HDivider(QWidget *parent)
    : DividerLine(1, DividerOrientation::horizontal, std::nullopt, QWIDGETSIZE_MAX, parent)
{ }

VDivider::VDivider(QWidget *parent)
    : DividerLine(1, DividerOrientation::vertical, std::nullopt, QWIDGETSIZE_MAX, parent)
{ }

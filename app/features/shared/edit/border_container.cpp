/*
 * Paints a rounded box behind one child widget. The layout margins keep the child inside the
 * border, and paintEvent asks for the colours on each repaint, so unset ones follow the current
 * theme.
 */
#include "features/shared/edit/border_container.h"

#include "core/presentation/widgets/ui_style.h"
#include "features/shared/edit/edit_style.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QBoxLayout>

BorderContainer::BorderContainer(QWidget *child, QWidget *parent)
    : BorderContainer(child, Options {}, parent)
{ }

BorderContainer::BorderContainer(QWidget *child, const Options &options, QWidget *parent)
    : QWidget(parent)
    , m_child(child)
    , m_options(options)
{
    auto *layout = new QVBoxLayout(this);
    // Without this margin the child would cover the border.
    const int inset = options.borderWidth;
    layout->setContentsMargins(inset, inset, inset, inset);
    layout->setSpacing(0);
    if (child)
        layout->addWidget(child);
}

QColor BorderContainer::background() const
{
    return m_options.background.value_or(editstyle::boxColor(ui::isDarkMode(this)));
}

QColor BorderContainer::borderColor() const
{
    return m_options.borderColor.value_or(editstyle::boxColor(ui::isDarkMode(this)));
}

void BorderContainer::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A pen is centred on its path, so the path moves in by half the width. With width 2 and
    // radius 16 it lies 1 inside with radius 15, and the outer edge keeps radius 16.
    const qreal half = m_options.borderWidth / 2.0;
    const QRectF box = QRectF(rect()).adjusted(half, half, -half, -half);
    const qreal radius = std::max<qreal>(0, m_options.cornerRadius - half);
    painter.setBrush(background());
    // A QPen of width 0 still draws a one-pixel line, so no border needs NoPen.
    if (m_options.borderWidth > 0)
        painter.setPen(QPen(borderColor(), m_options.borderWidth));
    else
        painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(box, radius, radius);
}

/*
 * Paints a drawn icon from the DesktopIcons pixmap cache, or else a glyph of the icon font, into a
 * square in the middle of a fixed-size widget.
 */
#include "core/presentation/desktop/desktop_icon_view.h"

#include "core/presentation/icons/icon_helper.h"

#include <QtGui/QPainter>

DesktopIconView::DesktopIconView(const DesktopIcon &icon, int iconSize, QSize boxSize, QWidget *parent)
    : QWidget(parent)
    , m_icon(icon)
    , m_iconSize(iconSize)
    , m_boxSize(boxSize)
{
    setFixedSize(boxSize);
    // Clicks pass through to the widget underneath, so the icon doesn't block a button it lies on.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void DesktopIconView::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void DesktopIconView::setIcon(const DesktopIcon &icon)
{
    m_icon = icon;
    update();
}

void DesktopIconView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A 24 pixel icon in a 40 pixel box gets 8 pixels on each side.
    const QRect box((width() - m_iconSize) / 2, (height() - m_iconSize) / 2, m_iconSize, m_iconSize);
    if (m_icon.drawn) {
        painter.drawPixmap(box,
                           DesktopIcons::pixmap(*m_icon.drawn, m_color, m_iconSize, devicePixelRatioF()));
        return;
    }
    painter.setFont(IconHelper::iconFont(m_iconSize));
    painter.setPen(m_color);
    painter.drawText(box, Qt::AlignCenter, QString(m_icon.glyph));
}

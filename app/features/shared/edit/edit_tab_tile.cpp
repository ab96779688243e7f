/*
 * Paints a tab's tile by hand from its title, icon and selected flag. The tile has a fixed height
 * and stretches in width. It handles no clicks itself: its owner has to call `setSelected`, which
 * only changes the look and schedules a repaint.
 */
#include "features/shared/edit/edit_tab_tile.h"

#include "core/presentation/icons/icon_helper.h"
#include "core/presentation/widgets/ui_style.h"
#include "features/shared/edit/edit_style.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>

namespace {
constexpr int iconSize = 20;
constexpr int padding = 16;
constexpr int gap = 12;
} // namespace

EditTabTile::EditTabTile(const QString &title, QChar glyph, const QIcon &icon, QWidget *parent)
    : QWidget(parent)
    , m_title(title)
    , m_glyph(glyph)
    , m_icon(icon)
{
    setFixedHeight(tileHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void EditTabTile::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    update();
}

QSize EditTabTile::sizeHint() const
{
    return QSize(176, tileHeight);
}

void EditTabTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor foreground =
        m_selected ? editstyle::panelColor(ui::isDarkMode(this)) : editstyle::inactiveColor();
    if (m_selected) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(ui::appColors(this).accentColor);
        // Half the height as radius turns the ends into half circles, 22 at the height of 44.
        painter.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    }
    // Centred vertically: (44 - 20) / 2 leaves 12 above and below the icon.
    const QRectF iconBox(padding, (height() - iconSize) / 2.0, iconSize, iconSize);
    if (!m_glyph.isNull()) {
        painter.setFont(IconHelper::iconFont(iconSize));
        painter.setPen(foreground);
        painter.drawText(iconBox, Qt::AlignCenter, QString(m_glyph));
    } else {
        ui::paintIcon(painter, m_icon, iconBox, foreground);
    }
    // Measuring and drawing must use this same font, since the heavier selected weight can make a
    // title need cutting earlier.
    const QFont font = ui::font(14, m_selected ? 700 : 500);
    painter.setFont(font);
    painter.setPen(foreground);
    // The text starts at 16 + 20 + 12 = 48 and keeps 16 free on the right, so a tile 176 wide
    // leaves 112 for the title.
    const QRect textBox(padding + iconSize + gap, 0, width() - padding * 2 - iconSize - gap, height());
    painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     QFontMetrics(font).elidedText(m_title, Qt::ElideRight, textBox.width()));
}

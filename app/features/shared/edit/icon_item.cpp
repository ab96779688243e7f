/*
 * Builds a fixed-size square whose whole surface is a tap area around a painted tile. The tile
 * keeps no state but its glyph and looks up its colours during each paint, so a repaint is enough
 * to show another theme.
 */
#include "features/shared/edit/icon_item.h"

#include "core/presentation/icons/icon_helper.h"
#include "core/presentation/widgets/tap_area.h"
#include "core/presentation/widgets/ui_style.h"
#include "features/shared/edit/edit_style.h"

#include <QtGui/QPainter>
#include <QtWidgets/QBoxLayout>

namespace {
class IconTile : public QWidget
{
public:
    explicit IconTile(QChar glyph)
        : m_glyph(glyph)
    { }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(editstyle::boxColor(ui::isDarkMode(this)));
        painter.drawRoundedRect(QRectF(rect()), 10, 10);
        // The glyph scales with the tile: at the default side of 48 its font is asked for at size
        // 24.
        painter.setFont(IconHelper::iconFont(height() / 2));
        painter.setPen(ui::appColors(this).accentColor);
        painter.drawText(rect(), Qt::AlignCenter, QString(m_glyph));
    }

private:
    QChar m_glyph;
};
} // namespace

IconItem::IconItem(QChar glyph, std::function<void()> onTap, int side, QWidget *parent)
    : QWidget(parent)
    , m_glyph(glyph)
    , m_area(new TapArea(new IconTile(glyph)))
{
    m_area->setHitTestBehavior(HitTestBehavior::opaque);
    // An empty callback is not handed on, so such a tile sets no tap handler on the area.
    if (onTap)
        m_area->setOnTap(std::move(onTap));
    setFixedSize(side, side);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_area);
}

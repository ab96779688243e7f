/*
 * Draws a rounded panel and keeps its border in step with the theme. The constructor registers
 * applyTheme() with ThemeHolder, and applyTheme() recolours the RoundedFrame and asks for a
 * repaint, in which paintEvent() lays down the fill. Both use the same radius and right gap, so
 * the border and the fill line up.
 */
#include "features/lists/common/rounded_list_panel.h"

#include "core/presentation/desktop/rounded_frame.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/ui_style.h"

#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>

namespace {

constexpr QRgb lightFrame = 0xFFEEEEEE;

QColor frameColor(bool dark)
{
    return dark ? QColor(Qt::transparent) : QColor::fromRgba(lightFrame);
}

} // namespace

RoundedListPanel::RoundedListPanel(QWidget *parent)
    : QWidget(parent)
    , m_layout(new QHBoxLayout(this))
    , m_frame(new RoundedFrame(this, radius, rightGap))
{
    // The 2 pixels on each side keep the content off the border; on the right the gap outside the
    // frame is added, giving 10.
    m_layout->setContentsMargins(2, 2, 2 + rightGap, 2);
    m_layout->setSpacing(0);
    ThemeHolder::follow(this, [this] { applyTheme(); });
    m_frame->show();
}

void RoundedListPanel::applyTheme()
{
    m_frame->setBorder(2, frameColor(ui::isDarkMode(this)));
    update();
}

void RoundedListPanel::paintEvent(QPaintEvent *)
{
    if (ui::isDarkMode(this))
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(lightFrame));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0, 0, -rightGap, 0), radius, radius);
}

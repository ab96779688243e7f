/*
 * Draws a round-focus icon button whose glyph follows a stored shown/hidden flag. A click does not
 * flip the flag here: whoever handles the click reports the new state through setInspectorShown,
 * which repaints only on a change.
 */
#include "features/lists/common/inspector_toggle_button.h"

#include "core/presentation/icons/icon_helper.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/ui_style.h"

#include <QtGui/QPainter>

InspectorToggleButton::InspectorToggleButton(bool inspectorShown, QWidget *parent)
    : QAbstractButton(parent)
    , m_shown(inspectorShown)
{
    setFixedSize(buttonSize, buttonSize);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

void InspectorToggleButton::setInspectorShown(bool shown)
{
    if (m_shown == shown)
        return;
    m_shown = shown;
    update();
}

void InspectorToggleButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The translucent focus disc is painted first so that the glyph lies on top of it.
    if (hasFocus()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(128, 128, 128, 60));
        painter.drawEllipse(rect());
    }
    // The header band is dark in the light theme and light in the dark one.
    painter.setPen(ui::isDarkMode(this) ? QColor::fromRgba(0xFF010101) : QColor(Qt::white));
    // 26 - 6 gives a font size of 20, which leaves room around the glyph.
    painter.setFont(IconHelper::iconFont(buttonSize - 6));
    painter.drawText(rect(), Qt::AlignCenter, QString(glyph()));
}

/*
 * Sets up a tool button that draws one character in the icon font and runs the given action on
 * click; an empty action is allowed and does nothing.
 */
#include "features/shared/timer/glyph_button.h"

#include "core/presentation/icons/icon_helper.h"

GlyphButton::GlyphButton(char16_t glyph, int pixelSize, const QString &toolTip, std::function<void()> action,
                         QWidget *parent)
    : QToolButton(parent)
{
    setText(QString(QChar(glyph)));
    setFont(IconHelper::iconFont(pixelSize));
    setToolTip(toolTip);
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QToolButton::clicked, this, [action = std::move(action)] {
        if (action)
            action();
    });
}

void GlyphButton::setGlyphColor(const QColor &color)
{
    // HexArgb keeps the alpha channel, so a translucent glyph stays translucent; opaque red
    // becomes #ffff0000.
    setStyleSheet(QStringLiteral("QToolButton { color: %1; border: none; background: transparent; }")
                      .arg(color.name(QColor::HexArgb)));
}

#pragma once

#include <QtWidgets/QToolButton>

#include <functional>

// A flat button showing one glyph of the application's icon font; it takes focus by Tab.
class GlyphButton : public QToolButton
{
    Q_OBJECT

public:
    GlyphButton(char16_t glyph, int pixelSize, const QString &toolTip, std::function<void()> action,
                QWidget *parent = nullptr);

    void setGlyphColor(const QColor &color);
};

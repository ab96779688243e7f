#pragma once

#include <QtWidgets/QWidget>

#include <functional>

class TapArea;

// A tile of an icon grid: the glyph in the accent colour on a filled square; a tap runs the
// callback.
class IconItem : public QWidget
{
    Q_OBJECT

public:
    static constexpr int defaultSide = 48;

    IconItem(QChar glyph, std::function<void()> onTap, int side = defaultSide, QWidget *parent = nullptr);

    QChar glyph() const { return m_glyph; }
    TapArea *tapArea() const { return m_area; }

private:
    QChar m_glyph;
    TapArea *m_area;
};

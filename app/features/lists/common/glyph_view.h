#pragma once

#include <QtGui/QColor>
#include <QtWidgets/QWidget>

// One glyph of the application's icon font in one colour, centred in a square box.
class GlyphView : public QWidget
{
    Q_OBJECT

public:
    GlyphView(QChar glyph, int pixelSize, QColor color, QWidget *parent = nullptr);

    void setGlyph(QChar glyph);
    void setColor(const QColor &color);
    QChar glyph() const { return m_glyph; }
    const QColor &color() const { return m_color; }

    QSize sizeHint() const override;

    // A glyph in the primary colour of the theme in effect for it, following that theme.
    static GlyphView *inPrimaryColor(QChar glyph, int pixelSize);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QChar m_glyph;
    int m_pixelSize;
    QColor m_color;
};

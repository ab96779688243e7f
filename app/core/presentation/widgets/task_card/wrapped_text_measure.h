#pragma once

#include <QtCore/QString>
#include <QtGui/QFont>

// The height of a word-wrapped text for layouts that ask about the same few widths again and again
// while they settle. Shaping the text is what costs: a text that fits on one line at the asked width
// is shaped once for all widths, a wrapping one once per new width.
class WrappedTextMeasure
{
public:
    // The height of `text` in `font` wrapped (Qt::TextWordWrap) to `width`.
    int height(const QFont &font, const QString &text, int width);
    // The width of the text's widest line without wrapping.
    int naturalWidth(const QFont &font, const QString &text);

private:
    void prepare(const QFont &font, const QString &text);

    QFont m_font;
    QString m_text;
    bool m_ready = false;
    int m_naturalWidth = 0;
    int m_naturalHeight = 0;
    int m_width = -1;
    int m_height = 0;
};

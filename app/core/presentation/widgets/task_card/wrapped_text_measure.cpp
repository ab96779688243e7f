/*
 * Measures word-wrapped text and keeps the latest results for one font and text. Both public
 * methods go through prepare(), which measures the unwrapped size. height() then adds one wrapped
 * height on top, for the last width asked, so alternating between two narrow widths measures each
 * time.
 */
#include "core/presentation/widgets/task_card/wrapped_text_measure.h"

#include <QtGui/QFontMetrics>

namespace {

constexpr int kFlags = Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop;
constexpr int kUnbounded = 1 << 20;

} // namespace

void WrappedTextMeasure::prepare(const QFont &font, const QString &text)
{
    if (m_ready && m_text == text && m_font == font)
        return;
    m_font = font;
    m_text = text;
    const QRect natural = QFontMetrics(font).boundingRect(QRect(0, 0, kUnbounded, kUnbounded), kFlags, text);
    m_naturalWidth = natural.width();
    m_naturalHeight = natural.height();
    // No layout asks for width -1, so the next height() that has to wrap measures the new text
    // instead of returning the old height.
    m_width = -1;
    m_ready = true;
}

int WrappedTextMeasure::naturalWidth(const QFont &font, const QString &text)
{
    prepare(font, text);
    return m_naturalWidth;
}

int WrappedTextMeasure::height(const QFont &font, const QString &text, int width)
{
    prepare(font, text);
    // Every line fits: wrapping breaks nothing more than the text's own line breaks.
    if (width >= m_naturalWidth)
        return m_naturalHeight;
    if (width != m_width) {
        m_width = width;
        m_height = QFontMetrics(font).boundingRect(QRect(0, 0, width, kUnbounded), kFlags, text).height();
    }
    return m_height;
}

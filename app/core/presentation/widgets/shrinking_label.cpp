/*
 * Draws a single line of text at a size worked out afresh on each paint from the widget's current
 * box. The size hints use the full style size instead, so layout does not depend on the shrunken
 * result. Setters that affect the hints also call `updateGeometry`; the alignment only needs a
 * repaint.
 */
#include "core/presentation/widgets/shrinking_label.h"

#include "core/presentation/accessibility/accessible_description.h"
#include "core/presentation/widgets/ui_style.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>

ShrinkingLabel::ShrinkingLabel(const QString &text, const TextStyle &style, qreal minimumSize,
                               QWidget *parent)
    : QWidget(parent)
    , m_text(text)
    , m_style(style)
    , m_minimumSize(minimumSize)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The name is read from `m_text` on request, so it follows `setText`.
    AccessibleDescription::describe(this,
                                    { .role = QAccessible::StaticText, .name = [this] { return m_text; } });
}

void ShrinkingLabel::setText(const QString &text)
{
    m_text = text;
    updateGeometry();
    update();
}

void ShrinkingLabel::setTextStyle(const TextStyle &style)
{
    m_style = style;
    updateGeometry();
    update();
}

void ShrinkingLabel::setPadding(int padding)
{
    m_padding = padding;
    updateGeometry();
    update();
}

void ShrinkingLabel::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

qreal ShrinkingLabel::fittedSize() const
{
    const qreal available = width() - 2.0 * m_padding;
    const qreal availableHeight = height() - 2.0 * m_padding;
    qreal size = m_style.size;
    // Goes down in steps of 0.5 until width and height fit, with half a pixel of tolerance in
    // height. The clamp stops exactly at the minimum: from 12.3 with a minimum of 12 the next size
    // is 12, returned without a fit test. A style already at or below the minimum is returned
    // unchanged.
    while (size > m_minimumSize) {
        const QFontMetricsF metrics(ui::font(size, m_style.weight));
        if (metrics.horizontalAdvance(m_text) <= available && metrics.height() <= availableHeight + 0.5)
            break;
        size = std::max(m_minimumSize, size - 0.5);
    }
    return size;
}

QSize ShrinkingLabel::sizeHint() const
{
    const QFontMetricsF metrics(m_style.font());
    return QSize(static_cast<int>(std::ceil(metrics.horizontalAdvance(m_text))) + 2 * m_padding,
                 static_cast<int>(std::ceil(metrics.height())) + 2 * m_padding);
}

QSize ShrinkingLabel::minimumSizeHint() const
{
    // Zero width lets a layout squeeze the label, which then shrinks its font.
    return QSize(0, sizeHint().height());
}

void ShrinkingLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QFont font = ui::font(fittedSize(), m_style.weight);
    painter.setFont(font);
    painter.setPen(m_style.colorOr(palette().color(QPalette::WindowText)));
    const QRect box = rect().adjusted(m_padding, m_padding, -m_padding, -m_padding);
    // Has an effect only when the text is still too wide at the fitted size.
    const QString shown = QFontMetrics(font).elidedText(m_text, Qt::ElideRight, box.width());
    painter.drawText(box, static_cast<int>(m_alignment | Qt::TextSingleLine), shown);
}

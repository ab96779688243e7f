/*
 * Shows one line of text that is cut afresh at each paint to the width the widget has then, so no
 * shortened copy has to be kept up to date. The full text stays in `m_text` and is also the
 * accessible name, which therefore does not change when the drawn text is cut. Setters that can
 * change the measured size call `updateGeometry` as well as `update`, while the alignment needs
 * only a repaint.
 */
#include "features/shared/edit/elided_label.h"

#include "core/presentation/accessibility/accessible_description.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>

#include <cmath>

ElidedLabel::ElidedLabel(const QString &text, const TextStyle &style, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
    , m_style(style)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setAccessibleName(text);
    AccessibleDescription::describe(this, { .role = QAccessible::StaticText });
}

void ElidedLabel::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

void ElidedLabel::setTextStyle(const TextStyle &style)
{
    m_style = style;
    updateGeometry();
    update();
}

void ElidedLabel::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

QString ElidedLabel::shownText() const
{
    return QFontMetrics(m_style.font()).elidedText(m_text, Qt::ElideRight, width());
}

QSize ElidedLabel::sizeHint() const
{
    // Rounded up, so that a text that fits is never drawn cut.
    const QFontMetricsF metrics(m_style.font());
    // For example, an advance of 80.2 is rounded up to 81 and widened by 1 to 82.
    return QSize(static_cast<int>(std::ceil(metrics.horizontalAdvance(m_text))) + 1,
                 static_cast<int>(std::ceil(metrics.height())));
}

QSize ElidedLabel::minimumSizeHint() const
{
    // The zero width lets a layout make the label narrower than its text, which is when the
    // ellipsis appears.
    return QSize(0, sizeHint().height());
}

void ElidedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(m_style.font());
    painter.setPen(m_style.colorOr(palette().color(QPalette::WindowText)));
    painter.drawText(rect(), static_cast<int>(m_alignment | Qt::TextSingleLine), shownText());
}

/*
 * Paints a small pill with a recurrence glyph followed by one coloured ring per indicator. The
 * constructor filters the indicators into m_rings, and the width, the painting and ringColors()
 * all work from that list, so they agree on number and order. The size is fixed once at
 * construction, and m_rings must be filled before that. Painting reads the theme on each call, so
 * no colours are cached.
 */
#include "features/lists/common/repetition_indicators_row.h"

#include "core/presentation/icons/icon_helper.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/ui_style.h"
#include "features/lists/common/row_palette.h"

#include <QtGui/QPainter>

namespace {

constexpr char16_t repeatGlyph = 0xE810;
constexpr int indicatorGlyphSize = 12;
constexpr int glyphGap = 6;
constexpr int ring = 10;
constexpr int ringGap = 2;
constexpr int paddingX = 8;
constexpr int boxHeight = 20;

} // namespace

RepetitionIndicatorsRow::RepetitionIndicatorsRow(QList<IndicatorType> indicators, QWidget *parent)
    : QWidget(parent)
{
    for (IndicatorType type : indicators) {
        if (type != IndicatorType::other)
            m_rings.append(type);
    }
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // sizeHint() counts m_rings, so this has to follow the loop above; called earlier, it would
    // fix the width of a row without rings.
    setFixedSize(sizeHint());
}

QColor RepetitionIndicatorsRow::colorOf(IndicatorType type)
{
    switch (type) {
    case IndicatorType::completed:
        return QColor::fromRgba(0xFF42CA5A);
    case IndicatorType::skipped:
        return QColor::fromRgba(0xFFB9B9B9);
    case IndicatorType::overdue:
        return QColor::fromRgba(0xFFFB3066);
    case IndicatorType::actualRepetition:
        return QColor::fromRgba(0xFF2196F3);
    case IndicatorType::other:
        break;
    }
    return Qt::transparent;
}

QList<QColor> RepetitionIndicatorsRow::ringColors() const
{
    QList<QColor> colors;
    for (IndicatorType type : m_rings)
        colors.append(colorOf(type));
    return colors;
}

QSize RepetitionIndicatorsRow::sizeHint() const
{
    // Gaps lie between rings, so n rings have n - 1 of them; the max keeps an empty list at 0
    // instead of -2. Three rings take 3 * 10 + 2 * 2 = 34 pixels, which makes the widget 16 + 12 +
    // 6 + 34 = 68 wide.
    const int rings = int(m_rings.size()) * ring + std::max<int>(0, int(m_rings.size()) - 1) * ringGap;
    return QSize(paddingX * 2 + indicatorGlyphSize + glyphGap + rings, boxHeight);
}

void RepetitionIndicatorsRow::paintEvent(QPaintEvent *)
{
    const bool dark = ui::isDarkMode(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(RowPalette::chipBackground(dark));
    painter.drawRoundedRect(QRectF(rect()), boxHeight / 2.0, boxHeight / 2.0);

    painter.setFont(IconHelper::iconFont(indicatorGlyphSize));
    painter.setPen(RowPalette::chipText(dark));
    painter.drawText(QRect(paddingX, 0, indicatorGlyphSize, boxHeight), Qt::AlignCenter,
                     QString(QChar(repeatGlyph)));

    painter.setBrush(Qt::NoBrush);
    qreal x = paddingX + indicatorGlyphSize + glyphGap;
    const qreal top = (boxHeight - ring) / 2.0;
    for (IndicatorType type : m_rings) {
        // The outline lies inside the 10-pixel circle.
        painter.setPen(QPen(colorOf(type), 2));
        // A pen is centred on its path, so the 8-pixel ellipse with a 2-pixel pen reaches exactly
        // 10 pixels across.
        painter.drawEllipse(QRectF(x + 1, top + 1, ring - 2, ring - 2));
        x += ring + ringGap;
    }
}

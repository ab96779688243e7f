/*
 * Builds the tag palette with an alpha chosen by theme, and picks from it by tag number, starting
 * over after the last colour.
 */
#include "core/presentation/widgets/source_tag_colors.h"

QList<QColor> getSourceTagColors(bool isDark)
{
    static const QRgb rgb[] = { 0xFF4081, 0xE040FB, 0x7C4DFF, 0x448AFF, 0x1DE9B6,
                                0x00E676, 0xC6FF00, 0xFFAB40, 0xFFD600 };
    const int alpha = isDark ? 179 : 128;
    QList<QColor> colors;
    for (QRgb value : rgb) {
        QColor color = QColor::fromRgb(value);
        color.setAlpha(alpha);
        colors.append(color);
    }
    return colors;
}

QColor sourceTagColor(int number, bool isDark)
{
    const QList<QColor> colors = getSourceTagColors(isDark);
    const int count = static_cast<int>(colors.size());
    // The second modulo handles negative remainders: 10 gives 0, and 0 gives (-1 + 9) % 9 = 8.
    const int index = ((number - 1) % count + count) % count;
    return colors[index];
}

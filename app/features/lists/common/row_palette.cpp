#include "features/lists/common/row_palette.h"

namespace RowPalette {

QColor mutedGrey(bool dark)
{
    return QColor::fromRgba(dark ? darkGrey : grey);
}

QColor chipText(bool dark)
{
    return QColor::fromRgba(dark ? grey : lightTextGrey);
}

QColor chipBackground(bool dark)
{
    return QColor::fromRgba(dark ? 0xFF1E2022 : 0xFFF5F5F5);
}

QColor panelChipBackground(bool dark)
{
    // The dark panel has the row chips' own colour; the light one is white, where they show.
    return dark ? cardBackground(true) : chipBackground(false);
}

QColor cardBackground(bool dark)
{
    return dark ? QColor::fromRgba(0xFF2C2D2E) : QColor(Qt::white);
}

QColor titleText(bool dark)
{
    return dark ? QColor(Qt::white) : QColor::fromRgba(0xFF070707);
}

} // namespace RowPalette

#pragma once

#include <QtGui/QColor>

// The fixed colours of the object rows and their chrome.
namespace RowPalette {

inline constexpr QRgb accent = 0xFF66A1FF;
inline constexpr QRgb accentTint = 0x1466A1FF;
inline constexpr QRgb grey = 0xFFB1B1B1; // grayed rows; chip text in the dark theme
inline constexpr QRgb darkGrey = 0xFF8E8E93;
inline constexpr QRgb lightTextGrey = 0xFF474747;
inline constexpr QRgb favorite = 0xFFFFAB40;
inline constexpr QRgb overdue = 0xFFFF2D55;
inline constexpr QRgb today = 0xFF61DC01;

// Grey of done glyphs and chips that are grayed: darker in the dark theme.
QColor mutedGrey(bool dark);
// Grey of chip texts and idle buttons.
QColor chipText(bool dark);
QColor chipBackground(bool dark);
// The pill of a chip that stands on a side panel.
QColor panelChipBackground(bool dark);
QColor cardBackground(bool dark);
QColor titleText(bool dark);

} // namespace RowPalette

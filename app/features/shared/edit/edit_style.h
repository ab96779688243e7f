#pragma once

#include <QtGui/QColor>

class GlyphView;

// The colours the editors' frame and rows share, in the theme of the widget that paints them.
namespace editstyle {

// The fill and the border of a bordered box and of the text fields inside it: a dark grey in the
// dark theme, a light grey in the light theme.
QColor boxColor(bool dark);
// Inactive icons and texts (an unselected tab, a false switch).
QColor inactiveColor();
// The favourite star while an object is a favourite.
QColor favoriteColor();
// The editor panel behind the tab pages.
QColor panelColor(bool dark);

// A glyph of the icon font that keeps the accent colour of the theme in effect for it.
GlyphView *accentGlyph(QChar glyph, int pixelSize);

} // namespace editstyle

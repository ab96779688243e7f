#pragma once

#include <QtGui/QColor>

// The colours the editors' frame and rows share, read from the current theme when painted.
namespace editstyle {

// The fill and the border of a bordered box and of the text fields inside it: a dark grey in the
// dark theme, a light grey in the light theme.
QColor boxColor();
// Inactive icons and texts (an unselected tab, a false switch).
QColor inactiveColor();
// The favourite star while an object is a favourite.
QColor favoriteColor();
// The editor panel behind the tab pages.
QColor panelColor();

} // namespace editstyle

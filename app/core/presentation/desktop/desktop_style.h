#pragma once

#include <QtGui/QColor>
#include <QtGui/QFont>

// The colours and fonts of the desktop chrome, taken from the theme in effect.
namespace DesktopStyle {
bool isDark();
QColor accent();
// The accent at a low opacity: the background of selected buttons and of the create pill.
QColor faintAccent();
// The page background behind the chrome.
QColor background();
// Status bar, filter panel, menu panel, branch panel and rounded screens: dark grey in the dark
// theme, white in the light one.
QColor barBackground();
// Panels set off from the page: the tree panel and the inspector.
QColor panelBackground();
// Text fields of the chrome.
QColor fieldBackground();
// Icons and labels that are not selected.
QColor idleForeground();
// Main text: white in the dark theme, near-black in the light one.
QColor text();
// The border of the branch panel in the light theme.
QColor panelBorder();
// The wide border of a screen shown in a rounded panel.
QColor roundedScreenBorder();
QFont font(qreal pixelSize, int weight = 400);
} // namespace DesktopStyle

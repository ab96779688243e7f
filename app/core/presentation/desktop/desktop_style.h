#pragma once

#include <QtGui/QColor>
#include <QtGui/QFont>

class QWidget;

// The colours and fonts of the desktop chrome, taken from the theme in effect for a widget (the
// forms without a widget read the application's theme, until the shell owns it).
namespace DesktopStyle {
bool isDark(const QWidget *widget);
bool isDark();
QColor accent(const QWidget *widget);
QColor accent();
// The accent at a low opacity: the background of selected buttons and of the create pill.
QColor faintAccent(const QWidget *widget);
QColor faintAccent();
// The page background behind the chrome.
QColor background(const QWidget *widget);
QColor background();
// Status bar, filter panel, menu panel, branch panel and rounded screens: dark grey in the dark
// theme, white in the light one.
QColor barBackground(const QWidget *widget);
QColor barBackground();
// Panels set off from the page: the tree panel and the inspector.
QColor panelBackground(const QWidget *widget);
QColor panelBackground();
// Text fields of the chrome.
QColor fieldBackground(const QWidget *widget);
QColor fieldBackground();
// Icons and labels that are not selected.
QColor idleForeground(const QWidget *widget);
QColor idleForeground();
// Main text: white in the dark theme, near-black in the light one.
QColor text(const QWidget *widget);
QColor text();
// The border of the branch panel in the light theme.
QColor panelBorder(const QWidget *widget);
QColor panelBorder();
// The wide border of a screen shown in a rounded panel.
QColor roundedScreenBorder(const QWidget *widget);
QColor roundedScreenBorder();
QFont font(qreal pixelSize, int weight = 400);
} // namespace DesktopStyle

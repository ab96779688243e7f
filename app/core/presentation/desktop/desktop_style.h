#pragma once

#include <QtGui/QColor>
#include <QtGui/QFont>

class QWidget;

// The colours and fonts of the desktop chrome, taken from the theme in effect for a widget.
namespace DesktopStyle {
bool isDark(const QWidget *widget);
QColor accent(const QWidget *widget);
// The accent at a low opacity: the background of selected buttons and of the create pill.
QColor faintAccent(const QWidget *widget);
// The page background behind the chrome.
QColor background(const QWidget *widget);
// Status bar, filter panel, menu panel, branch panel and rounded screens: dark grey in the dark
// theme, white in the light one.
QColor barBackground(const QWidget *widget);
// Panels set off from the page: the tree panel and the inspector.
QColor panelBackground(const QWidget *widget);
// Text fields of the chrome.
QColor fieldBackground(const QWidget *widget);
// Icons and labels that are not selected.
QColor idleForeground(const QWidget *widget);
// Main text: white in the dark theme, near-black in the light one.
QColor text(const QWidget *widget);
// The border of the branch panel in the light theme.
QColor panelBorder(const QWidget *widget);
// The wide border of a screen shown in a rounded panel.
QColor roundedScreenBorder(const QWidget *widget);
QFont font(qreal pixelSize, int weight = 400);
} // namespace DesktopStyle

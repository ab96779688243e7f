#pragma once

#include "core/presentation/theme/app_colors.h"

#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtGui/QRgb>

struct AppTheme;
class QIcon;
class QPainter;
class QRectF;
class QWidget;

// Small helpers that every component uses to pick its colours and fonts from the theme in effect for it.
namespace ui {

// The theme in effect for `widget` (see `ThemeHolder::of`).
const AppTheme &theme(const QWidget *widget);

// True while the dark theme is in effect for `widget`.
bool isDarkMode(const QWidget *widget);

// `dark` in the dark theme of `widget`, `light` otherwise.
QColor themed(const QWidget *widget, QRgb dark, QRgb light);

// The application's own colours of the theme in effect for `widget`.
const AppColors &appColors(const QWidget *widget);

QColor withAlpha(QColor color, int alpha);

// Colours the text of `widget` (a label) through its palette, in both text roles: inside a scroll
// view's viewport a label draws with the text role, elsewhere with the window text role. A widget
// already in that colour is left alone.
void setTextColor(QWidget *widget, const QColor &color);

// The application font at a pixel size and a weight from 100 to 900.
QFont font(qreal pixelSize, int weight = 400);

// Draws a single-colour icon scaled to fit `rect`, in `color`.
void paintIcon(QPainter &painter, const QIcon &icon, const QRectF &rect, const QColor &color);

constexpr int clickCursor = 13; // Qt::PointingHandCursor

} // namespace ui

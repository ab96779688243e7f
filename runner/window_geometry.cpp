/*
 * Computes the main window's opening position and size from the screen's pixels and DPI.
 */
#include "runner/window_geometry.h"

#include <QtGui/QScreen>

// 2560x1440 pixels at 144 DPI: scale 1.5, logical screen 1706x960, window 1194x768, origin (256,
// 96).
WindowGeometry initialWindowGeometry(QSize screenPixels, double systemDpi)
{
    const float scale = float(systemDpi / 96.0);
    const int logicalWidth = int(float(screenPixels.width()) / scale);
    const int logicalHeight = int(float(screenPixels.height()) / scale);
    const int width = int(logicalWidth * 0.7);
    const int height = int(logicalHeight * 0.8);
    return { QPoint((logicalWidth - width) / 2, (logicalHeight - height) / 2), QSize(width, height) };
}

WindowGeometry initialWindowGeometry(const QScreen &primaryScreen)
{
    const double ratio = primaryScreen.devicePixelRatio();
    const QRect screen = primaryScreen.geometry();
    const QSize pixels(int(screen.width() * ratio), int(screen.height() * ratio));
    WindowGeometry geometry = initialWindowGeometry(pixels, 96.0 * ratio);
    // The origin so far is relative to the screen's own corner; the shift matters when the primary
    // screen does not start at (0, 0).
    geometry.origin += screen.topLeft();
    return geometry;
}

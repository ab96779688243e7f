#pragma once

#include <QtCore/QPoint>
#include <QtCore/QSize>

class QScreen;

// Where the main window opens, in logical units (1/96 inch, which is what Qt calls
// device-independent pixels). Qt places the window on the monitor nearest to the origin at these values
// times that monitor's device-pixel ratio, in physical pixels.
struct WindowGeometry
{
    QPoint origin;
    QSize size;

    friend bool operator==(const WindowGeometry &, const WindowGeometry &) = default;
};

// 70% of the logical screen width and 80% of its height, centred, for a primary screen of
// `screenPixels` physical pixels at `systemDpi` dots per inch. The arithmetic (single-precision scale,
// truncation at each step) is kept exactly so that a given screen always gets the same window.
WindowGeometry initialWindowGeometry(QSize screenPixels, double systemDpi);

// The same for the primary screen as Qt reports it: its physical size is its geometry times its
// device-pixel ratio, its DPI 96 times that ratio. The window is centred on that screen.
WindowGeometry initialWindowGeometry(const QScreen &primaryScreen);

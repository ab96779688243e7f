#pragma once

#include <QtGui/QRegion>

// The pixels of a box of `size` with corners rounded to `radius` that the rounded shape touches at
// all, so that a widget masked with it keeps the anti-aliased edge it paints itself, while children
// are kept out of the corners. Far cheaper than drawing the widget off-screen to clip it.
QRegion roundedRegion(QSize size, int radius);

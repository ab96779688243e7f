#pragma once

#include <QtGui/QColor>

// The fill and corner radius of a box.
struct BoxDecoration
{
    QColor color = Qt::transparent;
    qreal radius = 0;
};

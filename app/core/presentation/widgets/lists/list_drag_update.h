#pragma once

#include <QtCore/QPoint>

// One movement of a dragged row: where the pointer is and how far it moved since the last one.
struct ListDragUpdate
{
    QPoint globalPosition;
    QPoint delta;
};

#pragma once

#include <QtCore/QPoint>

class QVDragTarget;
class QWidget;

// Finds the drag target under a point of the window by a hit test: the innermost target that holds
// the view under the point. Views that ignore the mouse (such as a drag's feedback) are not hit.
class QVDragTargetLocator
{
public:
    static QVDragTarget *findDragTargetAtPosition(QPoint globalPosition, const QWidget *context);

private:
    QVDragTargetLocator() = delete;
};

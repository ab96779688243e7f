/*
 * Hit-tests the window that holds the context widget, then climbs from the deepest child there to
 * the nearest drag target. The result is null without a context, over bare window area or when no
 * ancestor is a target.
 */
#include "core/presentation/widgets/qv_drag_target_locator.h"

#include "core/presentation/widgets/qv_drag_target.h"

QVDragTarget *QVDragTargetLocator::findDragTargetAtPosition(QPoint globalPosition, const QWidget *context)
{
    if (!context)
        return nullptr;
    QWidget *window = context->window();
    QWidget *hit = window->childAt(window->mapFromGlobal(globalPosition));
    for (QWidget *widget = hit; widget; widget = widget->parentWidget()) {
        if (auto *target = qobject_cast<QVDragTarget *>(widget))
            return target;
        if (widget == window)
            break;
    }
    return nullptr;
}

#pragma once

#include "core/domain/model/qv_enums.h"
#include "features/lists/common/list_item_info.h"

#include <QtCore/QPoint>

class QObject;
class QScrollBar;

// What a row carries when it is dragged out of a list onto a drop target: the row and the kind of
// object it shows, marked as coming from a list.
struct ListDragData
{
    ListItemRef item;
    QVObjectType objectType = QVObjectType::task;
    bool fromList = true;

    // The kind of object a row shows: attachment rows a resource, task, project, folder and
    // file-folder rows their kind, any other row a context.
    static QVObjectType objectTypeOf(const ListItemInfo &row);
};

// One movement of a dragged row: where the pointer is and how far it moved since the last one.
struct ListDragUpdate
{
    QPoint globalPosition;
    QPoint delta;
};

// The drop targets of the in-app drag and drop as the lists reach them. The application registers
// one implementation in the service locator; without one, rows dragged out of a list find no
// target.
class ListDropTargets
{
public:
    virtual ~ListDropTargets();

    // The drop target under a point of the screen, or null.
    virtual QObject *targetAt(QPoint globalPosition) = 0;
    // A dragged row entered the target (its answer, whether it accepts, stays with the target).
    virtual void enter(QObject *target, const ListDragData &data) = 0;
    virtual void leave(QObject *target) = 0;
    // The row was dropped on the target; a target that refused the drag ignores it.
    virtual void drop(QObject *target, const ListDragData &data) = 0;

    // The registered implementation, or null.
    static ListDropTargets *current();
};

// Implemented by a panel that lends its scrolling to the lists inside it while one of their rows is
// dragged out of the list (the navigation tree's panel): the wheel then scrolls the panel.
class DragAutoScrollProvider
{
public:
    virtual ~DragAutoScrollProvider();
    virtual QScrollBar *dragAutoScrollBar() const = 0;
};

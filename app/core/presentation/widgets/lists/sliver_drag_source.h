#pragma once

#include "core/presentation/widgets/lists/list_drag_drop_manager.h"
#include "core/presentation/widgets/lists/list_drag_update.h"
#include "core/presentation/widgets/lists/list_item_info.h"

#include <QtCore/QObject>
#include <QtCore/QPersistentModelIndex>
#include <QtCore/QPointer>

#include <functional>
#include <optional>

class DragProxy;
class RowDragGesture;
class Sliver;
class SliverScrollView;

// Makes the rows (or the tiles) of a sliver long-press drag sources: after a 200 ms hold the row
// stays in place invisibly while a copy of it follows the pointer, keeping the pointer's place
// within it; the drop targets under the row are entered and left (ListDragDropManager) and the one
// it is released over gets the row. The owner hears of the start, every move and the end.
class SliverDragSource : public QObject
{
    Q_OBJECT

public:
    static constexpr int dragDelayMs = 200;

    // What was pressed: the row record and the widget that shows it (a row or a tile).
    struct Pressed
    {
        ListItemRef item;
        QPointer<QWidget> widget;
    };
    using Locator = std::function<std::optional<Pressed>(int row, QWidget *receiver)>;
    // The size of the copy that follows the pointer.
    using ProxySize = std::function<QSize(const Pressed &pressed)>;

    struct Callbacks
    {
        std::function<void()> started;
        std::function<void(const ListDragUpdate &update)> updated;
        std::function<void()> ended;
    };

    SliverDragSource(SliverScrollView *view, Sliver *sliver, Locator locator, ProxySize proxySize,
                     QObject *parent = nullptr);
    ~SliverDragSource() override;

    void setCallbacks(Callbacks callbacks);
    bool isDragging() const { return m_dragging; }
    ListDragDropManager &dragDropManager() { return m_dragDropManager; }

private:
    void started(int row);
    void moved(QPoint globalPosition, QPoint delta);
    void ended();
    void setPlaceholder(bool placeholder);
    QVDragData dragData() const;

    QPointer<SliverScrollView> m_view;
    QPointer<Sliver> m_sliver;
    Locator m_locator;
    ProxySize m_proxySize;
    Callbacks m_callbacks;
    RowDragGesture *m_gesture;
    ListDragDropManager m_dragDropManager;
    QPointer<DragProxy> m_proxy;
    std::optional<Pressed> m_pressed;
    QPersistentModelIndex m_row;
    QPoint m_grabOffset;
    bool m_dragging = false;
};

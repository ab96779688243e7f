/*
 * Runs a long-press drag as a sequence of calls from RowDragGesture: canStart records what was
 * pressed, then started, moved and ended act on it. m_pressed has to last until the drag is over,
 * and m_dragging makes moves and ends without a start do nothing. The dragged row is held by a
 * persistent index because the model may change during the drag.
 */
#include "core/presentation/widgets/lists/sliver_drag_source.h"

#include "core/presentation/widgets/lists/drag_proxy.h"
#include "core/presentation/widgets/lists/row_drag_gesture.h"
#include "core/presentation/widgets/lists/sliver.h"
#include "core/presentation/widgets/lists/sliver_scroll_view.h"

#include <QtCore/QAbstractItemModel>
#include <QtWidgets/QGraphicsOpacityEffect>

SliverDragSource::SliverDragSource(SliverScrollView *view, Sliver *sliver, Locator locator,
                                   ProxySize proxySize, QObject *parent)
    : QObject(parent)
    , m_view(view)
    , m_sliver(sliver)
    , m_locator(std::move(locator))
    , m_proxySize(std::move(proxySize))
    , m_dragDropManager(view)
{
    RowDragGesture::Handlers handlers;
    handlers.canStart = [this](int row, QWidget *receiver, QPoint global) {
        // A second press must not replace m_pressed while a drag still uses it.
        if (m_dragging)
            return false;
        m_pressed = m_locator(row, receiver);
        if (!m_pressed || !m_pressed->widget || !m_pressed->item)
            return false;
        // A press at (130, 210) on a widget at (100, 200) gives (30, 10); with the pointer at
        // (180, 260) the copy then sits at (150, 250).
        m_grabOffset = global - m_pressed->widget->mapToGlobal(QPoint());
        return true;
    };
    handlers.started = [this](int row, QPoint, QPoint) { started(row); };
    handlers.moved = [this](QPoint global, QPoint delta) { moved(global, delta); };
    handlers.ended = [this](QPoint) { ended(); };
    m_gesture = new RowDragGesture(view, sliver, dragDelayMs, std::move(handlers), this);
}

SliverDragSource::~SliverDragSource()
{
    setPlaceholder(false);
    delete m_proxy;
}

void SliverDragSource::setCallbacks(Callbacks callbacks)
{
    m_callbacks = std::move(callbacks);
}

QVDragData SliverDragSource::dragData() const
{
    return QVDragData { m_pressed->item, true };
}

void SliverDragSource::started(int row)
{
    if (!m_pressed || !m_pressed->widget || !m_view)
        return;
    m_dragging = true;
    m_row = QPersistentModelIndex(m_sliver->model()->index(row, 0));
    // Pinning keeps the view from handing the row's widget back when the list scrolls it out of
    // the window.
    m_view->setRowPinned(m_sliver, row, true);
    QWidget *widget = m_pressed->widget;
    m_dragDropManager.handleDragStart(QRect(widget->mapToGlobal(QPoint()), widget->size()));
    if (!m_proxy)
        m_proxy = new DragProxy(m_view);
    // The picture is taken before the placeholder effect makes the row invisible.
    m_proxy->showPicture(widget->grab(), m_proxySize ? m_proxySize(*m_pressed) : widget->size());
    m_proxy->moveTo(widget->mapToGlobal(QPoint()));
    setPlaceholder(true);
    if (m_callbacks.started)
        m_callbacks.started();
}

void SliverDragSource::moved(QPoint globalPosition, QPoint delta)
{
    if (!m_dragging)
        return;
    if (m_proxy)
        m_proxy->moveTo(globalPosition - m_grabOffset);
    m_dragDropManager.handleDragUpdate(globalPosition, dragData());
    if (m_callbacks.updated)
        m_callbacks.updated(ListDragUpdate { globalPosition, delta });
}

void SliverDragSource::ended()
{
    if (!m_dragging)
        return;
    m_dragging = false;
    // dragData reads m_pressed, so this comes before the reset below. If the drop removes the row
    // from the model, m_row becomes invalid and there is nothing to unpin.
    m_dragDropManager.handleDragEnd(dragData());
    setPlaceholder(false);
    if (m_view && m_row.isValid())
        m_view->setRowPinned(m_sliver, m_row.row(), false);
    m_row = QPersistentModelIndex();
    if (m_proxy)
        m_proxy->hide();
    m_pressed.reset();
    if (m_callbacks.ended)
        m_callbacks.ended();
}

void SliverDragSource::setPlaceholder(bool placeholder)
{
    QWidget *widget = m_pressed ? m_pressed->widget.data() : nullptr;
    if (!widget)
        return;
    if (!placeholder) {
        // The widget owns its effect, so setting null also deletes it.
        widget->setGraphicsEffect(nullptr);
        return;
    }
    // Zero opacity, unlike hiding, leaves the widget shown and in its place.
    auto *effect = new QGraphicsOpacityEffect(widget);
    effect->setOpacity(0);
    widget->setGraphicsEffect(effect);
}

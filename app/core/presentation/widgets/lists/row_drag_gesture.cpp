/*
 * Recognises a held press among the pointer events of the view and then takes the pointer over.
 * handle() returns true for the events it keeps from the row's widgets. A press arms m_delay, and
 * fire() turns it into a drag unless a move or a release has cleared m_pending first; finish()
 * ends the drag and reports the release.
 */
#include "core/presentation/widgets/lists/row_drag_gesture.h"

#include "core/presentation/widgets/delayed_call.h"
#include "core/presentation/widgets/lists/pointer_watcher.h"
#include "core/presentation/widgets/lists/sliver.h"
#include "core/presentation/widgets/lists/sliver_scroll_view.h"

#include <QtCore/QAbstractItemModel>
#include <QtCore/QCoreApplication>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>

RowDragGesture::RowDragGesture(SliverScrollView *view, Sliver *sliver, int delayMs, Handlers handlers,
                               QObject *parent)
    : QObject(parent)
    , m_view(view)
    , m_viewport(view->viewport())
    , m_sliver(sliver)
    , m_handlers(std::move(handlers))
{
    m_delay.setSingleShot(true);
    m_delay.setInterval(delayMs);
    connect(&m_delay, &QTimer::timeout, this, &RowDragGesture::fire);
    view->addPointerHandler(
        this, [this](QWidget *receiver, QMouseEvent *event) { return handle(receiver, event); });
}

RowDragGesture::~RowDragGesture()
{
    if (m_grabbed && m_viewport)
        m_viewport->releaseMouse();
}

bool RowDragGesture::handle(QWidget *receiver, QMouseEvent *event)
{
    if (!m_view || !m_sliver)
        return false;
    const QPoint global = event->globalPosition().toPoint();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        if (m_dragging)
            return true; // one drag at a time
        if (event->button() != Qt::LeftButton)
            return false;
        const int row = m_view->rowOf(m_sliver, receiver);
        m_pending = false;
        m_delay.stop();
        m_delayToken.reset();
        if (row < 0 || (m_handlers.canStart && !m_handlers.canStart(row, receiver, global)))
            return false;
        m_pressedRow = QPersistentModelIndex(m_sliver->model()->index(row, 0));
        m_receiver = receiver;
        m_pressPosition = global;
        m_lastPosition = global;
        m_pending = true;
        m_delay.start();
        m_delayToken = delayed_call::pendingToken();
        // The row's widgets still get the press, as it may yet turn out to be a tap.
        return false;
    }
    case QEvent::MouseMove:
        if (m_dragging) {
            const QPoint delta = global - m_lastPosition;
            m_lastPosition = global;
            if (m_handlers.moved)
                m_handlers.moved(global, delta);
            return true;
        }
        // The distance is the sum of both axes: with a drag distance of 10, a move of (6, 5)
        // counts as 11 and gives the press up.
        if (m_pending && (global - m_pressPosition).manhattanLength() > QApplication::startDragDistance()) {
            m_pending = false;
            m_delay.stop();
            m_delayToken.reset();
        }
        // Kept up to date during the wait, so that the first delta of a drag counts from where the
        // pointer was when the delay ran out.
        m_lastPosition = global;
        return false;
    case QEvent::MouseButtonRelease:
        if (m_dragging) {
            finish(global);
            return true;
        }
        m_pending = false;
        m_delay.stop();
        m_delayToken.reset();
        return false;
    default:
        return false;
    }
}

void RowDragGesture::fire()
{
    m_delayToken.reset();
    if (!m_pending || !m_pressedRow.isValid() || !m_view)
        return;
    m_pending = false;
    m_dragging = true;
    cancelMousePress(m_receiver, m_lastPosition);
    // A mouse grab held by another widget is left in place; m_grabbed records that the grab is the
    // gesture's own and has to be released.
    if (!QWidget::mouseGrabber()) {
        m_viewport->grabMouse();
        m_grabbed = true;
    }
    if (m_handlers.started)
        m_handlers.started(m_pressedRow.row(), m_pressPosition, m_lastPosition);
}

void RowDragGesture::finish(QPoint globalPosition)
{
    // The flag and the grab are cleared before `ended` runs, so the handler finds isDragging()
    // false.
    m_dragging = false;
    if (m_grabbed && m_viewport)
        m_viewport->releaseMouse();
    m_grabbed = false;
    if (m_handlers.ended)
        m_handlers.ended(globalPosition);
}

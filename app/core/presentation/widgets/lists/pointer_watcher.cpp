/*
 * Shows the mouse events of a whole widget tree to one handler before the widgets receive them, by
 * filtering the root and the widgets below it. A true result from the handler consumes the event.
 * `cancelMousePress` sends a made-up release that passes the handler by, using a flag shared by
 * all watchers.
 */
#include "core/presentation/widgets/lists/pointer_watcher.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QWidget>

namespace {
// Set while a press is being withdrawn: that release is meant for the row, not for the watchers.
bool withdrawingPress = false;
} // namespace

PointerWatcher::PointerWatcher(QWidget *root, Handler handler)
    : QObject(root)
    , m_handler(std::move(handler))
{
    watch(root);
}

PointerWatcher::~PointerWatcher() = default;

void PointerWatcher::watch(QObject *object)
{
    if (!object->isWidgetType())
        return;
    object->removeEventFilter(this);
    object->installEventFilter(this);
    for (QObject *child : object->children())
        watch(child);
}

bool PointerWatcher::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    // Widgets added later join here, together with the children they already have.
    case QEvent::ChildAdded:
        watch(static_cast<QChildEvent *>(event)->child());
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        if (watched->isWidgetType() && !withdrawingPress) {
            // An event that its receiver ignored travels up to the parents as a copy: show it once.
            const auto *mouse = static_cast<QMouseEvent *>(event);
            const Seen seen { event->type(), mouse->timestamp(), mouse->globalPosition() };
            if (seen == m_lastSeen)
                return false;
            m_lastSeen = seen;
            return m_handler(static_cast<QWidget *>(watched), static_cast<QMouseEvent *>(event));
        }
        break;
    default:
        break;
    }
    return false;
}

void cancelMousePress(QWidget *receiver, QPoint globalPosition)
{
    if (!receiver)
        return;
    // A release far outside the receiver lets a button end its press without a click.
    const QPointF outside(-QWIDGETSIZE_MAX, -QWIDGETSIZE_MAX);
    QMouseEvent release(QEvent::MouseButtonRelease, outside, outside, QPointF(globalPosition), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    // `sendEvent` delivers before it returns, so the flag covers just this release.
    withdrawingPress = true;
    QCoreApplication::sendEvent(receiver, &release);
    withdrawingPress = false;
}

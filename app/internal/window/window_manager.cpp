/*
 * Wraps the main window and turns its close and activation events into signals through an event
 * filter. While closing is prevented, a close only emits `closeRequested`, and the receiver
 * decides between `hide` and `destroy`.
 */
#include "internal/window/window_manager.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QWidget>

namespace {
QPointer<WindowManager> processWindowManager;
} // namespace

WindowManager::WindowManager(QWidget *window, QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_exit([](int code) { QCoreApplication::exit(code); })
{
    if (m_window)
        m_window->installEventFilter(this);
}

WindowManager::~WindowManager()
{
    if (m_window)
        m_window->removeEventFilter(this);
}

// Only the first window counts: while a manager exists, a later argument is ignored. The window
// owns the manager, and the guarded pointer turns null with it, so the next call makes a new one.
WindowManager &WindowManager::ensureInitialized(QWidget *window)
{
    if (!processWindowManager)
        processWindowManager = new WindowManager(window, window);
    return *processWindowManager;
}

WindowManager *WindowManager::instance()
{
    return processWindowManager;
}

// Finishes at once; the answer only says whether the window still exists.
QCoro::Task<bool> WindowManager::waitUntilReadyToShow()
{
    co_return !m_window.isNull();
}

void WindowManager::setMinimumSize(QSize size)
{
    if (m_window)
        m_window->setMinimumSize(size);
}

void WindowManager::setTitle(const QString &title)
{
    if (m_window)
        m_window->setWindowTitle(title);
}

void WindowManager::setPreventClose(bool preventClose)
{
    m_preventClose = preventClose;
}

void WindowManager::show()
{
    showMainWindow(m_window);
}

void WindowManager::hide()
{
    if (m_window)
        m_window->hide();
}

bool WindowManager::isVisible() const
{
    return m_window && m_window->isVisible();
}

// Deferred to the event loop so that the calling menu or close handler returns first. The captured
// copies let it run even if this manager is deleted meanwhile.
void WindowManager::destroy()
{
    QTimer::singleShot(0, QCoreApplication::instance(),
                       [window = m_window, exit = m_exit, self = QPointer(this)] {
                           // Cleared before the close, which the event filter would otherwise hold
                           // back and report again.
                           if (self)
                               self->m_preventClose = false;
                           if (window)
                               window->close();
                           exit(0);
                       });
}

bool WindowManager::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window)
        return false;
    switch (event->type()) {
    case QEvent::Close:
        if (!m_preventClose)
            return false;
        event->ignore();
        Q_EMIT closeRequested();
        return true;
    case QEvent::WindowActivate:
        Q_EMIT focused();
        break;
    case QEvent::WindowDeactivate:
        Q_EMIT blurred();
        break;
    default:
        break;
    }
    return false;
}

void showMainWindow(QWidget *window)
{
    if (!window)
        return;
    // Only the minimized flag is dropped, so a window minimized from maximized comes back
    // maximized.
    window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window->show();
    window->raise();
    window->activateWindow();
}

/*
 * Turns Qt's application-state signal and the events of one watched window into a single lifecycle
 * value, published through setState. The window has the last word: while it is hidden or
 * minimised, activation changes of the application are dropped, and its own show or restore event
 * brings the value back to resumed. Window events arrive only after watch() has installed the
 * filter.
 */
#include "features/shared/timer/app_lifecycle.h"

#include <QtCore/QEvent>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QWidget>

AppLifecycle::AppLifecycle(QObject *parent)
    : QObject(parent)
{ }

void AppLifecycle::setState(AppLifecycleState state)
{
    if (state == m_state)
        return;
    m_state = state;
    Q_EMIT stateChanged(state);
}

QtAppLifecycle::QtAppLifecycle(QObject *parent)
    : AppLifecycle(parent)
{
    // The cast gives null when there is no GUI application; then only window events and direct
    // setState calls change the state.
    if (auto *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        connect(application, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState state) {
                    const bool windowHidden = m_window && (!m_window->isVisible() || m_window->isMinimized());
                    if (windowHidden)
                        return;
                    if (state == Qt::ApplicationActive)
                        setState(AppLifecycleState::resumed);
                    else if (state == Qt::ApplicationInactive)
                        setState(AppLifecycleState::inactive);
                });
    }
}

void QtAppLifecycle::watch(QWidget *window)
{
    if (m_window)
        m_window->removeEventFilter(this);
    // Null ends the watching.
    m_window = window;
    if (window)
        window->installEventFilter(this);
}

bool QtAppLifecycle::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window) {
        switch (event->type()) {
        case QEvent::Hide:
            setState(AppLifecycleState::hidden);
            break;
        case QEvent::Show:
            // A window can be shown minimised, and then it must not count as resumed.
            if (!m_window->isMinimized())
                setState(AppLifecycleState::resumed);
            break;
        case QEvent::WindowStateChange:
            setState(m_window->isMinimized() ? AppLifecycleState::hidden : AppLifecycleState::resumed);
            break;
        default:
            break;
        }
    }
    return AppLifecycle::eventFilter(watched, event);
}

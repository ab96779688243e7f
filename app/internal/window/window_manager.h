#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSize>
#include <qcoro/qcorotask.h>

#include <functional>

class QWidget;

// The main window as the application drives it: show, hide, destroy, title and minimum size, and,
// while closing is prevented, the close requests of the window as a signal instead of a close.
//
// The program owns the window; the application reaches it only through this object. One instance
// serves the process (`ensureInitialized`); tests make their own over a window of theirs.
class WindowManager : public QObject
{
    Q_OBJECT

public:
    // Ends the process with the code; by default ends the application's event loop with it.
    using ExitFunction = std::function<void(int)>;

    explicit WindowManager(QWidget *window, QObject *parent = nullptr);
    ~WindowManager() override;

    // The process-wide window manager for `window`, made on the first call; later calls return it.
    static WindowManager &ensureInitialized(QWidget *window);
    // The process-wide window manager; null before `ensureInitialized`.
    static WindowManager *instance();

    QWidget *window() const { return m_window; }

    // Completes when the window can be shown. The program creates the window before the
    // application starts, so this is at once unless the window has gone.
    QCoro::Task<bool> waitUntilReadyToShow();

    // In logical pixels: the window cannot be made smaller.
    void setMinimumSize(QSize size);
    void setTitle(const QString &title);

    // While on, a close request of the window (its close button, the system menu) leaves the
    // window as it is and is reported through `closeRequested`.
    void setPreventClose(bool preventClose);
    bool isPreventClose() const { return m_preventClose; }

    // Shown, not minimised, raised and active.
    void show();
    void hide();
    bool isVisible() const;
    // Closes the window for good; when that has finished the process ends with code 0. Runs
    // after the current event has been handled, so that a caller owned by the window's content
    // is not deleted under its own feet.
    void destroy();

    void setExitFunction(ExitFunction exitFunction) { m_exit = std::move(exitFunction); }

Q_SIGNALS:
    void closeRequested();
    void focused();
    void blurred();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_window;
    bool m_preventClose = false;
    ExitFunction m_exit;
};

// Brings `window` to the front: shown, no longer minimised, raised and active. Nothing when the
// window has gone.
void showMainWindow(QWidget *window);

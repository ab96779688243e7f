#pragma once

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

// A top-level window with one content widget that fills it. The object exists before its window:
// `create` opens the window, `destroy` ends it while the object lives on, and the destructor ends
// the object.
//
// Qt provides what a native window class would otherwise do by hand: it places and sizes the
// window in logical units at the DPI of its monitor, follows DPI changes and font changes, re-lays
// out the content on every resize, and gives the keyboard focus back to the focused widget inside
// the content when the window is activated. Everything the application installs on this widget
// (event filters) sees each window event before the window's own handling does.
class HostWindowBase : public QWidget
{
    Q_OBJECT

public:
    HostWindowBase();
    ~HostWindowBase() override;

    // Opens the window with `title` at `origin` with `size` (logical units), replacing a window this
    // object already has. True when the window exists and `onCreated` succeeded; only then is the
    // window shown.
    bool create(const QString &title, const QPoint &origin, const QSize &size);

    // Calls `onDestroyed`, then hides the window. (Hides QWidget's native-handle `destroy`.)
    void destroy();

    // Makes `content` the one child that fills the window, and gives it the keyboard focus.
    void setContent(QWidget *content);
    QWidget *content() const { return m_content; }

    QRect clientArea() const { return rect(); }

    // When set, the end of the window (a close that nobody intercepted) ends the event loop with 0.
    void setQuitWhenClosed(bool quitWhenClosed) { m_quitWhenClosed = quitWhenClosed; }

protected:
    virtual bool onCreated() { return true; }
    virtual void onDestroyed() { }

    void closeEvent(QCloseEvent *event) override;

private:
    QPointer<QWidget> m_content;
    bool m_created = false;
    bool m_quitWhenClosed = false;
};

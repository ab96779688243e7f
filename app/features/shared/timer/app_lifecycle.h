#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>

class QWidget;

// The states of the application as time tracking sees them.
enum class AppLifecycleState { detached, resumed, inactive, hidden, paused };

// Tells when the application comes to the foreground (resumed) and when its window is minimised
// or hidden to the tray (hidden). Tests drive it with `setState`.
class AppLifecycle : public QObject
{
    Q_OBJECT

public:
    explicit AppLifecycle(QObject *parent = nullptr);

    AppLifecycleState state() const { return m_state; }
    // Publishes a change; the same state twice in a row is published once.
    void setState(AppLifecycleState state);

Q_SIGNALS:
    void stateChanged(AppLifecycleState state);

private:
    AppLifecycleState m_state = AppLifecycleState::resumed;
};

// The lifecycle of this desktop: an active application is resumed, an inactive one inactive; the
// watched window minimised or hidden is hidden, shown again resumed.
class QtAppLifecycle : public AppLifecycle
{
    Q_OBJECT

public:
    explicit QtAppLifecycle(QObject *parent = nullptr);

    void watch(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_window;
};

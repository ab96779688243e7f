#pragma once

#include <QtCore/QObject>

#include <exception>
#include <functional>

// The QObject side of every state holder: the signal that announces a new state. Typed access to
// the state is on `Bloc<Event, State>`; `stateChanged` fires after `state()` already returns the
// new value.
class BlocBase : public QObject
{
    Q_OBJECT

public:
    explicit BlocBase(QObject *parent = nullptr);
    ~BlocBase() override;

    bool isClosed() const { return m_closed; }

    // True while an event is being handled or waiting.
    virtual bool isBusy() const { return false; }

    // Ends the holder for its owner: closes it and deletes it from the event loop once no handler
    // runs any more.
    virtual void dispose();

    // How many holders exist in the process (a test waits for the holders of closed screens to go).
    static int liveCount();

    // Where an error that leaves an event handler goes besides the log; the start-up points it at
    // the application's error zone.
    static void setUncaughtErrorHandler(std::function<void(std::exception_ptr)> handler);
    static void reportUncaughtError(std::exception_ptr error);

Q_SIGNALS:
    void stateChanged();
    void closed();

protected:
    void markClosed();

private:
    bool m_closed = false;
};

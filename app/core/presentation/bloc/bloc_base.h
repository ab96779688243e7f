#pragma once

#include <QtCore/QObject>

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

Q_SIGNALS:
    void stateChanged();
    void closed();

protected:
    void markClosed();

private:
    bool m_closed = false;
};

#pragma once

#include <QtCore/QObject>

#include <functional>

class FocusRing;
class QWidget;

// Makes a painted widget that is not a QAbstractButton a button for the keyboard and for screen
// readers: Tab reaches it (a click does not take focus, so the mouse works as before), Space and
// Enter press it while it reacts, a ring shows keyboard focus, and screen readers see a button
// named by its accessible name, else by `label`. It lives as a child of its host.
class KeyboardButton : public QObject
{
    Q_OBJECT

public:
    struct Handlers
    {
        std::function<QString()> label;
        std::function<bool()> reacts;
        std::function<void()> press;
    };

    KeyboardButton(QWidget *host, Handlers handlers);
    ~KeyboardButton() override;

    // The keyboard button of `host`, or none.
    static KeyboardButton *of(const QObject *host);

    QWidget *host() const { return m_host; }
    QString label() const;
    bool reacts() const;
    // Presses the host as a key would (nothing while it does not react).
    void press();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_host;
    Handlers m_handlers;
    FocusRing *m_ring = nullptr;
};

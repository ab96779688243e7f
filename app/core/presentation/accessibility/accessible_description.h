#pragma once

#include <QtCore/QObject>
#include <QtGui/QAccessible>

#include <functional>
#include <optional>

class QWidget;

// What screen readers are told of a painted widget that is no standard control: its role, name,
// value and state, and the actions they may run on it. It lives as a child of the widget it
// describes, and the interface screen readers query for that widget is built from it. While
// screen readers listen, a repaint that shows another value or check state tells them so.
class AccessibleDescription : public QObject
{
    Q_OBJECT

public:
    // The range of a number box, for the value interface.
    struct Range
    {
        int minimum = 0;
        int maximum = 0;
    };

    struct Handlers
    {
        QAccessible::Role role = QAccessible::Button;
        // None: the widget's accessible name.
        std::function<QString()> name;
        // None: no value.
        std::function<QString()> value;
        // None, or none returned: not a check box.
        std::function<std::optional<bool>()> checked;
        // None: not selectable.
        std::function<bool()> selected;
        // None: enabled as the widget is.
        std::function<bool()> enabled;
        // Press; for a check box also Toggle.
        std::function<void()> press;
        // Increase (+1) and Decrease (-1).
        std::function<void(int)> step;
        // A number box: its number, range and how a screen reader sets it.
        std::optional<Range> range;
        std::function<int()> number;
        std::function<void(int)> setNumber;
    };

    // Describes `host` to screen readers; call it before anything asks for the host's interface
    // (in its constructor).
    static AccessibleDescription *describe(QWidget *host, Handlers handlers);
    // The description of `host`, or none.
    static AccessibleDescription *of(const QObject *host);

    QWidget *host() const { return m_host; }
    const Handlers &handlers() const { return m_handlers; }

    QString name() const;
    QString value() const;
    std::optional<bool> checked() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    AccessibleDescription(QWidget *host, Handlers handlers);
    void notifyChanges();

    QWidget *m_host;
    Handlers m_handlers;
    bool m_told = false;
    QString m_toldValue;
    std::optional<bool> m_toldChecked;
};

#pragma once

#include <QtCore/QObject>
#include <QtCore/QPoint>
#include <QtCore/QPointF>

#include <functional>

class QMouseEvent;
class QWidget;

// Shows the mouse events of a widget and of all its descendants, present and future, to one
// handler before they reach their receiver. The handler returns true to keep an event from its
// receiver. Lists use it to see presses and drags that begin on the interactive parts of a row.
class PointerWatcher : public QObject
{
    Q_OBJECT

public:
    using Handler = std::function<bool(QWidget *receiver, QMouseEvent *event)>;

    PointerWatcher(QWidget *root, Handler handler);
    ~PointerWatcher() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watch(QObject *object);

    struct Seen
    {
        int type = 0;
        quint64 timestamp = 0;
        QPointF globalPosition;
        bool operator==(const Seen &other) const = default;
    };

    Handler m_handler;
    Seen m_lastSeen;
};

// Tells a widget that took a mouse press that the press ended elsewhere, so that it does not take
// it for a click: Qt has no event that withdraws a press, and a release far outside the widget is
// what every widget takes as "let go elsewhere". Used when a list takes over a press for a drag.
void cancelMousePress(QWidget *receiver, QPoint globalPosition);

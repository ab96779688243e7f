#pragma once

#include "core/presentation/widgets/qv_drag_data.h"

#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <functional>

// A place in the window that in-app drags can be dropped on. A drag source tells it when a drag
// enters (it asks whether it accepts the data), leaves, or drops; leave and drop reach the target
// only after an accepted enter.
class QVDragTarget : public QWidget
{
    Q_OBJECT

public:
    using WillAccept = std::function<QCoro::Task<bool>(QVDragData data)>;
    using OnAccept = std::function<void(const QVDragData &data)>;
    using OnLeave = std::function<void()>;

    QVDragTarget(QWidget *child, WillAccept willAccept, OnAccept onAccept, OnLeave onLeave,
                 QWidget *parent = nullptr);

    // Asks whether the target accepts the data and keeps the answer.
    QCoro::Task<bool> didEnter(QVDragData data);
    void didLeave();
    void didDrop(const QVDragData &data);

    // Whether the drag that entered last was accepted.
    bool isAccepted() const { return m_accepted; }

private:
    WillAccept m_willAccept;
    OnAccept m_onAccept;
    OnLeave m_onLeave;
    bool m_accepted = false;
    quint64 m_enterCount = 0;
    quint64 m_activeEnter = 0;
};

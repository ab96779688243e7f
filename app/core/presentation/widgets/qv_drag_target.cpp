/*
 * Keeps the state of a drag over a drop area: an asynchronous accept question on entering, then a
 * leave or drop that takes effect after a yes. Each enter takes a new number, counted from 1, and
 * leaving or dropping resets the active number to 0, so an answer that comes late no longer
 * matches.
 */
#include "core/presentation/widgets/qv_drag_target.h"

#include <QtCore/QPointer>
#include <QtWidgets/QBoxLayout>

QVDragTarget::QVDragTarget(QWidget *child, WillAccept willAccept, OnAccept onAccept, OnLeave onLeave,
                           QWidget *parent)
    : QWidget(parent)
    , m_willAccept(std::move(willAccept))
    , m_onAccept(std::move(onAccept))
    , m_onLeave(std::move(onLeave))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (child)
        layout->addWidget(child);
}

QCoro::Task<bool> QVDragTarget::didEnter(QVDragData data)
{
    // The widget may be deleted while the answer is awaited, so members are reached again only
    // after this pointer is checked.
    QPointer<QVDragTarget> self(this);
    const quint64 enter = ++m_enterCount;
    m_activeEnter = enter;
    // The awaited call uses a local copy, which outlives the member if the target goes.
    const WillAccept willAccept = m_willAccept;
    const bool accepted = willAccept ? co_await willAccept(std::move(data)) : false;
    if (!self)
        co_return accepted;
    if (self->m_activeEnter != enter) {
        // The drag left (or dropped) before the answer came: undo what the target may have shown.
        if (accepted && self->m_onLeave)
            self->m_onLeave();
        co_return accepted;
    }
    self->m_accepted = accepted;
    co_return accepted;
}

void QVDragTarget::didLeave()
{
    m_activeEnter = 0;
    if (!m_accepted)
        return;
    m_accepted = false;
    if (m_onLeave)
        m_onLeave();
}

void QVDragTarget::didDrop(const QVDragData &data)
{
    m_activeEnter = 0;
    if (!m_accepted)
        return;
    m_accepted = false;
    if (m_onAccept)
        m_onAccept(data);
}

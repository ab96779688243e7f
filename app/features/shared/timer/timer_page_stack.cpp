/*
 * Keeps pages in a stacked widget whose index order is the stacking order: the root sits at index
 * 0 and the last index is the visible top. Pushing appends, popping cuts the tail off, and Escape
 * pops one page.
 */
#include "features/shared/timer/timer_page_stack.h"

#include <QtGui/QKeyEvent>

TimerPageStack::TimerPageStack(QWidget *root, QWidget *parent)
    : QStackedWidget(parent)
{
    addWidget(root);
}

void TimerPageStack::push(QWidget *page)
{
    addWidget(page);
    setCurrentWidget(page);
    // With the focus inside the page, an Escape it does not handle travels up to keyPressEvent
    // here.
    page->setFocus();
}

void TimerPageStack::pop(QWidget *page)
{
    const int index = indexOf(page);
    // Covers both an unknown page (-1) and the root (0), which is never popped.
    if (index <= 0)
        return;
    while (count() > index) {
        QWidget *last = widget(count() - 1);
        removeWidget(last);
        last->hide();
        // Deferred, because a page may ask for its own pop from one of its handlers.
        last->deleteLater();
    }
    setCurrentIndex(count() - 1);
}

QWidget *TimerPageStack::top() const
{
    return widget(count() - 1);
}

TimerPageStack *TimerPageStack::of(QWidget *widget)
{
    for (QWidget *at = widget; at; at = at->parentWidget())
        if (auto *stack = qobject_cast<TimerPageStack *>(at))
            return stack;
    return nullptr;
}

void TimerPageStack::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && count() > 1) {
        pop(top());
        return;
    }
    QStackedWidget::keyPressEvent(event);
}

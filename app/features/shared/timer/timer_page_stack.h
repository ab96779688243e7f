#pragma once

#include <QtWidgets/QStackedWidget>

// The pages a time-tracking screen pushes over itself (the timeline, the timing editor). A popped
// page is deleted; Escape pops the top page.
class TimerPageStack : public QStackedWidget
{
    Q_OBJECT

public:
    explicit TimerPageStack(QWidget *root, QWidget *parent = nullptr);

    void push(QWidget *page);
    // Pops `page` and the pages above it.
    void pop(QWidget *page);
    QWidget *top() const;

    // The stack `widget` lies in, or none.
    static TimerPageStack *of(QWidget *widget);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

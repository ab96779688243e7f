#pragma once

#include <QtWidgets/QFrame>

// The bordered box the task card's columns put each section into: a 2-pixel border, grey by theme,
// with the card's corner radius.
class TaskSectionContainer : public QFrame
{
    Q_OBJECT

public:
    static constexpr int kCornerRadius = 16;

    explicit TaskSectionContainer(QWidget *child, QWidget *parent = nullptr);

    QWidget *child() const { return m_child; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *m_child;
};

#pragma once

#include <QtWidgets/QWidget>

#include <functional>

// A timing row with one delete action at its end side. Until swipe rows exist for the desktop the
// action is a button beside the content, reachable by Tab.
class TimingSlidableItem : public QWidget
{
    Q_OBJECT

public:
    TimingSlidableItem(std::function<void()> onDelete, QWidget *content, QWidget *parent = nullptr);

    QWidget *deleteAction() const { return m_delete; }

private:
    QWidget *m_delete;
};

#pragma once

#include <QtWidgets/QWidget>

#include <functional>

class QVIconButton;

// The menu button of the app bar: the drag-indicator icon; a press runs the action, or without one
// opens the context menu of the current route.
class QVPopupMenuButton : public QWidget
{
    Q_OBJECT

public:
    explicit QVPopupMenuButton(std::function<void(QWidget *context)> action = {}, QWidget *parent = nullptr);

    QVIconButton *iconButton() const { return m_button; }

private:
    void press();

    std::function<void(QWidget *)> m_action;
    QVIconButton *m_button;
};

#pragma once

#include <QtGui/QIcon>
#include <QtWidgets/QWidget>

#include <functional>

// The square button that adds an attachment to a task: 76 x 52, corner radius 12, the icon at 26.
// A press calls the action with the button as the view context. Tab reaches it and Space or Enter
// press it; screen readers call it "add attachment" unless given another accessible name.
class AddResourceButton : public QWidget
{
    Q_OBJECT

public:
    AddResourceButton(const QIcon &icon, std::function<void(QWidget *context)> action, bool darker = false,
                      QWidget *parent = nullptr);

    QColor currentBackground() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QColor baseColor() const;

    QIcon m_icon;
    std::function<void(QWidget *)> m_action;
    bool m_darker;
    bool m_pressed = false;
};

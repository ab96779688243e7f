#pragma once

#include <QtWidgets/QWidget>

#include <functional>

class RoundedButton;

// A page's main button (256 by 48, fully rounded, accent fill, black bold text) that the keyboard
// reaches too: Tab gives it the focus, drawn as a ring, and Enter or Space presses it.
class PageButton : public QWidget
{
    Q_OBJECT

public:
    PageButton(const QString &title, std::function<void()> action, QWidget *parent = nullptr);

    void setButtonEnabled(bool enabled);
    bool isButtonEnabled() const;
    QString title() const;
    void setTitle(const QString &title);
    // Runs the action when enabled, as a click does.
    void press();

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    RoundedButton *m_button;
    std::function<void()> m_action;
};

#pragma once

#include <QtWidgets/QWidget>

#include <functional>

class QLabel;

// A settings row with a title and an on/off switch. It never changes its own value: a tap on the
// row, on the switch or Space reports the negation of the shown value, and the screen passes the
// new value back in with `setValue` once its state holder has stored it.
class ToggleSwitcher : public QWidget
{
    Q_OBJECT

public:
    ToggleSwitcher(const QString &title, bool value, std::function<void(bool)> onChanged,
                   QWidget *parent = nullptr);

    bool value() const { return m_value; }
    void setValue(bool value);
    QString title() const;
    // The switch itself, for pointing at it.
    QWidget *switchWidget() const { return m_switch; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void report();

    bool m_value;
    std::function<void(bool)> m_onChanged;
    QLabel *m_title;
    QWidget *m_switch;
};

#pragma once

#include <QtWidgets/QWidget>

#include <functional>

class QLabel;

// One option of the poll: a rounded row with its text that keeps its own on/off look (off when
// created). A click, or Space while it has the focus, flips the look and calls `onTap`.
class PollSwitch : public QWidget
{
    Q_OBJECT

public:
    PollSwitch(const QString &title, std::function<void()> onTap, QWidget *parent = nullptr);

    bool isOn() const { return m_on; }
    QString title() const;
    void setTitle(const QString &title);
    void setFontSize(qreal size);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void tap();

    std::function<void()> m_onTap;
    QLabel *m_label;
    bool m_on = false;
};

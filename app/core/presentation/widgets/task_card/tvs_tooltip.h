#pragma once

#include <QtWidgets/QWidget>

class QLabel;

// A child with a hover tooltip on the accent blue; the message is black in the dark theme and white
// in the light theme.
class TVSTooltip : public QWidget
{
    Q_OBJECT

public:
    static inline const QColor kBackground = QColor(0x66, 0xA1, 0xFF);

    TVSTooltip(QString message, QWidget *child, QWidget *parent = nullptr);
    ~TVSTooltip() override;

    const QString &message() const { return m_message; }
    QWidget *child() const { return m_child; }
    // The bubble while it is shown; none otherwise.
    QLabel *bubble() const;

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showBubble();
    void hideBubble();

    QString m_message;
    QWidget *m_child;
    QLabel *m_bubble = nullptr;
};

#pragma once

#include <QtWidgets/QWidget>

class QHBoxLayout;
class RoundedFrame;

// The frame of the list screens that stand alone (inbox, archive): rounded corners of radius 28,
// 8 pixels of margin on the right, fill and 2-pixel border 0xFFEEEEEE in the light theme and
// transparent in the dark one; the content is clipped to the rounded shape. Content goes into
// `contentLayout()` from left to right.
class RoundedListPanel : public QWidget
{
    Q_OBJECT

public:
    static constexpr int radius = 28;
    static constexpr int rightGap = 8;

    explicit RoundedListPanel(QWidget *parent = nullptr);

    QHBoxLayout *contentLayout() const { return m_layout; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void applyTheme();

    QHBoxLayout *m_layout;
    RoundedFrame *m_frame;
};

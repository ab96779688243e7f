#pragma once

#include <QtWidgets/QWidget>

// The rounded desktop panel of a screen: corner radius 24, a 10-pixel border, the content clipped
// to the rounded shape.
class RoundedPanel : public QWidget
{
    Q_OBJECT

public:
    static constexpr int borderWidth = 10;
    static constexpr qreal radius = 24;

    explicit RoundedPanel(QWidget *content, QWidget *parent = nullptr);

    QColor fillColor() const;
    QColor borderColor() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    class Corners;
    Corners *m_corners;
};

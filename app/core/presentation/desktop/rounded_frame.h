#pragma once

#include <QtWidgets/QWidget>

// Makes its parent look clipped to a rounded rectangle: a layer over the parent's children, that
// takes no input, paints the corners outside the rounded rectangle in the page background and
// the border along it. It follows the parent's size.
class RoundedFrame : public QWidget
{
    Q_OBJECT

public:
    RoundedFrame(QWidget *parent, qreal radius, int rightMargin = 0);

    void setBorder(int width, const QColor &color);
    // The rounded rectangle in the parent's coordinates.
    QRectF frameRect() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    qreal m_radius;
    int m_rightMargin;
    int m_borderWidth = 0;
    QColor m_borderColor;
};

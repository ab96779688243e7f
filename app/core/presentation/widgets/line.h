#pragma once

#include <QtGui/QColor>
#include <QtWidgets/QWidget>

// A horizontal bar of a thickness with the same margin above and below it.
class Line : public QWidget
{
    Q_OBJECT

public:
    Line(qreal thickness, int verticalMargin, QColor color, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal m_thickness;
    int m_margin;
    QColor m_color;
};

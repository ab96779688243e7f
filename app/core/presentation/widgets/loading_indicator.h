#pragma once

#include <QtGui/QColor>
#include <QtWidgets/QWidget>

class QVariantAnimation;

// The animated loading indicator: a chomping figure that eats a row of dots, in one colour.
class LoadingIndicator : public QWidget
{
    Q_OBJECT

public:
    explicit LoadingIndicator(QColor color, QWidget *parent = nullptr);

    void setColor(QColor color);
    QSize sizeHint() const override { return QSize(48, 20); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QColor m_color;
    QVariantAnimation *m_animation;
    qreal m_phase = 0;
};

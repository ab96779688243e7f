#pragma once

#include <QtWidgets/QGraphicsEffect>

// Draws a widget clipped to a rounded rectangle with smooth (anti-aliased) corners.
class RoundedClipEffect : public QGraphicsEffect
{
    Q_OBJECT

public:
    explicit RoundedClipEffect(qreal radius, QObject *parent = nullptr);

protected:
    void draw(QPainter *painter) override;

private:
    qreal m_radius;
};

/*
 * Paints a looping figure from one phase value that an animation moves from 0 to 1. Each step
 * stores the phase and asks for a repaint, and paintEvent derives the mouth and the dots from it.
 * The animation runs only between show and hide.
 */
#include "core/presentation/widgets/loading_indicator.h"

#include <QtCore/QVariantAnimation>
#include <QtGui/QPainter>

#include <cmath>

LoadingIndicator::LoadingIndicator(QColor color, QWidget *parent)
    : QWidget(parent)
    , m_color(color)
    , m_animation(new QVariantAnimation(this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setDuration(700);
    m_animation->setLoopCount(-1);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_phase = value.toReal();
        update();
    });
}

void LoadingIndicator::setColor(QColor color)
{
    m_color = color;
    update();
}

void LoadingIndicator::showEvent(QShowEvent *)
{
    m_animation->start();
}

void LoadingIndicator::hideEvent(QHideEvent *)
{
    m_animation->stop();
}

void LoadingIndicator::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal diameter = std::min<qreal>(height(), width() / 2.4);
    const QRectF body(width() / 2.0 - diameter * 1.2, (height() - diameter) / 2, diameter, diameter);

    // The mouth opens and closes once per cycle.
    const qreal mouth = 45.0 * std::abs(std::sin(m_phase * M_PI));
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_color);
    // Angles are sixteenths of a degree from three o'clock. At phase 0.5 the pie starts at 720 and
    // spans 4320, leaving a 90 degree gap on the right.
    painter.drawPie(body, static_cast<int>(mouth * 16), static_cast<int>((360 - 2 * mouth) * 16));

    // Three dots travel towards the mouth.
    const qreal dot = diameter / 4;
    const qreal spacing = diameter * 0.55;
    const qreal startX = body.right() + spacing * 0.2;
    for (int i = 0; i < 3; ++i) {
        // A cycle moves each dot by one spacing, so the second ends where the first began and the
        // loop joins up.
        const qreal x = startX + spacing * (i + 1 - m_phase);
        if (x < body.center().x())
            continue;
        painter.drawEllipse(QPointF(x, body.center().y()), dot / 2, dot / 2);
    }
}

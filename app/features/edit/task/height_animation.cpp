/*
 * Moves a widget from its old height to its new size hint by fixing its height at each animated
 * value, then lifts the limits so the layout governs it again. The old height waits in `m_from`
 * between the two calls and is used once.
 */
#include "features/edit/task/height_animation.h"

#include <QtCore/QVariantAnimation>
#include <QtWidgets/QLayout>
#include <QtWidgets/QWidget>

HeightAnimation::HeightAnimation(QWidget *target)
    : QObject(target)
    , m_target(target)
    , m_animation(new QVariantAnimation(this))
{
    m_animation->setDuration(durationMs);
    m_animation->setEasingCurve(QEasingCurve::InOutCubic);
    // Values that arrive while the animation is not running must not pin a block whose height was
    // released.
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        if (m_target && m_animation->state() == QAbstractAnimation::Running)
            m_target->setFixedHeight(value.toInt());
    });
    connect(m_animation, &QVariantAnimation::finished, this, [this] { release(); });
}

bool HeightAnimation::isRunning() const
{
    return m_animation->state() == QAbstractAnimation::Running;
}

void HeightAnimation::aboutToChange()
{
    // In mid-animation this is the height reached so far, so the next run continues from there
    // without a jump.
    m_from = m_target && m_target->isVisible() ? m_target->height() : -1;
}

void HeightAnimation::changed()
{
    const int from = std::exchange(m_from, -1);
    if (!m_target || from < 0)
        return;
    // Stopping early does not emit `finished`, so the limits are lifted by hand.
    m_animation->stop();
    release();
    if (QLayout *layout = m_target->layout())
        layout->activate();
    const int to = m_target->sizeHint().height();
    if (to == from)
        return;
    m_target->setFixedHeight(from);
    m_animation->setStartValue(from);
    m_animation->setEndValue(to);
    m_animation->start();
}

void HeightAnimation::release()
{
    if (!m_target)
        return;
    m_target->setMinimumHeight(0);
    m_target->setMaximumHeight(QWIDGETSIZE_MAX);
}

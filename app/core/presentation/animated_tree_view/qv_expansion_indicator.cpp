/*
 * Draws a chevron whose angle follows its node's expansion flag. The constructor takes the
 * starting angle from the node and registers a listener. Each notification then either jumps to
 * the new angle or starts an animation, whose values are stored as the progress and ask for a
 * repaint. Painting depends on that progress and the colour.
 */
#include "core/presentation/animated_tree_view/qv_expansion_indicator.h"

#include "core/presentation/animated_tree_view/tree_node.h"

#include <QtCore/QVariantAnimation>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

QVExpansionIndicator::QVExpansionIndicator(std::shared_ptr<ITreeNode> node, Qt::Alignment alignment,
                                           const QMargins &innerSpacing, QEasingCurve curve,
                                           QColor arrowColor, QWidget *parent)
    : ExpansionIndicator(parent)
    , m_node(std::move(node))
    , m_animation(new QVariantAnimation(this))
    , m_color(arrowColor)
{
    setAlignment(alignment);
    setPadding(innerSpacing);
    setFixedSize(sizeHint());
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_animation->setDuration(animationMs);
    m_animation->setEasingCurve(curve);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_progress = value.toReal();
        update();
    });
    if (m_node) {
        m_progress = m_node->isExpanded() ? 1 : 0;
        m_listener = m_node->expansionNotifier().addListener(this, [this] { expansionChanged(); });
    }
}

QVExpansionIndicator::~QVExpansionIndicator()
{
    m_animation->stop();
    // The listener calls back into this object, so it must be taken off the node, which can
    // outlive the arrow. An id of 0 means none was registered.
    if (m_node && m_listener)
        m_node->expansionNotifier().removeListener(m_listener);
}

void QVExpansionIndicator::setArrowColor(const QColor &color)
{
    m_color = color;
    update();
}

void QVExpansionIndicator::expansionChanged()
{
    const qreal target = m_node->isExpanded() ? 1 : 0;
    // A hidden arrow takes its final angle at once, as nobody would see it turn.
    if (!isVisible()) {
        m_progress = target;
        return;
    }
    m_animation->stop();
    // Starting from the current progress keeps the turn continuous when the node is toggled
    // midway: a collapse at 0.4 runs from 0.4 to 0, not from 1.
    m_animation->setStartValue(m_progress);
    m_animation->setEndValue(target);
    m_animation->start();
}

void QVExpansionIndicator::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(width() / 2.0, height() / 2.0);
    // The origin is already at the centre, so the chevron turns about its middle. Progress 0.5
    // gives 45 degrees clockwise.
    painter.rotate(90 * m_progress);
    QPen pen(m_color, 2);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    QPainterPath chevron;
    chevron.moveTo(-2.5, -5);
    chevron.lineTo(2.5, 0);
    chevron.lineTo(-2.5, 5);
    painter.drawPath(chevron);
}

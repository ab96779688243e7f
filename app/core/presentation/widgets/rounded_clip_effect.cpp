/*
 * Takes the widget's rendered picture as a brush and fills a rounded rectangle with it, which
 * gives smooth edges.
 */
#include "core/presentation/widgets/rounded_clip_effect.h"

#include <QtGui/QPainter>

RoundedClipEffect::RoundedClipEffect(qreal radius, QObject *parent)
    : QGraphicsEffect(parent)
    , m_radius(radius)
{ }

void RoundedClipEffect::draw(QPainter *painter)
{
    QPoint offset;
    const QPixmap pixmap = sourcePixmap(Qt::DeviceCoordinates, &offset, QGraphicsEffect::NoPad);
    if (pixmap.isNull())
        return;
    painter->save();
    // The offset is in device coordinates, so the painter's own transform must not be applied to
    // it again.
    painter->setWorldTransform(QTransform());
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    QBrush brush(pixmap);
    // Lines the texture up with the box, as a brush otherwise starts at the origin.
    brush.setTransform(QTransform::fromTranslate(offset.x(), offset.y()));
    painter->setBrush(brush);
    const qreal ratio = pixmap.devicePixelRatio();
    const QRectF box(offset, QSizeF(pixmap.size()) / ratio * ratio);
    painter->drawRoundedRect(box, m_radius * ratio, m_radius * ratio);
    painter->restore();
}

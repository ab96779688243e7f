/*
 * Decodes picture files at a reduced size and paints them into a box. Decoding is static and
 * touches no widget, and painting is static too, so other code can use either without an instance.
 * The widget only holds an image, a fit and a radius, and passes them to the shared painting
 * routine.
 */
#include "core/presentation/widgets/image_view.h"

#include <QtGui/QImageReader>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

ImageView::ImageView(QImage image, BoxFit fit, QWidget *parent)
    : QWidget(parent)
    , m_image(std::move(image))
    , m_fit(fit)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ImageView::setCornerRadius(qreal radius)
{
    if (m_radius == radius)
        return;
    m_radius = radius;
    update();
}

QImage ImageView::decode(const QString &path, QSize boxSize, BoxFit fit)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize original = reader.size();
    if (original.isValid() && boxSize.isValid() && !boxSize.isEmpty()) {
        // Decode no larger than needed (twice the box, for high-density screens).
        const QSize wanted = original.scaled(
            boxSize * 2, fit == BoxFit::cover ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
        if (wanted.width() < original.width())
            reader.setScaledSize(wanted);
    }
    return reader.read();
}

void ImageView::paintEvent(QPaintEvent *)
{
    if (m_image.isNull())
        return;
    QPainter painter(this);
    paintPicture(painter, m_image, rect(), m_fit, m_radius);
}

void ImageView::paintPicture(QPainter &painter, const QImage &image, const QRectF &box, BoxFit fit,
                             qreal radius)
{
    if (image.isNull() || box.isEmpty())
        return;
    // The painter belongs to the caller, so each way out after this restores its hints, clip, pen
    // and brush.
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QRectF target = box;
    if (fit != BoxFit::fill) {
        // A 200 by 100 picture in a 100 by 100 box at the origin: cover gives (-50, 0) at 200 by
        // 100, contain gives (0, 25) at 100 by 50.
        const QSizeF scaled =
            QSizeF(image.size())
                .scaled(box.size(),
                        fit == BoxFit::contain ? Qt::KeepAspectRatio : Qt::KeepAspectRatioByExpanding);
        target = QRectF(box.center().x() - scaled.width() / 2, box.center().y() - scaled.height() / 2,
                        scaled.width(), scaled.height());
    }
    if (radius <= 0) {
        // A covering picture reaches beyond the box and must be cut. Intersecting respects a clip
        // the caller has already set.
        if (fit != BoxFit::fill)
            painter.setClipRect(box, Qt::IntersectClip);
        painter.drawImage(target, image);
        painter.restore();
        return;
    }
    // The picture fills the rounded shape as a brush: one pass, no off-screen copy.
    QBrush brush(image);
    // Pixels are scaled first, then moved: a 400 by 200 image drawn at (-50, 0) in 200 by 100 puts
    // its pixel (100, 0) at 0.
    brush.setTransform(QTransform::fromTranslate(target.left(), target.top())
                           .scale(target.width() / image.width(), target.height() / image.height()));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(brush);
    // A covering picture can miss the box by a rounding error.
    if (target.adjusted(-0.5, -0.5, 0.5, 0.5).contains(box)) {
        painter.drawRoundedRect(box, radius, radius);
    } else {
        // A texture brush repeats outside its image, so the shape is limited to the picture;
        // otherwise the empty bands of a contained picture would fill with copies.
        QPainterPath rounded;
        rounded.addRoundedRect(box, radius, radius);
        QPainterPath picture;
        picture.addRect(target.intersected(box));
        painter.drawPath(rounded.intersected(picture));
    }
    painter.restore();
}

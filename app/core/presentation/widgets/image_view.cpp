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
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QRectF target = rect();
    if (m_fit != BoxFit::fill) {
        const QSizeF scaled =
            QSizeF(m_image.size())
                .scaled(target.size(),
                        m_fit == BoxFit::contain ? Qt::KeepAspectRatio : Qt::KeepAspectRatioByExpanding);
        target = QRectF(target.center().x() - scaled.width() / 2, target.center().y() - scaled.height() / 2,
                        scaled.width(), scaled.height());
    }
    if (m_radius <= 0) {
        if (m_fit != BoxFit::fill)
            painter.setClipRect(rect());
        painter.drawImage(target, m_image);
        return;
    }
    // The picture fills the rounded shape as a brush: one pass, no off-screen copy.
    QBrush brush(m_image);
    brush.setTransform(QTransform::fromTranslate(target.left(), target.top())
                           .scale(target.width() / m_image.width(), target.height() / m_image.height()));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(brush);
    const QRectF box = rect();
    // A covering picture can miss the box by a rounding error.
    if (target.adjusted(-0.5, -0.5, 0.5, 0.5).contains(box)) {
        painter.drawRoundedRect(box, m_radius, m_radius);
        return;
    }
    QPainterPath rounded;
    rounded.addRoundedRect(box, m_radius, m_radius);
    QPainterPath picture;
    picture.addRect(target.intersected(box));
    painter.drawPath(rounded.intersected(picture));
}

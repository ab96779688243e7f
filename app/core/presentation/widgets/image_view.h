#pragma once

#include "core/presentation/widgets/svg_view.h"

#include <QtGui/QImage>
#include <QtWidgets/QWidget>

class QPainter;

// A decoded picture drawn into its box with a fit, its corners optionally rounded (drawn through
// the rounded shape, with smooth edges).
class ImageView : public QWidget
{
    Q_OBJECT

public:
    ImageView(QImage image, BoxFit fit, QWidget *parent = nullptr);

    // Decodes the picture file at `path`, at no more than `boxSize` where the fit allows it; a null
    // image when it cannot be decoded.
    static QImage decode(const QString &path, QSize boxSize, BoxFit fit);

    // Paints `image` into `box` with `fit`, cut to the box; corners rounded by `radius` (none at 0)
    // with smooth edges. Widgets that paint a picture themselves (grid tiles) share it.
    static void paintPicture(QPainter &painter, const QImage &image, const QRectF &box, BoxFit fit,
                             qreal radius);

    const QImage &image() const { return m_image; }
    void setCornerRadius(qreal radius);
    qreal cornerRadius() const { return m_radius; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_image;
    BoxFit m_fit;
    qreal m_radius = 0;
};

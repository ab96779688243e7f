/*
 * Paints the assistant's icons at run time instead of loading image files, and supplies the
 * colours for its labels and surfaces. One switch draws the chosen icon in coordinates that are
 * fractions of the requested size, so a single set of numbers serves any size. The colour is baked
 * into the pixels, so a caller has to ask for a new pixmap when the theme changes.
 */
#include "features/ai/ai_icons.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QWidget>

QPixmap aiIconPixmap(AiIcon icon, const QColor &color, int size)
{
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    // The buffer is counted in device pixels while the painter works in logical ones: size 18 at
    // ratio 2 gives 36 by 36 pixels, still drawn with s = 18. Without the ratio set on the pixmap,
    // the drawing would fill only a quarter of it.
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    // The stroke grows with the icon but never falls below 1.5: size 24 gives 2, size 18 exactly
    // 1.5, and smaller ones stay there.
    QPen pen(color, qMax(1.5, s / 12), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    switch (icon) {
    case AiIcon::send: {
        QPainterPath path;
        path.moveTo(s * 0.15, s * 0.5);
        path.lineTo(s * 0.85, s * 0.5);
        path.moveTo(s * 0.55, s * 0.2);
        path.lineTo(s * 0.85, s * 0.5);
        path.lineTo(s * 0.55, s * 0.8);
        p.drawPath(path);
        break;
    }
    case AiIcon::edit: {
        QPainterPath path;
        path.moveTo(s * 0.2, s * 0.8);
        path.lineTo(s * 0.25, s * 0.6);
        path.lineTo(s * 0.65, s * 0.2);
        path.lineTo(s * 0.8, s * 0.35);
        path.lineTo(s * 0.4, s * 0.75);
        path.closeSubpath();
        p.drawPath(path);
        break;
    }
    case AiIcon::globe: {
        const QRectF r(s * 0.12, s * 0.12, s * 0.76, s * 0.76);
        p.drawEllipse(r);
        p.drawEllipse(QRectF(s * 0.34, s * 0.12, s * 0.32, s * 0.76));
        p.drawLine(QPointF(s * 0.12, s * 0.5), QPointF(s * 0.88, s * 0.5));
        break;
    }
    case AiIcon::save: {
        p.drawRoundedRect(QRectF(s * 0.18, s * 0.18, s * 0.64, s * 0.64), s * 0.08, s * 0.08);
        p.drawRect(QRectF(s * 0.32, s * 0.18, s * 0.36, s * 0.2));
        p.drawRect(QRectF(s * 0.3, s * 0.56, s * 0.4, s * 0.26));
        break;
    }
    case AiIcon::check: {
        QPainterPath path;
        path.moveTo(s * 0.2, s * 0.52);
        path.lineTo(s * 0.42, s * 0.74);
        path.lineTo(s * 0.82, s * 0.3);
        p.drawPath(path);
        break;
    }
    case AiIcon::checkCircle: {
        // The disc is filled without an outline, then the pen is recoloured for a white tick, so
        // `color` shows only as the fill.
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawEllipse(QRectF(s * 0.08, s * 0.08, s * 0.84, s * 0.84));
        pen.setColor(Qt::white);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        QPainterPath path;
        path.moveTo(s * 0.3, s * 0.52);
        path.lineTo(s * 0.45, s * 0.66);
        path.lineTo(s * 0.72, s * 0.36);
        p.drawPath(path);
        break;
    }
    case AiIcon::circle:
        p.drawEllipse(QRectF(s * 0.1, s * 0.1, s * 0.8, s * 0.8));
        break;
    case AiIcon::arrowUpLeft: {
        QPainterPath path;
        path.moveTo(s * 0.78, s * 0.78);
        path.lineTo(s * 0.25, s * 0.25);
        path.moveTo(s * 0.25, s * 0.62);
        path.lineTo(s * 0.25, s * 0.25);
        path.lineTo(s * 0.62, s * 0.25);
        p.drawPath(path);
        break;
    }
    case AiIcon::remove:
    case AiIcon::removeForever: {
        p.drawLine(QPointF(s * 0.2, s * 0.28), QPointF(s * 0.8, s * 0.28));
        p.drawLine(QPointF(s * 0.4, s * 0.28), QPointF(s * 0.42, s * 0.16));
        p.drawLine(QPointF(s * 0.42, s * 0.16), QPointF(s * 0.58, s * 0.16));
        p.drawLine(QPointF(s * 0.58, s * 0.16), QPointF(s * 0.6, s * 0.28));
        p.drawRoundedRect(QRectF(s * 0.27, s * 0.28, s * 0.46, s * 0.56), s * 0.06, s * 0.06);
        if (icon == AiIcon::removeForever) {
            p.drawLine(QPointF(s * 0.39, s * 0.45), QPointF(s * 0.61, s * 0.67));
            p.drawLine(QPointF(s * 0.61, s * 0.45), QPointF(s * 0.39, s * 0.67));
        }
        break;
    }
    case AiIcon::history: {
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. This
        // one starts at 200 degrees and runs 320 clockwise, which leaves a 40 degree gap at the
        // lower left of the dial.
        p.drawArc(QRectF(s * 0.15, s * 0.15, s * 0.7, s * 0.7), 200 * 16, -320 * 16);
        p.drawLine(QPointF(s * 0.5, s * 0.32), QPointF(s * 0.5, s * 0.5));
        p.drawLine(QPointF(s * 0.5, s * 0.5), QPointF(s * 0.64, s * 0.6));
        break;
    }
    }
    return pixmap;
}

void setAiTextColor(QWidget *label, const QColor &color)
{
    // Replaces the label's whole style sheet, so one set on it earlier is lost. HexArgb keeps the
    // alpha channel in the colour.
    label->setStyleSheet(
        QStringLiteral("color: %1; background: transparent;").arg(color.name(QColor::HexArgb)));
}

QColor aiTextColor(bool dark)
{
    return QColor::fromRgba(dark ? 0xFFFFFFFF : 0xFF070707);
}

QColor aiSurfaceColor(bool dark)
{
    return QColor::fromRgba(dark ? 0xFF2E3035 : 0xFFF0F1F4);
}

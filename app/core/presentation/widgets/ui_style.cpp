/*
 * Looks up theme values for a widget through ThemeHolder, builds fonts, colours labels and paints
 * tinted icons. The colour helpers keep nothing between calls, so a caller asks again after the
 * theme changes. Tinted icons are the exception to computing afresh: they are kept in QPixmapCache
 * under a key that includes the colour, so another theme colour simply gets its own entry.
 */
#include "core/presentation/widgets/ui_style.h"

#include "core/presentation/theme/theme_holder.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QIcon>
#include <QtGui/QPainter>
#include <QtGui/QPalette>
#include <QtGui/QPixmap>
#include <QtGui/QPixmapCache>
#include <QtWidgets/QWidget>

#include <cmath>

namespace ui {

const AppTheme &theme(const QWidget *widget)
{
    return ThemeHolder::of(widget);
}

bool isDarkMode(const QWidget *widget)
{
    return ThemeHolder::of(widget).isDark();
}

QColor themed(const QWidget *widget, QRgb dark, QRgb light)
{
    // fromRgba() takes the alpha from the value itself, so both colours need it written out:
    // 0xFF66A1FF is opaque, 0x0066A1FF invisible.
    return QColor::fromRgba(isDarkMode(widget) ? dark : light);
}

const AppColors &appColors(const QWidget *widget)
{
    return ThemeHolder::of(widget).appColors;
}

QColor withAlpha(QColor color, int alpha)
{
    color.setAlpha(alpha);
    return color;
}

QFont font(qreal pixelSize, int weight)
{
    QFont result = QGuiApplication::font();
    // Qt takes whole pixel sizes above zero: 13.5 becomes 14, and 0.3, which rounds to 0, is
    // raised to 1.
    result.setPixelSize(std::max(1, static_cast<int>(std::lround(pixelSize))));
    result.setWeight(static_cast<QFont::Weight>(weight));
    return result;
}

void setTextColor(QWidget *widget, const QColor &color)
{
    QPalette palette = widget->palette();
    // setPalette() sends the widget a palette change event, so returning early avoids needless
    // updates and an endless loop when this is called from the handler of that event.
    if (palette.color(QPalette::WindowText) == color && palette.color(QPalette::Text) == color)
        return;
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    widget->setPalette(palette);
}

void paintIcon(QPainter &painter, const QIcon &icon, const QRectF &rect, const QColor &color)
{
    if (icon.isNull() || rect.isEmpty())
        return;
    // The pixmap is made in device pixels to stay sharp: a 20 by 20 box at ratio 1.5 asks for 30
    // by 30.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QSize pixels(static_cast<int>(std::ceil(rect.width() * ratio)),
                       static_cast<int>(std::ceil(rect.height() * ratio)));
    // The same icon is painted in many rows and tiles of a list: each size and colour is tinted once.
    const QString key = QStringLiteral("qv_tinted_icon_%1_%2x%3_%4")
                            .arg(icon.cacheKey())
                            .arg(pixels.width())
                            .arg(pixels.height())
                            .arg(color.rgba());
    QPixmap tinted;
    if (!QPixmapCache::find(key, &tinted)) {
        const QPixmap source = icon.pixmap(pixels);
        if (source.isNull())
            return;
        // An icon may return another size than the one asked for, so the canvas follows the
        // source. A new pixmap has undefined content, hence the transparent fill.
        tinted = QPixmap(source.size());
        tinted.fill(Qt::transparent);
        {
            // The inner block ends this painter before the pixmap is cached and drawn.
            QPainter tint(&tinted);
            tint.drawPixmap(0, 0, source);
            // SourceIn keeps the icon's alpha and replaces its colour; with the default mode the
            // fill would paint a solid rectangle.
            tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
            tint.fillRect(tinted.rect(), color);
        }
        QPixmapCache::insert(key, tinted);
    }
    // Keep the icon's own aspect ratio inside the box.
    QSizeF size = QSizeF(tinted.size()).scaled(rect.size(), Qt::KeepAspectRatio);
    // Centres the scaled icon: a 30 by 15 pixmap in a 24 by 24 box is drawn 24 by 12, starting 6
    // below the top.
    const QRectF target(rect.center().x() - size.width() / 2, rect.center().y() - size.height() / 2,
                        size.width(), size.height());
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(target, tinted, QRectF(tinted.rect()));
    painter.restore();
}

} // namespace ui

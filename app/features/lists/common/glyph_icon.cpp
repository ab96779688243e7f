#include "features/lists/common/glyph_icon.h"

#include "core/presentation/icons/icon_helper.h"

#include <QtGui/QPainter>
#include <QtGui/QPixmap>

QIcon glyphIcon(QChar glyph, const QColor &color, int size)
{
    // Drawn at twice the size so that it stays sharp on high-density screens.
    QPixmap pixmap(size * 2, size * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(color);
    painter.setFont(IconHelper::iconFont(size));
    painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, QString(glyph));
    return QIcon(pixmap);
}

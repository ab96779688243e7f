/*
 * Draws one themed icon centred in the widget and lets mouse events through to what lies beneath.
 */
#include "core/presentation/widgets/no_image_icon.h"

#include "core/presentation/widgets/ui_icons.h"
#include "core/presentation/widgets/ui_style.h"

#include <QtGui/QPainter>

NoImageIcon::NoImageIcon(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("noImageIcon"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void NoImageIcon::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Only the height sets the size: a 300 x 100 widget gets a 40 px square at x 130, y 30.
    const qreal side = height() * 0.4;
    const QRectF box((width() - side) / 2, (height() - side) / 2, side, side);
    ui::paintIcon(painter, UiIcons::imageOutlined(), box, ui::themed(this, 0xFF5F6368, 0xFFB1B1B1));
}

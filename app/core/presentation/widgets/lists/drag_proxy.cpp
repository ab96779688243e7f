/*
 * Shows a drag picture above the other widgets of the source's window, scaled to the size it is
 * given. The widget starts hidden; showPicture sets the picture and brings it to the front, and
 * moveTo places it by global coordinates. labelPicture can draw a title as such a picture.
 */
#include "core/presentation/widgets/lists/drag_proxy.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>

#include <algorithm>

DragProxy::DragProxy(QWidget *source)
    : QWidget(source->window())
{
    // Mouse events pass through to the widgets beneath, which the picture would otherwise cover.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    hide();
}

DragProxy::~DragProxy() = default;

QPixmap DragProxy::labelPicture(const QString &title, const QFont &font, qreal devicePixelRatio)
{
    constexpr int maxTextWidth = 220;
    constexpr int paddingX = 12;
    constexpr int height = 30;
    QFont labelFont = font;
    labelFont.setPixelSize(13);
    labelFont.setWeight(QFont::DemiBold);
    const QFontMetrics metrics(labelFont);
    const QString text = metrics.elidedText(title.simplified(), Qt::ElideRight, maxTextWidth);
    // The text counts as 24 to 220 pixels wide, so the picture is 48 to 244 wide.
    const QSize size(std::max(metrics.horizontalAdvance(text), 24) + 2 * paddingX, height);
    // The pixmap is sized in device pixels: 100 x 30 at a ratio of 2 becomes 200 x 60. Setting the
    // ratio before painting lets the drawing below use logical sizes.
    QPixmap picture(size * devicePixelRatio);
    picture.setDevicePixelRatio(devicePixelRatio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x66, 0xA1, 0xFF), 2));
    painter.setBrush(QColor(255, 255, 255, 235));
    // The inset of 1 keeps the whole of the 2-pixel outline inside the picture.
    painter.drawRoundedRect(QRectF(1, 1, size.width() - 2, size.height() - 2), 10, 10);
    painter.setPen(QColor(0x1E, 0x20, 0x21));
    painter.setFont(labelFont);
    painter.drawText(QRect(paddingX, 0, size.width() - 2 * paddingX, height),
                     Qt::AlignVCenter | Qt::AlignLeft, text);
    return picture;
}

void DragProxy::showPicture(const QPixmap &picture, QSize size)
{
    m_picture = picture;
    resize(size);
    raise();
    show();
    update();
}

void DragProxy::moveTo(QPoint globalTopLeft)
{
    move(parentWidget() ? parentWidget()->mapFromGlobal(globalTopLeft) : globalTopLeft);
}

void DragProxy::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(rect(), m_picture);
}

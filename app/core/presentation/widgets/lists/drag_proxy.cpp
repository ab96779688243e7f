#include "core/presentation/widgets/lists/drag_proxy.h"

#include <QtGui/QPainter>

DragProxy::DragProxy(QWidget *source)
    : QWidget(source->window())
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    hide();
}

DragProxy::~DragProxy() = default;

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

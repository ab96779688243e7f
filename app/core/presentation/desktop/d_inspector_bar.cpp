#include "core/presentation/desktop/d_inspector_bar.h"

#include "core/presentation/desktop/desktop_style.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

DInspectorBar::DInspectorBar(DInspectorBarType type, QWidget *parent)
    : QWidget(parent)
    , m_type(type)
{
    setObjectName(QStringLiteral("DInspectorBar"));
    setContentsMargins(0, 8, 8, 8);
}

void DInspectorBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(contentsRect()), 28, 28);
    painter.fillPath(path, DesktopStyle::panelBackground());
}

#include "core/presentation/desktop/d_navigation_bar.h"

#include "core/presentation/desktop/desktop_style.h"
#include "core/presentation/icons/icon_helper.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

namespace {
constexpr int inset = 8;
constexpr qreal radius = 28;
} // namespace

DNavigationBar::DNavigationBar(DNavigationBarType type, QWidget *parent)
    : QWidget(parent)
    , m_type(type)
{
    setObjectName(QStringLiteral("DNavigationBar"));
}

QRect DNavigationBar::panelRect() const
{
    return rect().adjusted(inset, inset, 0, -inset);
}

void DNavigationBar::paintEvent(QPaintEvent *)
{
    if (width() <= inset)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(panelRect()), radius, radius);
    painter.fillPath(path, DesktopStyle::panelBackground());
    // Until the tree of this branch is built the panel shows the tree mark.
    QColor mark = DesktopStyle::idleForeground();
    mark.setAlphaF(0.35f);
    painter.setPen(mark);
    painter.setFont(IconHelper::iconFont(40));
    painter.drawText(panelRect(), Qt::AlignCenter, QString(QChar(0xE85F)));
}

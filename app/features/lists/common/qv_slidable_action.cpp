/*
 * Draws one swipe button and turns a left click into a press. The release handler calls press(),
 * which runs the callback and then closes the enclosing row. The callback may destroy the button
 * or the row, so both are watched by guarded pointers.
 */
#include "features/lists/common/qv_slidable_action.h"

#include "core/presentation/icons/icon_helper.h"
#include "features/lists/common/slidable_list_item.h"

#include <QtCore/QPointer>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

QVSlidableAction::QVSlidableAction(Fields fields, QWidget *parent)
    : QWidget(parent)
    , m_fields(std::move(fields))
{
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QSize QVSlidableAction::sizeHint() const
{
    const QMargins &m = m_fields.margin;
    // Icon plus 16 in each direction, plus margins: 28 + 16 gives 44 by 44 without margins.
    return QSize(iconSize + 16 + m.left() + m.right(), iconSize + 16 + m.top() + m.bottom());
}

void QVSlidableAction::press()
{
    const QPointer<QVSlidableAction> guard(this);
    // The row is looked up before the callback, while the button is certain to be in place.
    SlidableListItem *row = SlidableListItem::of(this);
    const QPointer<SlidableListItem> rowGuard(row);
    if (m_fields.onPressed)
        m_fields.onPressed(this);
    if (guard && m_fields.autoClose && rowGuard)
        rowGuard->close();
}

void QVSlidableAction::mousePressEvent(QMouseEvent *event)
{
    // Accepting the press keeps it from passing on to the parent widget.
    event->accept();
}

void QVSlidableAction::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // A release outside the button does nothing, so the user can back out by dragging away.
    if (isEnabled() && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        press();
}

void QVSlidableAction::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).marginsRemoved(m_fields.margin.toMarginsF());
    // Capped at half the shorter side: a box of 100 by 44 gets radius 22, not 28.
    const qreal radius = std::min<qreal>(m_fields.borderRadius, std::min(box.width(), box.height()) / 2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_fields.backgroundColor);
    painter.drawRoundedRect(box, radius, radius);
    QColor content = m_fields.foregroundColor;
    // Only the glyph or icon fades when disabled; the background keeps its colour.
    if (!isEnabled())
        content.setAlphaF(0.38);
    const QRectF iconBox(box.center().x() - iconSize / 2.0, box.center().y() - iconSize / 2.0, iconSize,
                         iconSize);
    if (!m_fields.glyph.isNull()) {
        painter.setFont(IconHelper::iconFont(iconSize));
        painter.setPen(content);
        painter.drawText(iconBox, Qt::AlignCenter, QString(m_fields.glyph));
    } else if (m_fields.icon) {
        painter.drawPixmap(iconBox.toRect(),
                           DesktopIcons::pixmap(*m_fields.icon, content, iconSize, devicePixelRatioF()));
    }
}

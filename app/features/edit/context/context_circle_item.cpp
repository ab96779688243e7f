/*
 * Draws a round choice button and runs its action on a click or key press. The item never changes
 * its own selection: the action informs the owner, which calls setSelected. That call starts an
 * animation whose values go into m_ring, and paintEvent turns m_ring into the opacity of the ring.
 * The two subclasses add no behaviour and only pick the glyph and colour for a uuid.
 */
#include "features/edit/context/context_circle_item.h"

#include "core/presentation/icons/icon_helper.h"
#include "core/presentation/widgets/ui_style.h"
#include "features/shared/edit/edit_style.h"

#include <QtCore/QVariantAnimation>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

namespace {

constexpr QChar colorGlyph(0xE802);

} // namespace

// The ring starts at its final strength, so an item created as selected shows it at once, without
// a fade.
ContextCircleItem::ContextCircleItem(const QString &uuid, QChar glyph, std::optional<QColor> color,
                                     bool selected, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent)
    , m_uuid(uuid)
    , m_glyph(glyph)
    , m_color(std::move(color))
    , m_selected(selected)
    , m_ring(selected ? 1.0 : 0.0)
    , m_onTap(std::move(onTap))
    , m_fade(new QVariantAnimation(this))
{
    setFixedSize(side, side);
    // Focus comes by the Tab key and not by a click, so clicking an item does not bring up the
    // dotted focus ring.
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(uuid);
    m_fade->setDuration(fadeMs);
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_ring = value.toReal();
        update();
    });
}

// A fade still running is picked up from the ring's present strength: an item deselected when
// m_ring is 0.4 fades from 0.4 to 0.0 without a jump. Setting the state already held returns early
// and leaves a running fade alone.
void ContextCircleItem::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    m_fade->stop();
    m_fade->setStartValue(m_ring);
    m_fade->setEndValue(selected ? 1.0 : 0.0);
    m_fade->start();
}

void ContextCircleItem::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The 1 px inset leaves room for the ring's stroke: with a side of 44 the box spans 1 to 43,
    // and the 2 px pen centred on its edge reaches exactly 0 and 44. The filled disc spans 3 to
    // 41, which leaves a 1 px gap inside the ring.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    painter.setPen(Qt::NoPen);
    const AppColors &colors = ui::appColors(this);
    painter.setBrush(editstyle::boxColor(ui::isDarkMode(this)));
    painter.drawEllipse(box.adjusted(2, 2, -2, -2));
    if (m_ring > 0) {
        QColor ring = colors.accentColor;
        ring.setAlphaF(m_ring);
        painter.setPen(QPen(ring, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(box);
    }
    // Text is drawn with the pen, which until here is either absent or the ring's, so it has to be
    // set anew for the glyph.
    painter.setPen(m_color.value_or(colors.accentColor));
    painter.setFont(IconHelper::iconFont(22));
    painter.drawText(rect(), Qt::AlignCenter, QString(m_glyph));
    if (hasFocus()) {
        painter.setPen(QPen(colors.accentColor, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(box.adjusted(-0.5, -0.5, 0.5, 0.5));
    }
}

// Releasing outside the circle's square cancels the click. After the action has run, no member is
// touched, since the item may be gone by then; the local copy keeps the function alive while it
// runs.
void ContextCircleItem::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap) {
        const auto action = m_onTap; // the action may rebuild the view that holds this item
        action();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

// Uses the same local copy of the action as the mouse handler, for the same reason. Other keys go
// to the base class, so they can still reach the parent widget.
void ContextCircleItem::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        m_onTap) {
        const auto action = m_onTap;
        action();
        return;
    }
    QWidget::keyPressEvent(event);
}

PriorityContextItem::PriorityContextItem(const QString &uuid, bool selected, std::function<void()> onTap,
                                         QWidget *parent)
    : ContextCircleItem(uuid, IconHelper::contextIconBy(uuid), IconHelper::contextColorBy(uuid), selected,
                        std::move(onTap), parent)
{ }

ColorContextItem::ColorContextItem(const QString &uuid, bool selected, std::function<void()> onTap,
                                   QWidget *parent)
    : ContextCircleItem(uuid, colorGlyph, IconHelper::contextColorBy(uuid), selected, std::move(onTap),
                        parent)
{ }

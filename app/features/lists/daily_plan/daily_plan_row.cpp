/*
 * Paints one list item as a card and turns mouse input into completing, dragging or a context
 * menu. Painting reads the item afresh and finds what it can show by casting it to the item types.
 * A left press arms the row, movement past the platform's drag distance starts a drag, and from
 * then on the row tells the target under the cursor when it is entered, left or dropped on. The
 * release either ends that drag or counts as a click on the circle.
 */
#include "features/lists/daily_plan/daily_plan_row.h"

#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/qv_drag_target.h"
#include "core/presentation/widgets/qv_drag_target_locator.h"

#include <QtGui/QContextMenuEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>

namespace {
constexpr int rowHeight = 56;
constexpr QRgb greyText = 0xFF8E8E93;

// A skipped task counts as done although it is not completed. Cancelled items do not, so their
// circle stays empty.
bool isDone(const ListItemInfo &item)
{
    const auto *dates = dynamic_cast<const DatesContainerItem *>(&item);
    const auto *task = dynamic_cast<const TaskItemInfo *>(&item);
    return (dates && dates->completed) || (task && task->isSkipped);
}
} // namespace

DailyPlanRow::DailyPlanRow(ListItemRef item, Callbacks callbacks, QWidget *parent)
    : QWidget(parent)
    , m_item(std::move(item))
    , m_callbacks(std::move(callbacks))
{
    setFixedHeight(rowHeight);
    setAttribute(Qt::WA_Hover);
}

QSize DailyPlanRow::sizeHint() const
{
    return QSize(320, rowHeight);
}

QRect DailyPlanRow::checkRect() const
{
    // At the fixed height of 56 the circle's top is (56 - 22) / 2 = 17, which centres it
    // vertically.
    return QRect(16, (height() - 22) / 2, 22, 22);
}

void DailyPlanRow::paintEvent(QPaintEvent *)
{
    const AppTheme &theme = ThemeHolder::current();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect()).adjusted(4, 2, -4, -2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme.isDark() ? theme.appColors.panelBackgroundColor : QColor(Qt::white));
    painter.drawRoundedRect(card, 12, 12);

    // Each cast gives null when the item lacks that part, so every use below tests the pointer
    // first. The item itself must not be null.
    const auto *dates = dynamic_cast<const DatesContainerItem *>(m_item.get());
    const auto *status = dynamic_cast<const ObjectStatusContainerItem *>(m_item.get());
    const bool done = isDone(*m_item);
    const bool isProject = dynamic_cast<const ProjectItemInfo *>(m_item.get()) != nullptr;
    const QColor accent = theme.appColors.accentColor;

    // The completion circle (a rounded square for projects), filled when done.
    const QRect check = checkRect();
    painter.setPen(QPen(done ? accent : QColor::fromRgba(greyText), 2));
    painter.setBrush(done ? accent : Qt::transparent);
    if (isProject)
        painter.drawRoundedRect(check, 5, 5);
    else
        painter.drawEllipse(check);
    if (done) {
        painter.setPen(QPen(Qt::white, 2));
        const auto *task = dynamic_cast<const TaskItemInfo *>(m_item.get());
        // A dash marks a skipped task and a tick a completed one, as both fill the circle.
        if (task && task->isSkipped)
            painter.drawLine(check.center() + QPoint(-5, 0), check.center() + QPoint(5, 0));
        else
            painter.drawPolyline(QPolygon({ check.center() + QPoint(-5, 0), check.center() + QPoint(-1, 4),
                                            check.center() + QPoint(5, -4) }));
    }

    // QRect::right() is left + width - 1, here 37, so the text starts at 51. In a row 320 wide
    // that leaves 320 - 51 - 16 = 253 pixels for it.
    const int textLeft = check.right() + 14;
    const QRect textRect(textLeft, 0, width() - textLeft - 16, height());
    QFont titleFont = font();
    titleFont.setPixelSize(15);
    // A cancelled item is struck out too, but keeps the normal text colour unless it is also done.
    titleFont.setStrikeOut(done || (status && status->cancelled));
    painter.setFont(titleFont);
    painter.setPen(done ? QColor::fromRgba(greyText) : theme.appColors.contrastTextColor);
    const bool hasDates = dates && dates->datesInfo;
    // With dates the title takes y 8 to 28 and the dates 28 to 48; without them the title is
    // centred in the whole row.
    const QRect titleRect = hasDates ? textRect.adjusted(0, 8, 0, -height() / 2) : textRect;
    painter.drawText(titleRect, Qt::AlignVCenter | Qt::AlignLeft,
                     painter.fontMetrics().elidedText(m_item->title, Qt::ElideRight, titleRect.width()));
    if (hasDates) {
        QFont small = font();
        small.setPixelSize(12);
        painter.setFont(small);
        const DatesInfo &info = *dates->datesInfo;
        painter.setPen(info.status == DatesStatus::overdue     ? theme.appColors.destructiveColor
                           : info.status == DatesStatus::today ? accent
                                                               : QColor::fromRgba(greyText));
        painter.drawText(textRect.adjusted(0, height() / 2, 0, -8), Qt::AlignVCenter | Qt::AlignLeft,
                         info.datesTitle);
    }
}

void DailyPlanRow::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    m_pressPosition = event->position().toPoint();
}

void DailyPlanRow::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed)
        return;
    // Once begun, a drag lasts until the release, even if the cursor comes back to where it was
    // pressed.
    if (!m_dragging &&
        (event->position().toPoint() - m_pressPosition).manhattanLength() >=
            QApplication::startDragDistance()) {
        m_dragging = true;
        setCursor(Qt::ClosedHandCursor);
    }
    if (m_dragging)
        dragTo(event->globalPosition().toPoint());
}

void DailyPlanRow::dragTo(QPoint globalPosition)
{
    QVDragTarget *target = QVDragTargetLocator::findDragTargetAtPosition(globalPosition, this);
    // Moves inside the same target, or over no target at all, stop here, so didEnter runs once per
    // entry and not on each mouse move.
    if (target == m_target)
        return;
    // The pointer is a QPointer, so a target destroyed during the drag reads as null here. One
    // that did not accept the item is not told that it left.
    if (m_target && m_target->isAccepted())
        m_target->didLeave();
    m_target = target;
    if (target) {
        // The result is not waited for; whether the target accepted is asked later, on leaving or
        // dropping.
        auto task = target->didEnter(QVDragData { m_item, true });
        Q_UNUSED(task);
    }
}

void DailyPlanRow::mouseReleaseEvent(QMouseEvent *event)
{
    // The drag state is copied and reset before any handler runs, so the row is already idle when
    // the drop or the completion is carried out.
    const bool wasDragging = m_dragging;
    m_pressed = false;
    m_dragging = false;
    unsetCursor();
    if (wasDragging) {
        if (m_target && m_target->isAccepted())
            m_target->didDrop(QVDragData { m_item, true });
        m_target = nullptr;
        // Leaving here keeps a drag that ends over the row's own circle from completing the item.
        return;
    }
    // The clickable area is 8 pixels larger on each side than the circle, 38 by 38 instead of 22
    // by 22.
    if (event->button() == Qt::LeftButton &&
        checkRect().adjusted(-8, -8, 8, 8).contains(event->position().toPoint()) && m_callbacks.onComplete)
        m_callbacks.onComplete();
}

void DailyPlanRow::contextMenuEvent(QContextMenuEvent *event)
{
    if (m_callbacks.onShowContextMenu)
        m_callbacks.onShowContextMenu(event->globalPos());
}

/*
 * Draws one quarter of the matrix and turns taps, keys and drops on it into callbacks. The type
 * fixes the cell's place: importance picks the row and urgency the column, and the rounded corner,
 * the label's corner and the counters' corner all follow from those two answers. The drag
 * callbacks handed to the base class switch the hover flag, and painting reads that flag together
 * with the stored counter texts. A change to either therefore has to ask for a repaint.
 */
#include "features/lists/priority_context/priority_matrix_cell.h"

#include "core/domain/util/localization_helper.h"
#include "core/presentation/widgets/lists/list_item_info.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

namespace {

constexpr int nameInset = 16;
constexpr int countersInset = 10;
constexpr int badgeSpacing = 6;
constexpr int badgeRadius = 4;
constexpr int badgePaddingX = 6;
constexpr int badgePaddingY = 2;

bool isTop(PriorityType type)
{
    return PriorityTypes::isImportant(type);
}

bool isLeft(PriorityType type)
{
    return PriorityTypes::isUrgent(type);
}

// The cell's box with only its outer corner curved.
QPainterPath cellPath(const QRectF &box, PriorityType type)
{
    const qreal r = PriorityMatrixCell::cornerRadius;
    const bool top = isTop(type);
    const bool left = isLeft(type);
    QPainterPath path;
    path.addRoundedRect(box, r, r);
    // Square off the three inner corners by adding their squares.
    QPainterPath squares;
    const QSizeF corner(r, r);
    // Each test leaves out the one square that would cover the outer corner. For priority1 both
    // top and left are true, so the top-left square is skipped and the other three fill in their
    // curves.
    if (!(top && left))
        squares.addRect(QRectF(box.topLeft(), corner));
    if (!(top && !left))
        squares.addRect(QRectF(QPointF(box.right() - r, box.top()), corner));
    if (!(!top && left))
        squares.addRect(QRectF(QPointF(box.left(), box.bottom() - r), corner));
    if (!(!top && !left))
        squares.addRect(QRectF(QPointF(box.right() - r, box.bottom() - r), corner));
    // United into one outline, the shape has no inner edges, which matters because the focus ring
    // strokes this same path.
    return path.united(squares);
}

} // namespace

PriorityMatrixCell::PriorityMatrixCell(PriorityType type, std::function<void()> onTap,
                                       std::function<void(const ListItemRef &row)> onDrop, QWidget *parent)
    : QVDragTarget(
          nullptr,
          [this](QVDragData data) -> QCoro::Task<bool> {
              // A drag without an item is refused too, as a cast of a null pointer gives null. The
              // flag is read during the drag, so a later setAcceptsDrops() counts without new
              // callbacks.
              const bool accepted = m_acceptsDrops &&
                  (dynamic_cast<const TaskItemInfo *>(data.item.get()) ||
                   dynamic_cast<const ProjectItemInfo *>(data.item.get()));
              // Only an accepted row darkens the cell; the drop and leave callbacks below undo it.
              if (accepted)
                  setHovered(true);
              co_return accepted;
          },
          [this, onDrop = std::move(onDrop)](const QVDragData &data) {
              setHovered(false);
              if (onDrop && data.item)
                  onDrop(data.item);
          },
          [this] { setHovered(false); }, parent)
    , m_type(type)
    , m_onTap(std::move(onTap))
{
    setFixedHeight(cellHeight);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(PriorityTypes::displayText(type));
    // Gives both badges a text before the first real counters arrive.
    setCounters(0, 0);
}

void PriorityMatrixCell::setCounters(qint64 tasks, qint64 projects)
{
    m_taskText = LocalizationHelper::tasks(tasks);
    m_projectText = LocalizationHelper::projects(projects);
    update();
}

QColor PriorityMatrixCell::shownColor() const
{
    const QColor color = PriorityTypes::color(m_type);
    if (!m_hovered)
        return color;
    // Black of alpha 20 over the colour.
    const qreal keep = 1.0 - 20.0 / 255.0;
    // The result stays opaque. With keep at about 0.92, the red cell's 255, 82, 112 becomes
    // roughly 235, 76, 103.
    return QColor::fromRgbF(float(color.redF() * keep), float(color.greenF() * keep),
                            float(color.blueF() * keep));
}

QSize PriorityMatrixCell::sizeHint() const
{
    return { 160, cellHeight };
}

void PriorityMatrixCell::setHovered(bool hovered)
{
    // Repeated calls with the same value cost no repaint.
    if (m_hovered == hovered)
        return;
    m_hovered = hovered;
    update();
}

void PriorityMatrixCell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half the gap is taken from each side, so two cells that touch show 0.75 + 0.75 = 1.5 pixels
    // between their colours.
    const QRectF box = QRectF(rect()).adjusted(gap / 2, gap / 2, -gap / 2, -gap / 2);
    painter.fillPath(cellPath(box, m_type), shownColor());
    if (hasFocus()) {
        painter.setPen(QPen(QColor(0, 0, 0, 110), 2, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        // Inset by 3, the 2 pixel wide line stays inside the coloured shape.
        painter.drawPath(cellPath(box.adjusted(3, 3, -3, -3), m_type));
    }

    const bool top = isTop(m_type);
    const bool left = isLeft(m_type);
    // The label sits in the corner towards the matrix's centre.
    QFont nameFont = font();
    nameFont.setPixelSize(24);
    nameFont.setBold(true);
    painter.setFont(nameFont);
    painter.setPen(Qt::black);
    const QRectF nameBox = box.adjusted(nameInset, nameInset, -nameInset, -nameInset);
    painter.drawText(nameBox,
                     (top ? Qt::AlignBottom : Qt::AlignTop) | (left ? Qt::AlignRight : Qt::AlignLeft),
                     PriorityTypes::displayText(m_type));

    // The counters sit in the outer corner, tasks first.
    QFont badgeFont = font();
    badgeFont.setPixelSize(12);
    painter.setFont(badgeFont);
    const QFontMetrics metrics(badgeFont);
    const int badgeHeight = metrics.height() + 2 * badgePaddingY;
    const QStringList texts { m_taskText, m_projectText };
    // In the bottom row the stack is measured up from the lower edge. With a badge height of 19 it
    // starts 10 + 38 + 6 = 54 above that edge, so the second badge ends exactly 10 above it.
    const qreal firstY =
        top ? box.top() + countersInset : box.bottom() - countersInset - 2 * badgeHeight - badgeSpacing;
    for (int i = 0; i < texts.size(); ++i) {
        const qreal width = metrics.horizontalAdvance(texts[i]) + 2 * badgePaddingX;
        const qreal x = left ? box.left() + countersInset : box.right() - countersInset - width;
        const QRectF badge(x, firstY + i * (badgeHeight + badgeSpacing), width, badgeHeight);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, 128));
        painter.drawRoundedRect(badge, badgeRadius, badgeRadius);
        painter.setPen(Qt::black);
        painter.drawText(badge, Qt::AlignCenter, texts[i]);
    }
}

void PriorityMatrixCell::mousePressEvent(QMouseEvent *event)
{
    // Pressing another button while the left one is held clears the flag, which cancels the tap.
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void PriorityMatrixCell::mouseReleaseEvent(QMouseEvent *event)
{
    // A tap needs press and release of the left button on this cell; dragging the pointer off
    // before the release calls nothing.
    const bool tapped =
        m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (tapped && m_onTap)
        m_onTap();
}

void PriorityMatrixCell::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) &&
        m_onTap) {
        m_onTap();
        return;
    }
    QVDragTarget::keyPressEvent(event);
}

/*
 * Slides a row sideways with the mouse and lays its button panes out beside it. handlePointer()
 * turns press, move and release into an offset, setOffset() stores it, and placeChildren() derives
 * the geometry of the row and both panes from it. m_offset is where the row stands now and
 * m_target where its animation ends; the row counts as open while either is non-zero. becameOpen()
 * hooks up the scroll signal and an application-wide event filter, and close() undoes both, so
 * opening and closing have to go through these two.
 */
#include "features/lists/common/slidable_list_item.h"

#include "core/presentation/widgets/lists/pointer_watcher.h"
#include "core/presentation/widgets/lists/qv_list_view.h"
#include "core/presentation/widgets/lists/sliver_scroll_view.h"
#include "core/presentation/widgets/ui_style.h"
#include "features/lists/common/qv_slidable_action.h"

#include <QtCore/QVariantAnimation>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>

namespace {

constexpr int settleMs = 180;

QWidget *pane(const QList<QVSlidableAction *> &actions)
{
    auto *view = new QWidget;
    auto *layout = new QHBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QVSlidableAction *action : actions)
        layout->addWidget(action, action->fields().flex);
    return view;
}

QVSlidableAction *button(QColor background, QChar glyph, std::optional<DesktopIcons::Icon> icon,
                         SlidableListItem::Callback onPressed, QMargins margin)
{
    QVSlidableAction::Fields fields;
    fields.backgroundColor = std::move(background);
    fields.glyph = glyph;
    fields.icon = icon;
    fields.onPressed = std::move(onPressed);
    fields.margin = margin;
    return new QVSlidableAction(std::move(fields));
}

// The list the row belongs to: its swipe rows form one group.
QWidget *groupOf(const QWidget *row)
{
    for (QWidget *current = row->parentWidget(); current; current = current->parentWidget()) {
        if (qobject_cast<QVListView *>(current))
            return current;
    }
    // A row outside a QVListView shares its group with the other swipe rows of its window.
    return row->window();
}

} // namespace

SlidableListItem::SlidableListItem(Fields fields, QWidget *parent)
    : QWidget(parent)
    , m_fields(std::move(fields))
    , m_animation(new QVariantAnimation(this))
{
    // The counts come from the callbacks alone, so the extent ratios and the drag limits are known
    // before any pane is built.
    m_leadingCount =
        int(bool(m_fields.onComplete)) + int(bool(m_fields.onSkip)) + int(bool(m_fields.onFavorite));
    m_trailingCount = int(bool(m_fields.onDelete)) + int(bool(m_fields.onEdit));
    // Without a builder an empty widget stands in, because the layout and size methods use m_child
    // without a null check.
    m_child = m_fields.childBuilder ? m_fields.childBuilder() : new QWidget;
    m_child->setParent(this);
    m_child->raise();
    m_animation->setDuration(settleMs);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { setOffset(value.toInt()); });
    new PointerWatcher(
        this, [this](QWidget *receiver, QMouseEvent *event) { return handlePointer(receiver, event); });
}

// Builds both panes in one go, so finding either of them means the work is done. It is const
// because the const getters call it, which is why m_leading and m_trailing are mutable. A side
// without callbacks keeps a null pane, and callers have to check for that.
void SlidableListItem::ensurePanes() const
{
    if (m_leading || m_trailing || (m_leadingCount == 0 && m_trailingCount == 0))
        return;
    auto *self = const_cast<SlidableListItem *>(this);
    const AppColors &colors = ui::appColors(this);
    const QMargins leadingMargin(8, 4, 0, 4);
    QList<QVSlidableAction *> leading;
    if (m_fields.onComplete) {
        leading.append(button(QColor::fromRgba(completeColor),
                              QChar(m_fields.isCompleted ? reopenGlyph : completeGlyph), std::nullopt,
                              m_fields.onComplete, leadingMargin));
    }
    if (m_fields.onSkip) {
        leading.append(button(QColor::fromRgba(skipColor),
                              QChar(m_fields.isSkipped ? unskipGlyph : skipGlyph), std::nullopt,
                              m_fields.onSkip, leadingMargin));
    }
    if (m_fields.onFavorite) {
        leading.append(button(m_fields.isFavorite ? colors.destructiveColor : QColor::fromRgba(favoriteColor),
                              QChar(), DesktopIcons::star, m_fields.onFavorite, leadingMargin));
    }
    const QMargins trailingMargin(0, 4, 8, 4);
    QList<QVSlidableAction *> trailing;
    if (m_fields.onDelete)
        trailing.append(button(colors.destructiveColor, QChar(), DesktopIcons::deleteBin, m_fields.onDelete,
                               trailingMargin));
    if (m_fields.onEdit)
        trailing.append(
            button(colors.accentColor, QChar(editGlyph), std::nullopt, m_fields.onEdit, trailingMargin));
    if (!leading.isEmpty()) {
        m_leading = pane(leading);
        m_leading->setParent(self);
        m_leading->hide();
    }
    if (!trailing.isEmpty()) {
        m_trailing = pane(trailing);
        m_trailing->setParent(self);
        m_trailing->hide();
    }
    // New children stack on top of their siblings, so the row has to be raised above the panes
    // again.
    m_child->raise();
    // The panes may be built while the row is already moved, so they take their place from the
    // current offset at once.
    self->placeChildren();
}

QWidget *SlidableListItem::leadingPane() const
{
    ensurePanes();
    return m_leading;
}

QWidget *SlidableListItem::trailingPane() const
{
    ensurePanes();
    return m_trailing;
}

SlidableListItem::~SlidableListItem()
{
    if (m_filtering)
        qApp->removeEventFilter(this);
}

QList<QVSlidableAction *> SlidableListItem::leadingActions() const
{
    ensurePanes();
    return m_leading ? m_leading->findChildren<QVSlidableAction *>(Qt::FindDirectChildrenOnly)
                     : QList<QVSlidableAction *>();
}

QList<QVSlidableAction *> SlidableListItem::trailingActions() const
{
    ensurePanes();
    return m_trailing ? m_trailing->findChildren<QVSlidableAction *>(Qt::FindDirectChildrenOnly)
                      : QList<QVSlidableAction *>();
}

// Complete together with favourite takes half the row; any other leading combination takes a
// quarter. A row 400 pixels wide thus opens by 200 or 100.
double SlidableListItem::leadingExtentRatio() const
{
    if (m_leadingCount == 0)
        return 0;
    return m_fields.onComplete && m_fields.onFavorite ? 0.5 : 0.25;
}

// A single button gets 0.3 of the width, two get 0.2 each: 120 or 160 pixels of a 400-pixel row.
double SlidableListItem::trailingExtentRatio() const
{
    if (m_trailingCount == 0)
        return 0;
    return m_trailingCount > 1 ? 0.2 * m_trailingCount : 0.3;
}

int SlidableListItem::leadingWidth() const
{
    return qRound(width() * leadingExtentRatio());
}

int SlidableListItem::trailingWidth() const
{
    return qRound(width() * trailingExtentRatio());
}

void SlidableListItem::openLeading()
{
    if (!leadingPane())
        return;
    becameOpen();
    animateTo(leadingWidth());
}

void SlidableListItem::openTrailing()
{
    if (!trailingPane())
        return;
    becameOpen();
    animateTo(-trailingWidth());
}

// Also runs on a row that is partly open or already closed. Removing the filter and the scroll
// connection first means that no further scroll or tap calls back into this row while it slides
// shut.
void SlidableListItem::close()
{
    if (m_filtering) {
        qApp->removeEventFilter(this);
        m_filtering = false;
    }
    if (m_scrollSource)
        disconnect(m_scrollSource, nullptr, this, nullptr);
    m_scrollSource = nullptr;
    m_swiping = false;
    m_tracking = false;
    animateTo(0);
}

// A swipe gets here twice, when the drag starts and again when the release opens the pane, so the
// guards on m_scrollSource and m_filtering keep the connection and the filter from being installed
// a second time.
void SlidableListItem::becameOpen()
{
    // One open row per list.
    for (SlidableListItem *other : groupOf(this)->findChildren<SlidableListItem *>()) {
        if (other != this && other->isOpen())
            other->close();
    }
    if (!m_scrollSource) {
        // The nearest enclosing scroll view is the one that matters; the search stops there.
        for (QWidget *current = parentWidget(); current; current = current->parentWidget()) {
            if (auto *view = qobject_cast<SliverScrollView *>(current)) {
                m_scrollSource = view;
                connect(view, &SliverScrollView::scrollOffsetChanged, this, [this] { close(); });
                break;
            }
        }
    }
    if (!m_filtering) {
        qApp->installEventFilter(this);
        m_filtering = true;
    }
    Q_EMIT opened();
}

void SlidableListItem::animateTo(int target)
{
    // Set before the animation starts, so isOpen() is already true while m_offset is still 0. On
    // closing it is the other way round: the row stays open until m_offset reaches 0.
    m_target = target;
    m_animation->stop();
    if (m_offset == target)
        return;
    // Starting from the current offset lets an animation that is interrupted halfway turn back
    // without a jump.
    m_animation->setStartValue(m_offset);
    m_animation->setEndValue(target);
    m_animation->start();
}

void SlidableListItem::setOffset(int offset)
{
    m_offset = offset;
    placeChildren();
}

// The panes sit edge to edge with the row. With a width of 400, a leading pane of 100 and an
// offset of 40, the pane starts at -60 and ends at 40, where the row begins. At an offset of -40
// the trailing pane starts at 360. A pane is visible only while the row is moved to its side.
void SlidableListItem::placeChildren()
{
    const int w = width();
    const int h = height();
    m_child->setGeometry(m_offset, 0, w, h);
    // The panes slide in with the row, as a drawer.
    if (m_leading) {
        m_leading->setGeometry(m_offset - leadingWidth(), 0, leadingWidth(), h);
        m_leading->setVisible(m_offset > 0);
    }
    if (m_trailing) {
        m_trailing->setGeometry(w + m_offset, 0, trailingWidth(), h);
        m_trailing->setVisible(m_offset < 0);
    }
}

void SlidableListItem::resizeEvent(QResizeEvent *)
{
    // An open pane keeps its share of the new width.
    if (m_target > 0)
        m_offset = m_target = leadingWidth();
    else if (m_target < 0)
        m_offset = m_target = -trailingWidth();
    placeChildren();
}

bool SlidableListItem::handlePointer(QWidget *receiver, QMouseEvent *event)
{
    const bool inPane = (m_leading && (receiver == m_leading || m_leading->isAncestorOf(receiver))) ||
        (m_trailing && (receiver == m_trailing || m_trailing->isAncestorOf(receiver)));
    // Events on the action buttons pass through untouched, so that a press there is a click and
    // not the start of a drag.
    if (inPane)
        return false;
    const QPoint global = event->globalPosition().toPoint();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (event->button() == Qt::LeftButton) {
            m_tracking = true;
            m_swiping = false;
            m_pressPosition = global;
            // Drags are measured from here, so a row that is already open moves on from its open
            // position.
            m_pressOffset = m_offset;
        }
        return false;
    case QEvent::MouseMove: {
        if (!m_tracking || !(event->buttons() & Qt::LeftButton))
            return false;
        const QPoint delta = global - m_pressPosition;
        // The drag has to be longer than the threshold and more sideways than vertical. With a
        // threshold of 10, a move of (12, 5) starts a swipe, while (12, 12) and (10, 0) do not.
        if (!m_swiping) {
            // Sideways past the drag distance, before the list's hold picks the row up.
            if (std::abs(delta.x()) <= QApplication::startDragDistance() ||
                std::abs(delta.x()) <= std::abs(delta.y()))
                return false;
            m_swiping = true;
            ensurePanes();
            // A settling animation would otherwise keep calling setOffset() and pull the row away
            // from the pointer.
            m_animation->stop();
            becameOpen();
        }
        // A side without buttons has width 0, so the row cannot move that way. With a leading pane
        // of 100, a press at offset 100 and a drag of +30 stay at 100.
        setOffset(std::clamp(m_pressOffset + delta.x(), -trailingWidth(), leadingWidth()));
        return false;
    }
    case QEvent::MouseButtonRelease: {
        m_tracking = false;
        if (!m_swiping)
            return false;
        m_swiping = false;
        // The pane has to show more than half to open: of 100 pixels, 51 open it and 50 let it
        // fall back. The animation covers the remaining distance.
        if (m_leading && m_offset > leadingWidth() / 2)
            openLeading();
        else if (m_trailing && m_offset < -trailingWidth() / 2)
            openTrailing();
        else
            close();
        // The swipe is no tap on the row.
        return true;
    }
    default:
        return false;
    }
}

// Installed on the application, so it sees the events of all its objects while the row is open.
// Escape is consumed here, so it closes the pane and goes no further; a mouse press is passed on
// and still does its normal work.
bool SlidableListItem::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_filtering || !isOpen())
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        close();
        return true;
    }
    if (event->type() == QEvent::MouseButtonPress && !m_swiping) {
        // A tap anywhere but on the open pane's buttons closes it.
        auto *target = qobject_cast<QWidget *>(watched);
        const bool onPane = target &&
            ((m_leading && (target == m_leading || m_leading->isAncestorOf(target))) ||
             (m_trailing && (target == m_trailing || m_trailing->isAncestorOf(target))));
        // Windows themselves and objects that are not widgets are left out; the press counts once
        // it reaches a child widget.
        if (target && !onPane && target->isWindow() == false)
            close();
    }
    return QWidget::eventFilter(watched, event);
}

// The search starts at `widget` itself, so a swipe row finds itself; a null widget gives null.
SlidableListItem *SlidableListItem::of(const QWidget *widget)
{
    for (const QWidget *current = widget; current; current = current->parentWidget()) {
        if (auto *row = qobject_cast<SlidableListItem *>(const_cast<QWidget *>(current)))
            return row;
    }
    return nullptr;
}

QWidget *SlidableListItem::rowOf(QWidget *view)
{
    if (auto *row = qobject_cast<SlidableListItem *>(view))
        return row->child();
    return view;
}

// This and the following size methods ask the row alone, so the panes never change the height of
// the list item.
bool SlidableListItem::hasHeightForWidth() const
{
    return m_child->hasHeightForWidth();
}

int SlidableListItem::heightForWidth(int width) const
{
    return m_child->heightForWidth(width);
}

QSize SlidableListItem::sizeHint() const
{
    return m_child->sizeHint();
}

QSize SlidableListItem::minimumSizeHint() const
{
    return m_child->minimumSizeHint();
}

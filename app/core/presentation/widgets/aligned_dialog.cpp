/*
 * Places a dialog's content by an anchor widget inside an overlay route. showAlignedDialog creates
 * the route, lets the builder fill it and pushes it; contentGeometry then works out where the
 * content goes. The outer margins travel as a dynamic property of the content, so the route can
 * read them from a plain QWidget. They are taken off for placing and for testing clicks, and added
 * back to the final rectangle.
 */
#include "core/presentation/widgets/aligned_dialog.h"

#include "core/presentation/widgets/overlay_route.h"
#include "core/presentation/widgets/root_navigator.h"

#include <QtCore/QPointer>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QWidget>

#include <algorithm>

namespace {
constexpr int dialogWindowMargin = 8;
constexpr char outerMarginsProperty[] = "alignedDialogOuterMargins";

// The right and bottom points are left + width and top + height, one pixel past QRect::right() and
// bottom(): a rectangle at x 100, 40 wide, gives 140 and not 139. An axis without an edge flag
// uses the centre.
QPoint pointOf(const QRect &rect, Qt::Alignment alignment)
{
    int x = rect.center().x();
    if (alignment & Qt::AlignLeft)
        x = rect.left();
    else if (alignment & Qt::AlignRight)
        x = rect.left() + rect.width();
    int y = rect.center().y();
    if (alignment & Qt::AlignTop)
        y = rect.top();
    else if (alignment & Qt::AlignBottom)
        y = rect.top() + rect.height();
    return { x, y };
}

// The horizontal flags are kept. An alignment with neither top nor bottom comes back unchanged, so
// flipping it yields the same place.
Qt::Alignment flippedVertically(Qt::Alignment alignment)
{
    const Qt::Alignment horizontal = alignment & Qt::AlignHorizontal_Mask;
    if (alignment & Qt::AlignTop)
        return horizontal | Qt::AlignBottom;
    if (alignment & Qt::AlignBottom)
        return horizontal | Qt::AlignTop;
    return alignment;
}

class AlignedDialogRoute : public OverlayRoute
{
public:
    AlignedDialogRoute(QWidget *anchor, Qt::Alignment follower, Qt::Alignment target)
        : OverlayRoute({ .barrierColor = Qt::transparent, .barrierDismissible = true, .closeOnEscape = true })
        , m_anchor(anchor)
        , m_follower(follower)
        , m_target(target)
    {
        setObjectName(QStringLiteral("AlignedDialogRoute"));
    }

protected:
    QRect contentGeometry() const override
    {
        if (!content())
            return {};
        // The anchor may have left meanwhile; the dialog then stays where it was last placed.
        if (m_anchor && m_anchor->isVisible() && parentWidget())
            m_anchorRect = QRect(m_anchor->mapTo(parentWidget(), QPoint(0, 0)), m_anchor->size());
        const QMargins outer = alignedDialogOuterMargins(content());
        const QSize available = size() - QSize(2 * dialogWindowMargin, 2 * dialogWindowMargin);
        // The size hint covers the outer room too; that is removed first, so the limit applies to
        // the visible box.
        QSize size = content()->sizeHint().shrunkBy(outer).boundedTo(available);
        // The height is asked for the full width, room included, and the vertical room is then
        // taken off to get the height of the box.
        if (content()->hasHeightForWidth())
            size.setHeight(std::min(available.height(),
                                    content()->heightForWidth(size.width() + outer.left() + outer.right()) -
                                        outer.top() - outer.bottom()));

        QRect placed = place(size, m_follower, m_target);
        const QRect inside =
            rect().adjusted(dialogWindowMargin, dialogWindowMargin, -dialogWindowMargin, -dialogWindowMargin);
        // In a route 600 high the inside ends at y 591. A box 100 high under an anchor spanning
        // 530 to 560 would start at 560 and overrun; flipped, it covers 430 to 529 and is taken.
        // The flip must fit vertically, otherwise the first side stays; sideways overflow is left
        // to the clamp below.
        if (!inside.contains(placed)) {
            const QRect other = place(size, flippedVertically(m_follower), flippedVertically(m_target));
            if (inside.top() <= other.top() && other.bottom() <= inside.bottom())
                placed = other;
        }
        // QRect::right() is the last pixel inside, hence the + 1. The max keeps the upper bound
        // from dropping below the lower one, which std::clamp does not allow; a box too wide then
        // starts at the left margin.
        placed.moveLeft(std::clamp(placed.left(), inside.left(),
                                   std::max(inside.left(), inside.right() - size.width() + 1)));
        placed.moveTop(std::clamp(placed.top(), inside.top(),
                                  std::max(inside.top(), inside.bottom() - size.height() + 1)));
        return placed.marginsAdded(outer);
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // A click in the room around the box (its shadow) is a click beside the dialog.
        if (content()) {
            const QRect room = content()->geometry();
            const QPoint at = event->position().toPoint();
            if (room.contains(at) &&
                !room.marginsRemoved(alignedDialogOuterMargins(content())).contains(at)) {
                // The return keeps the base class from handling the same release once the route
                // has been closed.
                close();
                return;
            }
        }
        OverlayRoute::mouseReleaseEvent(event);
    }

private:
    // Subtracting the content's own point from the anchor's gives the top left corner. With the
    // default alignments, an anchor at (300, 50) of 40 x 20 and a box 200 wide give (319, 70) -
    // (99, 0) = (220, 70).
    QRect place(QSize size, Qt::Alignment follower, Qt::Alignment target) const
    {
        const QPoint onAnchor = pointOf(m_anchorRect, target);
        const QPoint onContent = pointOf(QRect(QPoint(0, 0), size), follower);
        return QRect(onAnchor - onContent, size);
    }

    QPointer<QWidget> m_anchor;
    Qt::Alignment m_follower;
    Qt::Alignment m_target;
    // Mutable because the const contentGeometry() refreshes it while the anchor is visible and
    // falls back on it afterwards.
    mutable QRect m_anchorRect;
};
} // namespace

void setAlignedDialogOuterMargins(QWidget *content, QMargins margins)
{
    content->setProperty(outerMarginsProperty, QVariant::fromValue(margins));
}

QMargins alignedDialogOuterMargins(const QWidget *content)
{
    // A content without the property yields an invalid QVariant, which converts to zero margins.
    return content->property(outerMarginsProperty).value<QMargins>();
}

QCoro::Task<QVariant> showAlignedDialog(AlignedDialogBuilder builder, QWidget *context,
                                        Qt::Alignment followerAlignment, Qt::Alignment targetAlignment)
{
    auto *route = new AlignedDialogRoute(context, followerAlignment, targetAlignment);
    route->setContent(builder(route));
    return RootNavigator::of(context)->push(route);
}

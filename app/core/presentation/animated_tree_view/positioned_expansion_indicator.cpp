/*
 * Overlays an indicator widget on a content widget that fills the whole area. place() sets both
 * geometries and runs after new content, a resize or a layout request; indicatorGeometry works out
 * the indicator's rectangle from its alignment, padding and size hints. The size queries ask the
 * content alone, so the indicator does not enlarge the row.
 */
#include "core/presentation/animated_tree_view/positioned_expansion_indicator.h"

#include "core/presentation/animated_tree_view/content_layout_size.h"

#include <QtCore/QEvent>

#include <algorithm>

ExpansionIndicator::ExpansionIndicator(QWidget *parent)
    : QWidget(parent)
{ }

ExpansionIndicator::~ExpansionIndicator() = default;

void ExpansionIndicator::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    // An indicator that has no parent yet only stores the value, which takes effect when it is
    // placed.
    if (parentWidget())
        parentWidget()->updateGeometry();
}

void ExpansionIndicator::setPadding(const QMargins &padding)
{
    m_padding = padding;
    if (parentWidget())
        parentWidget()->updateGeometry();
}

PositionedExpansionIndicator::PositionedExpansionIndicator(QWidget *parent)
    : QWidget(parent)
{ }

PositionedExpansionIndicator::~PositionedExpansionIndicator() = default;

void PositionedExpansionIndicator::setContent(QWidget *content, ExpansionIndicator *indicator)
{
    // Old widgets are deleted later: one of them may be the receiver of the event that replaced it.
    if (m_content && m_content != content) {
        // Reached only when the widget really changes: passing the current one again must not
        // delete it.
        m_content->hide();
        m_content->deleteLater();
    }
    if (m_indicator && m_indicator != indicator) {
        m_indicator->hide();
        m_indicator->deleteLater();
    }
    m_content = content;
    m_indicator = indicator;
    for (QWidget *widget : { m_content.data(), static_cast<QWidget *>(m_indicator.data()) }) {
        if (widget) {
            widget->setParent(this);
            widget->show();
        }
    }
    // The content covers the whole area, so new content would otherwise be stacked above an
    // indicator that was kept.
    if (m_indicator)
        m_indicator->raise();
    place();
    updateGeometry();
}

QRect PositionedExpansionIndicator::indicatorGeometry(const ExpansionIndicator &indicator, const QSize &size)
{
    const QMargins padding = indicator.padding();
    const QSize hint = indicator.sizeHint().expandedTo(indicator.minimumSizeHint());
    const Qt::Alignment horizontal = indicator.alignment() & Qt::AlignHorizontal_Mask;
    const Qt::Alignment vertical = indicator.alignment() & Qt::AlignVertical_Mask;
    // A side counts as an anchor unless the opposite one is asked for, so no alignment means top
    // left. Centre anchors both sides, which stretches the indicator over the inner size instead
    // of centring it at its hint.
    const bool toLeft = horizontal != Qt::AlignRight;
    const bool toRight = horizontal == Qt::AlignRight || horizontal == Qt::AlignHCenter;
    const bool toTop = vertical != Qt::AlignBottom;
    const bool toBottom = vertical == Qt::AlignBottom || vertical == Qt::AlignVCenter;

    // Padding larger than the area gives 0, not a negative size.
    const int innerWidth = std::max(0, size.width() - padding.left() - padding.right());
    const int innerHeight = std::max(0, size.height() - padding.top() - padding.bottom());
    // For a size of 200 x 40, a right padding of 8, a 24 x 24 hint and right plus vertical centre
    // alignment: w = 24, h = 40, x = 200 - 8 - 24 = 168, y = 0.
    const int w = toLeft && toRight ? innerWidth : std::min(hint.width(), innerWidth);
    const int h = toTop && toBottom ? innerHeight : std::min(hint.height(), innerHeight);
    const int x = toLeft ? padding.left() : size.width() - padding.right() - w;
    const int y = toTop ? padding.top() : size.height() - padding.bottom() - h;
    return { x, y, w, h };
}

QSize PositionedExpansionIndicator::sizeHint() const
{
    return m_content ? layoutHint(m_content) : QSize(0, 0);
}

QSize PositionedExpansionIndicator::minimumSizeHint() const
{
    return m_content ? m_content->minimumSizeHint() : QSize(0, 0);
}

bool PositionedExpansionIndicator::hasHeightForWidth() const
{
    return m_content && m_content->hasHeightForWidth();
}

int PositionedExpansionIndicator::heightForWidth(int width) const
{
    if (!m_content)
        return 0;
    // The content gets the full width, as the indicator lies over it and takes no room away.
    return layoutHeightForWidth(m_content, width);
}

void PositionedExpansionIndicator::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

bool PositionedExpansionIndicator::event(QEvent *event)
{
    // Either child can ask for a new layout this way, so both the announced size and the placement
    // are renewed.
    if (event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        place();
    }
    return QWidget::event(event);
}

void PositionedExpansionIndicator::place()
{
    if (m_content)
        m_content->setGeometry(rect());
    if (m_indicator)
        m_indicator->setGeometry(indicatorGeometry(*m_indicator, size()));
}

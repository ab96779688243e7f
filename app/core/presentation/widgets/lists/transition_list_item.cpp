/*
 * Lays out the frame around one list row and tracks when that row must be measured again.
 * Progress, natural height and resizes all end in placeChild, the one place that positions the
 * child. The frame does not change its own height here; it reports through a flag and a signal
 * that a new measurement is due.
 */
#include "core/presentation/widgets/lists/transition_list_item.h"

#include <QtCore/QEvent>

#include <algorithm>
#include <cmath>

TransitionListItem::TransitionListItem(QWidget *parent)
    : QWidget(parent)
{ }

TransitionListItem::~TransitionListItem() = default;

QWidget *TransitionListItem::setChild(QWidget *child)
{
    QWidget *previous = m_child;
    if (previous == child)
        return nullptr;
    m_child = child;
    if (child) {
        child->setParent(this);
        placeChild();
        child->show();
    }
    m_needsMeasure = true;
    return previous;
}

void TransitionListItem::setProgress(qreal progress)
{
    progress = std::clamp(progress, 0.0, 1.0);
    if (progress == m_progress)
        return;
    m_progress = progress;
    placeChild();
}

void TransitionListItem::setNaturalHeight(int height)
{
    if (height == m_naturalHeight)
        return;
    m_naturalHeight = height;
    placeChild();
}

void TransitionListItem::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeChild();
}

bool TransitionListItem::event(QEvent *event)
{
    // A child that changed what it needs (a longer text, a shown part) asks its parent to lay out
    // again; the list measures the row anew.
    if (event->type() == QEvent::LayoutRequest && !m_needsMeasure && m_child &&
        naturalHeightOf(m_child, width()) != m_naturalHeight) {
        // Raised before the signal, so further layout requests stay silent until the list clears
        // the flag.
        m_needsMeasure = true;
        Q_EMIT measureRequested();
    }
    return QWidget::event(event);
}

// A fixed height wins outright; otherwise height-for-width is tried, then the size hint if that
// gives a negative value.
int TransitionListItem::naturalHeightOf(QWidget *widget, int width)
{
    widget->ensurePolished();
    if (widget->minimumHeight() == widget->maximumHeight())
        return widget->minimumHeight();
    int height = widget->hasHeightForWidth() ? widget->heightForWidth(width) : -1;
    if (height < 0)
        height = widget->sizeHint().height();
    return std::clamp(height, std::max(0, widget->minimumHeight()), widget->maximumHeight());
}

void TransitionListItem::placeChild()
{
    if (!m_child)
        return;
    // At progress 0.25 and width 400 the child sits 300 pixels to the right.
    const int offset = int(std::lround((1.0 - m_progress) * width()));
    m_child->setGeometry(offset, 0, width(), m_naturalHeight);
}

/*
 * Turns drag positions into timed scroll steps. `dragStarted` must come first, since updates
 * outside a drag are ignored; each update then starts or stops the timer, and `tick` moves the
 * view.
 */
#include "features/lists/files/resources_auto_scroll.h"

#include "core/presentation/widgets/lists/sliver_scroll_view.h"

#include <QtCore/QTimer>

ResourcesAutoScroll::ResourcesAutoScroll(SliverScrollView *view, QObject *parent)
    : QObject(parent)
    , m_view(view)
    , m_timer(new QTimer(this))
{
    m_timer->setInterval(intervalMs);
    connect(m_timer, &QTimer::timeout, this, &ResourcesAutoScroll::tick);
}

bool ResourcesAutoScroll::isTimerRunning() const
{
    return m_timer->isActive();
}

void ResourcesAutoScroll::dragStarted()
{
    m_dragging = true;
}

void ResourcesAutoScroll::dragUpdated(int y, int windowHeight)
{
    if (!m_dragging)
        return;
    // In a window 800 high, 99 scrolls up, 701 scrolls down, and 100 to 700 stops. Where the zones
    // overlap, the top one wins.
    if (y < edgeZone) {
        m_scrolling = true;
        start(true);
    } else if (y > windowHeight - edgeZone) {
        m_scrolling = true;
        start(false);
    } else {
        m_scrolling = false;
        cancel();
    }
}

void ResourcesAutoScroll::dragEnded()
{
    m_dragging = false;
    m_scrolling = false;
    cancel();
}

void ResourcesAutoScroll::start(bool up)
{
    if (m_timer->isActive())
        return;
    m_up = up;
    m_timer->start();
}

void ResourcesAutoScroll::cancel()
{
    m_timer->stop();
}

void ResourcesAutoScroll::tick()
{
    if (!m_view || !m_dragging || !m_scrolling) {
        cancel();
        return;
    }
    const int offset = m_view->scrollOffset();
    // Only the timer stops here; `m_scrolling` stays set, and the next update in an edge zone
    // starts the timer again.
    if (m_up ? offset <= 0 : offset >= m_view->maximumScrollOffset()) {
        cancel();
        return;
    }
    m_view->setScrollOffset(m_up ? qMax(0, offset - step)
                                 : qMin(m_view->maximumScrollOffset(), offset + step));
}

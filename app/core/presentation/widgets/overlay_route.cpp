/*
 * Runs a window layer whose state is one number, m_progress: 0 is fully out, 1 is in place.
 * enter() and close() move it through animateTo(), and every step of the animation re-places the
 * content and repaints the barrier, so the two stay in step. Subclasses change only the resting
 * rectangle from contentGeometry(); placeContent() adds the slide to it. The closed signal goes
 * out once per route, from close() or, failing that, from the destructor.
 */
#include "core/presentation/widgets/overlay_route.h"

#include <QtCore/QVariantAnimation>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

OverlayRoute::OverlayRoute(const OverlayRouteOptions &options, QWidget *parent)
    : QWidget(parent)
    , m_options(options)
    , m_animation(new QVariantAnimation(this))
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_NoMousePropagation);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_progress = value.toReal();
        placeContent();
        update();
    });
}

OverlayRoute::~OverlayRoute()
{
    // A route destroyed without close(), for example along with its parent, still reports an empty
    // result, so whoever waits on closed is not left waiting.
    if (!m_closedEmitted) {
        m_closedEmitted = true;
        Q_EMIT closed(QVariant());
    }
}

void OverlayRoute::setContent(QWidget *content)
{
    m_content = content;
    content->setParent(this);
    // The route has no layout of its own, so eventFilter() has to watch the content for layout
    // requests and place it again.
    content->installEventFilter(this);
    content->show();
    placeContent();
}

OverlayRoute *OverlayRoute::of(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        // The walk starts at the widget itself, so a route finds itself, and with nested routes
        // the innermost wins.
        if (auto *route = qobject_cast<OverlayRoute *>(const_cast<QWidget *>(w)))
            return route;
    }
    return nullptr;
}

void OverlayRoute::enter()
{
    if (m_options.transition == RouteTransition::none || m_options.enterMs <= 0) {
        m_progress = 1.0;
        placeContent();
        return;
    }
    m_progress = 0.0;
    placeContent();
    animateTo(1.0, m_options.enterMs, m_options.enterCurve);
}

void OverlayRoute::close(const QVariant &result)
{
    if (m_closing)
        return;
    // Both flags are set before closed is emitted: a slot that calls close() again returns at
    // once, and the destructor does not emit a second time. From here on, clicks pass through the
    // leaving route.
    m_closing = true;
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_closedEmitted = true;
    Q_EMIT closed(result);
    if (m_options.transition == RouteTransition::none || m_options.exitMs <= 0) {
        hide();
        deleteLater();
        return;
    }
    // Connected only when closing, since the entrance uses the same animation and its end must not
    // hide and delete the route.
    connect(m_animation, &QVariantAnimation::finished, this, [this] {
        hide();
        deleteLater();
    });
    animateTo(0.0, m_options.exitMs, m_options.exitCurve);
}

void OverlayRoute::animateTo(qreal target, int durationMs, const QEasingCurve &curve)
{
    m_animation->stop();
    // Starting from the current progress avoids a jump: a route closed at 0.4 of its entrance
    // leaves from 0.4, though over the full exit time.
    m_animation->setStartValue(m_progress);
    m_animation->setEndValue(target);
    m_animation->setDuration(durationMs);
    m_animation->setEasingCurve(curve);
    m_animation->start();
}

QRect OverlayRoute::contentGeometry() const
{
    if (!m_content)
        return {};
    const int inset = m_options.contentInset;
    // The inset counts on both sides: 16 in an 800 x 600 route leaves 768 x 568 for the content.
    const QSize available = this->size() - QSize(2 * inset, 2 * inset);
    // The width the content will take (a fixed width wins over its hint), so that the height for
    // that width is the height it needs.
    QSize size = m_content->sizeHint()
                     .expandedTo(m_content->minimumSize())
                     .boundedTo(m_content->maximumSize())
                     .boundedTo(available);
    if (m_content->hasHeightForWidth())
        size.setHeight(std::min(available.height(), m_content->heightForWidth(size.width())));
    return QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
}

void OverlayRoute::placeContent()
{
    if (!m_content)
        return;
    QRect geometry = contentGeometry();
    // In an 800 px high route, content 400 px high rests at y 200. Sliding by its own height
    // starts it at 600, still partly visible; sliding from the bottom edge starts it at 800, just
    // out of view. At progress 0.5 half of that distance remains.
    int travel = 0;
    if (m_options.transition == RouteTransition::slideByOwnHeight)
        travel = geometry.height();
    else if (m_options.transition == RouteTransition::slideFromBottomEdge)
        travel = height() - geometry.top();
    geometry.translate(0, static_cast<int>((1.0 - m_progress) * travel));
    m_content->setGeometry(geometry);
}

void OverlayRoute::resizeEvent(QResizeEvent *)
{
    placeContent();
}

void OverlayRoute::paintEvent(QPaintEvent *)
{
    if (m_options.barrierColor.alpha() == 0)
        return;
    QPainter painter(this);
    QColor barrier = m_options.barrierColor;
    // An easing curve may overshoot 0 to 1, which suits a position but not an opacity, hence the
    // clamp.
    barrier.setAlphaF(barrier.alphaF() * std::clamp(m_progress, 0.0, 1.0));
    painter.fillRect(rect(), barrier);
}

void OverlayRoute::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void OverlayRoute::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // Only the release position decides, and without content the whole route counts as barrier.
    const bool onBarrier = !m_content || !m_content->geometry().contains(event->position().toPoint());
    if (onBarrier && m_options.barrierDismissible)
        close();
}

void OverlayRoute::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && m_options.closeOnEscape) {
        close();
        return;
    }
    event->accept(); // keys never reach the views under the route
}

bool OverlayRoute::focusNextPrevChild(bool next)
{
    // The pages under the route are out of reach while it is open: the keyboard cycles inside it.
    QList<QWidget *> stops;
    // The focus chain is a ring through the whole window, so the walk ends on coming back to the
    // route. Widgets with a focus proxy are skipped because their focus lands on the proxy.
    for (QWidget *w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        if (isAncestorOf(w) && !w->focusProxy() && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() &&
            w->isVisible())
            stops.append(w);
    }
    // With nothing to stop at, the route takes the focus itself; returning true keeps Qt from
    // looking for a target outside it.
    if (stops.isEmpty()) {
        setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    qsizetype index = -1;
    // The focused widget may not be a stop itself, so the search climbs to the nearest ancestor
    // that is one.
    for (const QWidget *w = focusWidget(); w && index < 0 && w != this; w = w->parentWidget())
        index = stops.indexOf(const_cast<QWidget *>(w));
    const qsizetype count = stops.size();
    // With three stops, forward from 2 gives (2 + 1 + 3) % 3 = 0 and back from 0 gives (0 - 1 + 3)
    // % 3 = 2; adding count keeps the remainder from going negative. Without a current stop, Tab
    // takes the first and Shift+Tab the last.
    const qsizetype target = index < 0 ? (next ? 0 : count - 1) : (index + (next ? 1 : -1) + count) % count;
    stops[target]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

bool OverlayRoute::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_content && event->type() == QEvent::LayoutRequest)
        placeContent();
    return QWidget::eventFilter(watched, event);
}

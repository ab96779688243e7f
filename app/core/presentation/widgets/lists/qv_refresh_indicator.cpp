/*
 * Recognises a downward mouse drag on the wrapped list and runs it through a small state machine.
 * handlePointer moves between dragging and armed as the pull grows or shrinks; on release,
 * released either cancels or goes to loading, and refreshFinished leads from there back to idle.
 * All movement passes through setProgress, called by the drag itself or by the one animation, and
 * place turns the progress into positions. The spin timer runs in every state but idle.
 */
#include "core/presentation/widgets/lists/qv_refresh_indicator.h"

#include "core/presentation/widgets/lists/pointer_watcher.h"
#include "core/presentation/widgets/lists/pull_to_refresh_source.h"
#include "core/presentation/widgets/lists/sliver_scroll_view.h"
#include "core/presentation/widgets/widget_environment.h"

#include <QtCore/QTimer>
#include <QtCore/QVariantAnimation>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>

#include <cmath>

namespace {

// The synchronisation icon of the indicator: two arrows chasing each other round a circle, drawn
// in the text colour and turned by `angle`.
class SyncSpinner : public QWidget
{
public:
    using QWidget::QWidget;

    // In degrees. The timer adds 6 every 16 ms, so a full turn takes 60 ticks, about a second.
    qreal angle = 0;
    // Set together with the opacity by setProgress; both are 0 at rest, when nothing is painted.
    qreal iconSize = 0;
    qreal opacity = 0;

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (iconSize <= 0.5 || opacity <= 0)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(std::min(1.0, opacity));
        painter.translate(width() / 2.0, height() / 2.0);
        painter.rotate(angle);
        const qreal radius = iconSize * 0.34;
        QPen pen(palette().color(QPalette::WindowText), std::max(1.0, iconSize / 12));
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        const QRectF circle(-radius, -radius, 2 * radius, 2 * radius);
        for (int half = 0; half < 2; ++half) {
            // Qt counts arcs in sixteenths of a degree, counter-clockwise: the halves run from 20
            // to 150 and from 200 to 330 degrees, leaving gaps for the heads.
            painter.drawArc(circle, (half * 180 + 20) * 16, 130 * 16);
            // Arrow head at the end of the arc, pointing along it.
            const qreal end = qDegreesToRadians(half * 180 + 150.0);
            // The sine is negated because widget coordinates grow downwards while arc angles turn
            // counter-clockwise.
            const QPointF tip(radius * std::cos(end), -radius * std::sin(end));
            const QPointF along(-std::sin(end), -std::cos(end));
            const qreal head = iconSize * 0.14;
            for (const qreal turn : { 35.0, -35.0 }) {
                // Each stroke starts at the tip and runs back along the arc; setAngle turns it
                // about the tip by 35 degrees to either side.
                QLineF line(tip, tip - along * head);
                line.setAngle(line.angle() + turn);
                painter.drawLine(line);
            }
        }
    }
};

// Takes the task by value so that the coroutine keeps it alive while waiting. It completes with
// true after success and failure alike, so the indicator cannot be left spinning by an exception.
QCoro::Task<bool> runRefreshGuarded(QCoro::Task<> task)
{
    try {
        co_await std::move(task);
    } catch (...) {
        // A failed refresh ends like a finished one; the application state reports the error.
    }
    co_return true;
}

} // namespace

QVRefreshIndicator::QVRefreshIndicator(SliverScrollView *child, QWidget *parent)
    : QWidget(parent)
    , m_child(child)
    , m_spinner(new SyncSpinner(this))
    , m_animation(new QVariantAnimation(this))
    , m_spin(new QTimer(this))
{
    child->setParent(this);
    m_spinner->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_spin->setInterval(16);
    connect(m_spin, &QTimer::timeout, this, [this] {
        // The member is a plain QWidget pointer because SyncSpinner is known only inside this
        // source file.
        auto *spinner = static_cast<SyncSpinner *>(m_spinner);
        spinner->angle = std::fmod(spinner->angle + 6, 360);
        spinner->update();
    });
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { setProgress(value.toReal()); });
    child->addPointerHandler(
        this, [this](QWidget *receiver, QMouseEvent *event) { return handlePointer(receiver, event); });
    m_slop = QApplication::startDragDistance();
}

QVRefreshIndicator::~QVRefreshIndicator() = default;

void QVRefreshIndicator::setPullEnabled(bool enabled)
{
    m_enabled = enabled;
    // A pull in progress is rolled back; a refresh already loading runs to its end.
    if (!enabled && (m_state == State::dragging || m_state == State::armed))
        animateTo(0, cancelDurationMs, State::idle);
}

void QVRefreshIndicator::setSource(PullToRefreshSource *source)
{
    // Set even for a null source, so that a later show event no longer replaces it with the
    // environment's.
    m_sourceHandedIn = true;
    adoptSource(source);
}

PullToRefreshSource *QVRefreshIndicator::source() const
{
    return m_source;
}

void QVRefreshIndicator::adoptSource(PullToRefreshSource *source)
{
    // Each show may bring the same source again; it is not connected twice, but its sign-in state
    // is read anew.
    if (source == m_source) {
        updatePullEnabled();
        return;
    }
    disconnect(m_sourceConnection);
    m_source = source;
    if (source)
        m_sourceConnection = connect(source, &PullToRefreshSource::signedInChanged, this,
                                     &QVRefreshIndicator::updatePullEnabled);
    updatePullEnabled();
}

void QVRefreshIndicator::updatePullEnabled()
{
    setPullEnabled(m_source && m_source->isSignedIn());
}

bool QVRefreshIndicator::event(QEvent *event)
{
    // Shown means placed: the environment of the window the list now stands in.
    if (event->type() == QEvent::Show && !m_sourceHandedIn)
        adoptSource(WidgetEnvironment::of(this).refresh.get());
    return QWidget::event(event);
}

QSize QVRefreshIndicator::sizeHint() const
{
    return m_child->sizeHint();
}

QSize QVRefreshIndicator::minimumSizeHint() const
{
    return m_child->minimumSizeHint();
}

void QVRefreshIndicator::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

// Returns true for the events that belong to a pull. The press itself goes through, since it may
// still turn out to be a click, and so does a release that comes before the pull has begun.
bool QVRefreshIndicator::handlePointer(QWidget *receiver, QMouseEvent *event)
{
    // Global positions are used because the list moves under the mouse during the pull, which
    // would distort local ones.
    const QPoint global = event->globalPosition().toPoint();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        m_pressed = m_enabled && m_state == State::idle && event->button() == Qt::LeftButton &&
            m_child->scrollOffset() == 0;
        m_pressPosition = global;
        return false;
    case QEvent::MouseMove: {
        if (!m_pressed)
            return false;
        const QPoint moved = global - m_pressPosition;
        if (m_state == State::idle) {
            // With a slop of 10, moving 10 down is too little, and 20 down with 25 sideways is no
            // pull; the press stays a candidate for later moves.
            if (moved.y() <= m_slop || std::abs(moved.x()) > moved.y())
                return false;
            // The list may have scrolled since the press; this press can then no longer become a
            // pull.
            if (m_child->scrollOffset() != 0) {
                m_pressed = false;
                return false;
            }
            // The receiver did get the press, so it is told that it ended elsewhere and does not
            // take it for a click.
            cancelMousePress(receiver, global);
            setState(State::dragging);
        }
        if (m_state != State::dragging && m_state != State::armed)
            return false;
        // At a height of 600 the pull arms after 100 pixels beyond the slop: with a slop of 10, 60
        // down gives 0.5, 110 gives 1, and from 160 on it stays at 1.5. The lower bound of 1
        // avoids dividing by zero.
        const qreal armedAt = std::max(1.0, height() / 6.0);
        const qreal progress = std::clamp((moved.y() - m_slop) / armedAt, 0.0, maximumProgress);
        setProgress(progress);
        // Moving back up disarms the pull, so the user can still change their mind before letting
        // go.
        setState(progress >= 1 ? State::armed : State::dragging);
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (!m_pressed)
            return false;
        m_pressed = false;
        if (m_state == State::dragging || m_state == State::armed) {
            released();
            return true;
        }
        return false;
    default:
        return false;
    }
}

void QVRefreshIndicator::released()
{
    if (m_state != State::armed) {
        animateTo(0, cancelDurationMs, State::idle);
        setState(State::cancelling);
        return;
    }
    setState(State::loading);
    // A pull beyond the arming point settles back to 1 and stays there while the refresh runs.
    animateTo(1, settleDurationMs, State::loading);
    PullToRefreshSource *source = m_source;
    // The source is held by a guarded pointer and may have been destroyed during the pull; the
    // indicator then just closes.
    if (!source) {
        refreshFinished();
        return;
    }
    // Passing the indicator as context keeps the continuation from running after it has been
    // destroyed.
    QCoro::connect(runRefreshGuarded(source->refresh()), this, [this](bool) { refreshFinished(); });
}

void QVRefreshIndicator::refreshFinished()
{
    setState(State::finishing);
    animateTo(0, finishDurationMs, State::idle);
}

void QVRefreshIndicator::animateTo(qreal target, int durationMs, State after)
{
    // The earlier finished handler is removed first, or it would also fire and set the state of an
    // animation that was replaced. Starting from the current progress avoids a jump when one
    // movement interrupts another.
    m_animation->stop();
    disconnect(m_animation, &QVariantAnimation::finished, this, nullptr);
    m_animation->setStartValue(m_progress);
    m_animation->setEndValue(target);
    m_animation->setDuration(durationMs);
    connect(m_animation, &QVariantAnimation::finished, this, [this, after] {
        if (m_state != State::loading || after != State::loading)
            setState(after);
    });
    m_animation->start();
}

void QVRefreshIndicator::setState(State state)
{
    // Mouse moves repeat the same state many times; returning here keeps stateChanged to real
    // changes.
    if (state == m_state)
        return;
    m_state = state;
    if (state == State::idle)
        m_spin->stop();
    else if (!m_spin->isActive())
        m_spin->start();
    Q_EMIT stateChanged(state);
}

void QVRefreshIndicator::setProgress(qreal progress)
{
    m_progress = progress;
    auto *spinner = static_cast<SyncSpinner *>(m_spinner);
    // The icon stops growing at 1 while the list may go on to 1.5. At 0.5 the icon is 16 pixels
    // and half opaque and the list is 30 pixels down; at 1.5 they are 32 and 90.
    const qreal shown = std::clamp(progress, 0.0, 1.0);
    spinner->iconSize = iconSize * shown;
    spinner->opacity = shown;
    place();
    spinner->update();
}

void QVRefreshIndicator::place()
{
    const int offset = int(std::lround(displacement * m_progress));
    m_spinner->setGeometry(0, 0, width(), offset);
    // The list keeps its full height and slides past the bottom edge, so its rows need no new
    // layout during a pull.
    m_child->setGeometry(0, offset, width(), height());
    m_spinner->raise();
}

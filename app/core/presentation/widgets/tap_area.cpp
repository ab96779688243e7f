#include "core/presentation/widgets/tap_area.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPropertyAnimation>
#include <QtCore/QTimer>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QGraphicsOpacityEffect>

namespace {
// Runs the action after the delay even when the area is gone by then.
void runLater(const std::function<void()> &action)
{
    QTimer::singleShot(TapArea::tapDelayMs, QCoreApplication::instance(), [action] { action(); });
}
} // namespace

TapArea::TapArea(QWidget *child, QWidget *parent)
    : QWidget(parent)
    , m_doubleTapTimer(new QTimer(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setChild(child);
    m_doubleTapTimer->setSingleShot(true);
    m_doubleTapTimer->setInterval(doubleTapTimeoutMs);
    m_doubleTapTimer->setTimerType(Qt::PreciseTimer);
    connect(m_doubleTapTimer, &QTimer::timeout, this, [this] {
        m_waitingForSecondTap = false;
        if (m_onTap)
            runLater(m_onTap);
    });
}

TapArea::~TapArea() = default;

void TapArea::setChild(QWidget *child)
{
    if (m_child == child)
        return;
    if (m_child)
        m_child->deleteLater();
    m_child = child;
    if (child)
        layout()->addWidget(child);
}

void TapArea::setOnTap(std::function<void()> onTap)
{
    m_onTap = std::move(onTap);
}

void TapArea::setOnDoubleTap(std::function<void()> onDoubleTap)
{
    m_onDoubleTap = std::move(onDoubleTap);
}

void TapArea::setMouseCursor(Qt::CursorShape shape)
{
    setCursor(shape);
}

bool TapArea::reactsAt(const QPoint &position) const
{
    if (m_hitTest != HitTestBehavior::deferToChild)
        return rect().contains(position);
    const QWidget *hit = childAt(position);
    return hit != nullptr;
}

bool TapArea::event(QEvent *event)
{
    if (!m_onTap)
        return QWidget::event(event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton || !reactsAt(mouse->position().toPoint()))
            break;
        press(mouse->position().toPoint());
        event->accept();
        return true;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (m_downPosition && QLineF(QPointF(*m_downPosition), mouse->position()).length() > touchSlop) {
            cancel();
        }
        if (m_downPosition) {
            event->accept();
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton || !m_downPosition)
            break;
        release(mouse->position().toPoint());
        event->accept();
        return true;
    }
    default:
        break;
    }
    return QWidget::event(event);
}

void TapArea::press(const QPoint &position)
{
    m_downPosition = position;
    m_secondPress = m_waitingForSecondTap;
    setOpacity(pressedOpacity);
}

void TapArea::release(const QPoint &)
{
    m_downPosition.reset();
    startReset();
    recogniseTap();
}

void TapArea::cancel()
{
    m_downPosition.reset();
    m_secondPress = false;
    startReset();
}

void TapArea::recogniseTap()
{
    if (!m_onDoubleTap) {
        runLater(m_onTap);
        return;
    }
    if (m_secondPress && m_waitingForSecondTap) {
        m_doubleTapTimer->stop();
        m_waitingForSecondTap = false;
        m_secondPress = false;
        m_onDoubleTap();
        return;
    }
    m_waitingForSecondTap = true;
    m_doubleTapTimer->start();
}

void TapArea::setOpacity(qreal opacity)
{
    m_opacity = opacity;
    if (!m_effect) {
        m_effect = new QGraphicsOpacityEffect(this);
        m_effect->setOpacity(1.0);
        setGraphicsEffect(m_effect);
        m_animation = new QPropertyAnimation(m_effect, "opacity", this);
        m_animation->setDuration(fadeMs);
        connect(m_animation, &QPropertyAnimation::finished, this, [this] {
            // A resting area draws without the effect.
            if (m_opacity >= 1.0 && m_effect)
                m_effect->setEnabled(false);
        });
    }
    m_effect->setEnabled(true);
    m_animation->stop();
    m_animation->setStartValue(m_effect->opacity());
    m_animation->setEndValue(opacity);
    m_animation->start();
}

void TapArea::startReset()
{
    QTimer::singleShot(resetDelayMs, this, [this] { setOpacity(1.0); });
}

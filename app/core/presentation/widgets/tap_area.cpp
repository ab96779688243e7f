#include "core/presentation/widgets/tap_area.h"

#include "core/presentation/accessibility/accessible_description.h"
#include "core/presentation/widgets/delayed_call.h"
#include "core/presentation/widgets/focus_ring.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPropertyAnimation>
#include <QtCore/QTimer>
#include <QtGui/QAccessible>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QAccessibleWidget>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QGraphicsOpacityEffect>
#include <QtWidgets/QLabel>

namespace {
// Runs the action after the delay even when the area is gone by then.
void runLater(const std::function<void()> &action)
{
    delayed_call::start(TapArea::tapDelayMs, QCoreApplication::instance(), [action] { action(); });
}

bool isTapActivationKey(int key)
{
    return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Select;
}

// What screen readers see of a tap area: a button named by its label, which can be pressed.
class TapAreaAccessible : public QAccessibleWidget
{
public:
    explicit TapAreaAccessible(TapArea *area)
        : QAccessibleWidget(area, QAccessible::Button)
    { }
    TapArea *area() const { return static_cast<TapArea *>(widget()); }
    QAccessible::Role role() const override
    {
        if (!area()->hasTapAction())
            return QAccessible::Grouping;
        return area()->accessibleChecked() ? QAccessible::CheckBox : QAccessible::Button;
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        if (const std::optional<bool> checked = area()->accessibleChecked()) {
            state.checkable = true;
            state.checked = *checked;
        }
        return state;
    }
    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name)
            return area()->accessibleLabel();
        return QAccessibleWidget::text(kind);
    }
    QStringList actionNames() const override
    {
        if (!area()->hasTapAction())
            return QAccessibleWidget::actionNames();
        return QStringList { pressAction() } + QAccessibleWidget::actionNames();
    }
    void doAction(const QString &actionName) override
    {
        if (actionName == pressAction())
            area()->activate();
        else
            QAccessibleWidget::doAction(actionName);
    }
};

QAccessibleInterface *tapAreaAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String("TapArea") && object && object->isWidgetType())
        return new TapAreaAccessible(static_cast<TapArea *>(object));
    return nullptr;
}

} // namespace

TapArea::TapArea(QWidget *child, QWidget *parent)
    : QAbstractButton(parent)
    , m_doubleTapTimer(new QTimer(this))
{
    // A plain box, sized by its child, not a push button. A button's background role would give
    // every label inside it ButtonText as its foreground, over the colours the labels are given.
    setBackgroundRole(QPalette::Window);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setFocusPolicy(Qt::NoFocus);
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(tapAreaAccessible);
        return true;
    }();
    Q_UNUSED(accessibleInstalled);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setChild(child);
    m_doubleTapTimer->setSingleShot(true);
    m_doubleTapTimer->setInterval(doubleTapTimeoutMs);
    m_doubleTapTimer->setTimerType(Qt::PreciseTimer);
    connect(m_doubleTapTimer, &QTimer::timeout, this, [this] {
        m_doubleTapToken.reset();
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
    // Only an area that does something is a stop for the keyboard.
    setFocusPolicy(m_onTap && m_tabStop ? Qt::TabFocus : Qt::NoFocus);
    if (!m_onTap && m_focusRing)
        m_focusRing->setShown(false);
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
    // Anywhere over the child's box: a glyph or label that lets the mouse through still counts.
    if (m_child && m_child->isVisible() && m_child->geometry().contains(position))
        return true;
    return childAt(position) != nullptr;
}

bool TapArea::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        // The mouse follows the tap rules below, never the push-button ones; an area without a
        // tap action passes the mouse on to what lies below it.
        if (!m_onTap) {
            event->ignore();
            return false;
        }
        break;
    default:
        return QAbstractButton::event(event);
    }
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

void TapArea::paintEvent(QPaintEvent *)
{
    // The child draws the area; the focus ring draws itself above it.
}

void TapArea::keyPressEvent(QKeyEvent *event)
{
    if (!m_onTap || !isTapActivationKey(event->key()) || event->modifiers() & ~Qt::KeypadModifier) {
        event->ignore();
        return;
    }
    if (!event->isAutoRepeat() && m_activationKey == 0) {
        m_activationKey = event->key();
        setOpacity(pressedOpacity);
    }
    event->accept();
}

void TapArea::keyReleaseEvent(QKeyEvent *event)
{
    if (event->isAutoRepeat() || event->key() != m_activationKey) {
        event->ignore();
        return;
    }
    m_activationKey = 0;
    event->accept();
    startReset();
    if (m_onTap)
        runLater(m_onTap);
}

void TapArea::focusInEvent(QFocusEvent *event)
{
    QAbstractButton::focusInEvent(event);
    if (!isKeyboardFocusReason(event->reason()))
        return;
    if (!m_focusRing)
        m_focusRing = new FocusRing(this);
    m_focusRing->setShown(true);
}

void TapArea::focusOutEvent(QFocusEvent *event)
{
    QAbstractButton::focusOutEvent(event);
    if (m_activationKey != 0) {
        // Focus left while a key held the area down: the press is withdrawn.
        m_activationKey = 0;
        startReset();
    }
    if (m_focusRing)
        m_focusRing->setShown(false);
}

QString TapArea::accessibleLabel() const
{
    if (!accessibleName().isEmpty())
        return accessibleName();
    if (!toolTip().isEmpty())
        return toolTip();
    // A plain text child names the area, a label or a painted text.
    if (m_child) {
        QStringList texts;
        QList<QWidget *> widgets = m_child->findChildren<QWidget *>();
        widgets.prepend(m_child);
        for (const QWidget *widget : std::as_const(widgets)) {
            if (const auto *label = qobject_cast<const QLabel *>(widget)) {
                if (!label->text().isEmpty() && label->textFormat() != Qt::RichText)
                    texts << label->text();
            } else if (const AccessibleDescription *text = AccessibleDescription::of(widget);
                       text && text->handlers().role == QAccessible::StaticText && !text->name().isEmpty()) {
                texts << text->name();
            }
        }
        return texts.join(QLatin1Char(' '));
    }
    return {};
}

void TapArea::setTabStop(bool tabStop)
{
    if (m_tabStop == tabStop)
        return;
    m_tabStop = tabStop;
    setFocusPolicy(m_onTap && m_tabStop ? Qt::TabFocus : Qt::NoFocus);
}

void TapArea::activate()
{
    if (!m_onTap)
        return;
    setOpacity(pressedOpacity);
    startReset();
    runLater(m_onTap);
}

void TapArea::press(const QPoint &position)
{
    m_downPosition = position;
    m_secondPress = m_waitingForSecondTap;
    setOpacity(pressedOpacity);
}

void TapArea::release(const QPoint &position)
{
    // A release outside the box is a press let go elsewhere, which includes the release a list
    // sends when it takes the press over for a drag: no tap.
    if (!rect().contains(position)) {
        cancel();
        return;
    }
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
        m_doubleTapToken.reset();
        m_waitingForSecondTap = false;
        m_secondPress = false;
        m_onDoubleTap();
        return;
    }
    m_waitingForSecondTap = true;
    m_doubleTapTimer->start();
    m_doubleTapToken = delayed_call::pendingToken();
}

void TapArea::setOpacity(qreal opacity)
{
    m_opacity = opacity;
    if (!m_animation) {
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
    if (!m_effect || graphicsEffect() != m_effect)
        return; // another effect replaced ours (a row being dragged): it decides the look now
    m_effect->setEnabled(true);
    m_animation->stop();
    m_animation->setStartValue(m_effect->opacity());
    m_animation->setEndValue(opacity);
    m_animation->start();
}

void TapArea::startReset()
{
    delayed_call::start(resetDelayMs, this, [this] { setOpacity(1.0); });
}

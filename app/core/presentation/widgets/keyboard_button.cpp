/*
 * Gives a plain widget the keyboard and screen reader behaviour of a button. The helper is a named
 * child of its host and filters the host's events: activation keys press it, and focus events show
 * or hide a ring. A factory finds the helper by that name and wraps the host in an accessible
 * interface. Keys and accessible actions both go through `press`, which asks first whether the
 * button reacts.
 */
#include "core/presentation/widgets/keyboard_button.h"

#include "core/presentation/widgets/focus_ring.h"

#include <QtCore/QPointer>
#include <QtGui/QAccessible>
#include <QtGui/QFocusEvent>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QAccessibleWidget>
#include <QtWidgets/QWidget>

namespace {

// What screen readers see of the host: a button named by its label, which can be pressed.
class KeyboardButtonAccessible : public QAccessibleWidget
{
public:
    KeyboardButtonAccessible(QWidget *host, KeyboardButton *button)
        : QAccessibleWidget(host, QAccessible::Button)
        , m_button(button)
    { }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        if (m_button && !m_button->reacts())
            state.disabled = true;
        return state;
    }
    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name && m_button)
            return m_button->label();
        return QAccessibleWidget::text(kind);
    }
    QStringList actionNames() const override
    {
        return QStringList { pressAction() } + QAccessibleWidget::actionNames();
    }
    void doAction(const QString &actionName) override
    {
        if (actionName == pressAction() && m_button)
            m_button->press();
        else
            QAccessibleWidget::doAction(actionName);
    }

private:
    // Guarded, because the interface can outlive the button; the methods then fall back to the
    // plain widget behaviour.
    QPointer<KeyboardButton> m_button;
};

// Qt asks this for objects of every kind. A null answer leaves the object to other factories.
QAccessibleInterface *keyboardButtonAccessible(const QString &, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    KeyboardButton *button = KeyboardButton::of(object);
    return button ? new KeyboardButtonAccessible(static_cast<QWidget *>(object), button) : nullptr;
}

bool isActivationKey(int key)
{
    return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Select;
}

} // namespace

KeyboardButton::KeyboardButton(QWidget *host, Handlers handlers)
    : QObject(host)
    , m_host(host)
    , m_handlers(std::move(handlers))
{
    setObjectName(QStringLiteral("KeyboardButton"));
    // Factories are global to the process, so a static initialiser installs this one with the
    // first button only.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(keyboardButtonAccessible);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    // The host is reached with Tab, but a click does not give it focus.
    host->setFocusPolicy(Qt::TabFocus);
    host->installEventFilter(this);
}

KeyboardButton::~KeyboardButton() = default;

KeyboardButton *KeyboardButton::of(const QObject *host)
{
    // Searching direct children only keeps a button nested deeper inside the host from being taken
    // for the host's own.
    return host->findChild<KeyboardButton *>(QStringLiteral("KeyboardButton"), Qt::FindDirectChildrenOnly);
}

QString KeyboardButton::label() const
{
    // A name set on the widget itself wins over the label handler.
    if (!m_host->accessibleName().isEmpty())
        return m_host->accessibleName();
    return m_handlers.label ? m_handlers.label() : QString();
}

bool KeyboardButton::reacts() const
{
    // Without a handler the button counts as reacting.
    return !m_handlers.reacts || m_handlers.reacts();
}

void KeyboardButton::press()
{
    if (reacts() && m_handlers.press)
        m_handlers.press();
}

bool KeyboardButton::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_host)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        // Keypad Enter carries the keypad modifier, so that one is let through. Ctrl+Enter is not
        // handled here and goes on to the host.
        if (!isActivationKey(key->key()) || (key->modifiers() & ~Qt::KeypadModifier))
            break;
        // Holding a key presses once; the repeats are consumed without effect, and so is a key on
        // a button that does not react.
        if (!key->isAutoRepeat())
            press();
        return true;
    }
    case QEvent::FocusIn:
        if (isKeyboardFocusReason(static_cast<QFocusEvent *>(event)->reason())) {
            // The ring is made at the first keyboard focus, so hosts never reached that way carry
            // no extra widget.
            if (!m_ring)
                m_ring = new FocusRing(m_host);
            m_ring->setShown(true);
        }
        break;
    case QEvent::FocusOut:
        if (m_ring)
            m_ring->setShown(false);
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

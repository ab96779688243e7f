/*
 * Answers a screen reader's questions about a widget by calling the handlers kept in a description
 * object, which is a child of that widget. A factory, installed when the first widget is
 * described, builds the accessible interface for widgets that have such a child and returns null
 * for other objects. The interface falls back to the plain widget answers once its description is
 * gone. In the other direction, the description watches the widget's paint events and reports a
 * value or check state that differs from the one last told.
 */
#include "core/presentation/accessibility/accessible_description.h"

#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtWidgets/QAccessibleWidget>
#include <QtWidgets/QWidget>

namespace {

// Each instance inherits the value interface, but interface_cast offers it only when the
// description has a range.
class DescribedWidgetAccessible : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    // The base class keeps the role given here, and role() falls back to it after the description
    // is deleted.
    DescribedWidgetAccessible(QWidget *host, AccessibleDescription *description)
        : QAccessibleWidget(host, description->handlers().role)
        , m_description(description)
    { }

    QAccessible::Role role() const override
    {
        return m_description ? m_description->handlers().role : QAccessibleWidget::role();
    }

    QString text(QAccessible::Text kind) const override
    {
        if (!m_description)
            return QAccessibleWidget::text(kind);
        if (kind == QAccessible::Name)
            return m_description->name();
        if (kind == QAccessible::Value)
            return m_description->value();
        // Without a number only the text carries the value; a reader that reads values of number
        // boxes alone still reads the description.
        if (kind == QAccessible::Description && !m_description->handlers().range &&
            m_description->handlers().value)
            return m_description->value();
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        if (!m_description)
            return state;
        const AccessibleDescription::Handlers &handlers = m_description->handlers();
        // Asked anew each time: a handler that returns nothing makes the widget no check box for
        // this query.
        if (const std::optional<bool> checked = m_description->checked()) {
            state.checkable = true;
            state.checked = *checked;
        }
        if (handlers.selected) {
            state.selectable = true;
            state.selected = handlers.selected();
        }
        // Handlers can only add to the widget's own state, so an enabled handler that returns true
        // does not enable a disabled widget.
        if (handlers.enabled && !handlers.enabled())
            state.disabled = true;
        return state;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface && m_description && m_description->handlers().range)
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QStringList actionNames() const override
    {
        QStringList names;
        // While disabled, none of the described actions is offered; what the base class offers is
        // still appended below.
        if (m_description && !state().disabled) {
            const AccessibleDescription::Handlers &handlers = m_description->handlers();
            if (handlers.press) {
                names << pressAction();
                if (m_description->checked())
                    names << toggleAction();
            }
            if (handlers.step)
                names << increaseAction() << decreaseAction();
        }
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &action) override
    {
        // The state is tested again here because it may have changed since the reader asked for
        // the action names.
        if (!m_description || state().disabled)
            return QAccessibleWidget::doAction(action);
        const AccessibleDescription::Handlers &handlers = m_description->handlers();
        // Press and Toggle run the same handler, so for a check box the press handler has to flip
        // the state itself.
        if (handlers.press && (action == pressAction() || action == toggleAction()))
            handlers.press();
        else if (handlers.step && action == increaseAction())
            handlers.step(1);
        else if (handlers.step && action == decreaseAction())
            handlers.step(-1);
        else
            QAccessibleWidget::doAction(action);
    }

    QVariant currentValue() const override
    {
        return m_description && m_description->handlers().number
            ? QVariant(m_description->handlers().number())
            : QVariant();
    }
    void setCurrentValue(const QVariant &value) override
    {
        if (!m_description || !m_description->handlers().range || !m_description->handlers().setNumber)
            return;
        bool ok = false;
        // Text that is no number fails here, and a number outside the range is dropped, not
        // clamped: with a range of 1 to 10, setting 11 changes nothing.
        const int number = value.toInt(&ok);
        const AccessibleDescription::Range range = *m_description->handlers().range;
        if (ok && number >= range.minimum && number <= range.maximum)
            m_description->handlers().setNumber(number);
    }
    QVariant maximumValue() const override
    {
        return m_description && m_description->handlers().range
            ? QVariant(m_description->handlers().range->maximum)
            : QVariant();
    }
    QVariant minimumValue() const override
    {
        return m_description && m_description->handlers().range
            ? QVariant(m_description->handlers().range->minimum)
            : QVariant();
    }
    QVariant minimumStepSize() const override { return 1; }

private:
    // Does not own the description. It turns null when the description is deleted, so the methods
    // above test it before use.
    QPointer<AccessibleDescription> m_description;
};

QAccessibleInterface *describedWidgetAccessible(const QString &, QObject *object)
{
    // The cast to QWidget below relies on this test. The class name Qt passes is ignored, since
    // having a description is what decides.
    if (!object || !object->isWidgetType())
        return nullptr;
    AccessibleDescription *description = AccessibleDescription::of(object);
    return description ? new DescribedWidgetAccessible(static_cast<QWidget *>(object), description) : nullptr;
}

} // namespace

AccessibleDescription::AccessibleDescription(QWidget *host, Handlers handlers)
    : QObject(host)
    , m_host(host)
    , m_handlers(std::move(handlers))
{
    // The filter sees the host's events before the host handles them.
    host->installEventFilter(this);
}

AccessibleDescription *AccessibleDescription::describe(QWidget *host, Handlers handlers)
{
    // A local static, so the factory is installed once however many widgets are described.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(describedWidgetAccessible);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    // The old description has to go first: of() returns the first matching child, which would
    // still be the old one. Deleting it also ends its event filter.
    if (AccessibleDescription *old = of(host))
        delete old;
    return new AccessibleDescription(host, std::move(handlers));
}

AccessibleDescription *AccessibleDescription::of(const QObject *host)
{
    // Looks at direct children only, so that the description of a widget nested inside the host is
    // not taken for the host's own.
    return host->findChild<AccessibleDescription *>(QString(), Qt::FindDirectChildrenOnly);
}

QString AccessibleDescription::name() const
{
    return m_handlers.name ? m_handlers.name() : m_host->accessibleName();
}

QString AccessibleDescription::value() const
{
    return m_handlers.value ? m_handlers.value() : QString();
}

std::optional<bool> AccessibleDescription::checked() const
{
    return m_handlers.checked ? m_handlers.checked() : std::nullopt;
}

bool AccessibleDescription::eventFilter(QObject *watched, QEvent *event)
{
    // What a person sees changes with a repaint; screen readers hear of it then.
    if (watched == m_host && event->type() == QEvent::Paint && QAccessible::isActive())
        notifyChanges();
    // The base class returns false, so the event goes on to the widget and the paint takes place
    // as usual.
    return QObject::eventFilter(watched, event);
}

void AccessibleDescription::notifyChanges()
{
    const QString shownValue = value();
    const std::optional<bool> shownChecked = checked();
    if (!m_told) {
        // The first look is what readers find on their own.
        m_told = true;
        m_toldValue = shownValue;
        m_toldChecked = shownChecked;
        return;
    }
    if (shownValue != m_toldValue) {
        // Noted before the event goes out, so that a repaint during the notification does not tell
        // the same value twice.
        m_toldValue = shownValue;
        // A number box reports its number where it has a handler for it, otherwise the shown text.
        // Without a range the value is read as the description, as in text(), so that is what is
        // reported as changed.
        if (m_handlers.range) {
            QAccessibleValueChangeEvent changed(
                m_host, m_handlers.number ? QVariant(m_handlers.number()) : QVariant(shownValue));
            QAccessible::updateAccessibility(&changed);
        } else {
            QAccessibleEvent changed(m_host, QAccessible::DescriptionChanged);
            QAccessible::updateAccessibility(&changed);
        }
    }
    if (shownChecked != m_toldChecked) {
        m_toldChecked = shownChecked;
        QAccessible::State states;
        // The flags of this event say which states changed, not what they are now. It is therefore
        // true for unchecking too, and the reader gets the new value from state().
        states.checked = true;
        QAccessibleStateChangeEvent changed(m_host, states);
        QAccessible::updateAccessibility(&changed);
    }
}

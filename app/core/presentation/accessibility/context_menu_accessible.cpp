/*
 * Gives screen readers a tree for a context menu whose entries are no widgets: the menu is the
 * parent and each entry a child known by its index. A factory makes the menu's interface, which
 * makes an entry's interface when it is first asked for, registers it with Qt and keeps its id
 * until the menu's interface is destroyed. Entries store only a weak menu pointer and their index,
 * and read title, state and place from the menu at each call. Keyboard moves are announced as
 * focus events on the menu that carry the child index.
 */
#include "core/presentation/accessibility/context_menu_accessible.h"

#include "core/presentation/widgets/context_menu.h"

#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtGui/QAccessible>
#include <QtGui/QWindow>
#include <QtWidgets/QAccessibleWidget>

namespace {

// One entry of a context menu; it has no widget of its own.
class MenuEntryAccessible : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    MenuEntryAccessible(ContextMenuView *menu, int index)
        : m_menu(menu)
        , m_index(index)
    { }

    // False once the menu is deleted or has fewer entries than the index needs. A negative index
    // is not tested here, because child() refuses it before an entry is made.
    bool isValid() const override { return m_menu && m_index < m_menu->entries().size(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_menu ? m_menu->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_menu); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *focusChild() const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }

    QString text(QAccessible::Text kind) const override
    {
        return isValid() && kind == QAccessible::Name ? entry().title : QString();
    }
    void setText(QAccessible::Text, const QString &) override { }

    QRect rect() const override
    {
        if (!isValid())
            return {};
        // The entry's box is in the menu's own coordinates, while Qt expects screen coordinates;
        // only the corner needs mapping.
        const QRect box = m_menu->entryRect(m_index);
        return QRect(m_menu->mapToGlobal(box.topLeft()), box.size());
    }

    QAccessible::Role role() const override
    {
        return isValid() && entry().isDivider() ? QAccessible::Separator : QAccessible::MenuItem;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        if (!m_menu->isVisible())
            state.invisible = true;
        // A separator stops here, so it is neither focusable nor reported as disabled.
        if (entry().isDivider())
            return state;
        state.focusable = true;
        // The hovered entry counts as focused only while the menu itself has the keyboard focus.
        state.focused = m_menu->hoveredIndex() == m_index && m_menu->hasFocus();
        state.disabled = !entry().enabled;
        return state;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override
    {
        // doAction relies on this list being empty for separators, disabled entries and invalid
        // ones, so that none of them is chosen.
        if (!isValid() || entry().isDivider() || !entry().enabled)
            return {};
        return { pressAction() };
    }
    void doAction(const QString &action) override
    {
        if (action == pressAction() && !actionNames().isEmpty())
            m_menu->choose(m_index);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    // Does not check the index or the menu pointer; callers must have tested isValid() first.
    const PopupMenuItemData &entry() const { return m_menu->entries().at(m_index); }

    QPointer<ContextMenuView> m_menu;
    int m_index;
};

class ContextMenuAccessible : public QAccessibleWidget
{
public:
    explicit ContextMenuAccessible(ContextMenuView *menu)
        : QAccessibleWidget(menu, QAccessible::PopupMenu)
    { }
    ~ContextMenuAccessible() override
    {
        // Entries have no QObject whose end would make Qt drop them, so they would stay registered
        // if they were not deleted here.
        for (QAccessible::Id id : std::as_const(m_entries))
            QAccessible::deleteAccessibleInterface(id);
    }

    ContextMenuView *menu() const { return static_cast<ContextMenuView *>(widget()); }

    int childCount() const override { return static_cast<int>(menu()->entries().size()); }

    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        // An index gets the same interface each time, which indexOfChild needs because it compares
        // pointers.
        if (const auto known = m_entries.constFind(index); known != m_entries.cend())
            return QAccessible::accessibleInterface(*known);
        auto *entry = new MenuEntryAccessible(menu(), index);
        // Registering hands the entry over to Qt, which frees it when the destructor above deletes
        // it by this id.
        m_entries.insert(index, QAccessible::registerAccessibleInterface(entry));
        return entry;
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        // Only entries already handed out by child() can match; anything else gives -1.
        for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it) {
            if (QAccessible::accessibleInterface(it.value()) == child)
                return it.key();
        }
        return -1;
    }

    QAccessibleInterface *childAt(int x, int y) const override
    {
        // Qt passes screen coordinates, so the point is brought into the menu's coordinates, in
        // which entryRect answers.
        const QPoint position = menu()->mapFromGlobal(QPoint(x, y));
        for (int i = 0; i < childCount(); ++i) {
            if (menu()->entryRect(i).contains(position))
                return child(i);
        }
        return nullptr;
    }

    QAccessibleInterface *focusChild() const override
    {
        const int hovered = menu()->hoveredIndex();
        return menu()->hasFocus() && hovered >= 0 ? child(hovered) : nullptr;
    }

private:
    // Entry index to registered id; mutable because the const child() fills it on demand.
    mutable QHash<int, QAccessible::Id> m_entries;
};

QAccessibleInterface *contextMenuAccessible(const QString &className, QObject *object)
{
    // The class name is what makes the cast to ContextMenuView valid.
    if (className == QLatin1String("ContextMenuView") && object && object->isWidgetType())
        return new ContextMenuAccessible(static_cast<ContextMenuView *>(object));
    return nullptr;
}

} // namespace

namespace context_menu_accessible {

void install()
{
    static const bool installed = [] {
        QAccessible::installFactory(contextMenuAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}

void focusMoved(ContextMenuView *menu, int index)
{
    // A negative index means that no entry is hovered. Without this test -1 would go out as a
    // focus event for the menu itself, as Qt takes -1 to mean no child.
    if (!QAccessible::isActive() || index < 0)
        return;
    QAccessibleEvent focus(menu, QAccessible::Focus);
    focus.setChild(index);
    QAccessible::updateAccessibility(&focus);
}

} // namespace context_menu_accessible

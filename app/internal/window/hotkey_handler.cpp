/*
 * Binds Ctrl+N in the window of a given widget to a callback, and does nothing when that callback
 * is empty.
 */
#include "internal/window/hotkey_handler.h"

#include <QtGui/QKeySequence>
#include <QtGui/QShortcut>
#include <QtWidgets/QWidget>

HotkeyHandler::HotkeyHandler(QWidget *scope, OpenCreationMenu openCreationMenu, QObject *parent)
    : QObject(parent)
    , m_shortcut(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_N), scope))
    , m_openCreationMenu(std::move(openCreationMenu))
{
    m_shortcut->setContext(Qt::WindowShortcut);
    connect(m_shortcut, &QShortcut::activated, this, [this] {
        if (m_openCreationMenu)
            m_openCreationMenu();
    });
}

// If the scope was destroyed first, it took the shortcut along; the guarded pointer is then null
// and deleting it does nothing.
HotkeyHandler::~HotkeyHandler()
{
    delete m_shortcut; // belongs to the scope widget, which may outlive this handler
}

#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <functional>

class QShortcut;
class QWidget;

// The application-wide keyboard shortcut Ctrl+N: wherever the keyboard focus is inside `scope`'s
// window, and no focused control takes the keys first, it acts as a click on the app bar's create
// button (the creation menu of the current list). The editors bind their own shortcuts.
class HotkeyHandler : public QObject
{
    Q_OBJECT

public:
    // Opens the creation menu of the current route; does nothing where there is no create button.
    using OpenCreationMenu = std::function<void()>;

    HotkeyHandler(QWidget *scope, OpenCreationMenu openCreationMenu, QObject *parent = nullptr);
    ~HotkeyHandler() override;

private:
    QPointer<QShortcut> m_shortcut;
    OpenCreationMenu m_openCreationMenu;
};

#pragma once

#include <QtCore/QString>

// What the root view asks of the content it shows below its application-wide listeners (the
// routed desktop scaffold): the content implements it beside being a widget.
class ShellContent
{
public:
    virtual ~ShellContent() = default;

    // Ctrl+N: as a click on the app bar's create button; nothing where there is none.
    virtual void openCreationMenu() = 0;
    // The account was signed out (the router's handling of a logout).
    virtual void handleLogout() = 0;
    // Shows `location` ("/" is the start location).
    virtual void goTo(const QString &location) = 0;
};

/*
 * Declares the screen that joins the login form to its bloc and keeps the services both are built
 * from.
 */
#pragma once

#include "core/presentation/widgets/app_screen.h"
#include "features/auth/auth_dependencies.h"

class LoginBloc;
class LoginBody;

// "/login": the login form in the rounded page frame.
class LoginScreen : public DesktopRoundedAppScreen
{
    Q_OBJECT

public:
    explicit LoginScreen(AuthDependencies services, QWidget *parent = nullptr);
    ~LoginScreen() override;

    LoginBloc *bloc() const { return m_bloc; }
    LoginBody *body() const { return m_body; }

protected:
    QWidget *buildContent() override;

private:
    AuthDependencies m_services;
    // Null until buildContent() has run, which the destructor allows for.
    LoginBloc *m_bloc = nullptr;
    LoginBody *m_body = nullptr;
};

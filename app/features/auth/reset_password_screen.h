/*
 * Declares the page that owns the password-reset bloc for its lifetime and hands its form to the
 * base class as content.
 */
#pragma once

#include "core/presentation/widgets/app_screen.h"
#include "features/auth/auth_dependencies.h"

class ResetPasswordBloc;
class ResetPasswordBody;

// "/reset_password": asks for a password-reset message; opened over the login page.
class ResetPasswordScreen : public DesktopRoundedAppScreen
{
    Q_OBJECT

public:
    explicit ResetPasswordScreen(AuthDependencies services, QWidget *parent = nullptr);
    ~ResetPasswordScreen() override;

    // Null until `buildContent` has run, as is `body()`.
    ResetPasswordBloc *bloc() const { return m_bloc; }
    ResetPasswordBody *body() const { return m_body; }

protected:
    QWidget *buildContent() override;

private:
    AuthDependencies m_services;
    ResetPasswordBloc *m_bloc = nullptr;
    ResetPasswordBody *m_body = nullptr;
};

#pragma once

#include "core/presentation/widgets/app_screen.h"
#include "features/auth/auth_dependencies.h"

class AuthButton;

// "/your_account": what an account is for, and the two ways in: registration and login.
class YourAccountScreen : public DesktopRoundedAppScreen
{
    Q_OBJECT

public:
    explicit YourAccountScreen(AuthDependencies services, QWidget *parent = nullptr);

    AuthButton *registrationButton() const { return m_registration; }
    AuthButton *loginButton() const { return m_login; }

protected:
    QWidget *buildContent() override;

private:
    AuthDependencies m_services;
    AuthButton *m_registration = nullptr;
    AuthButton *m_login = nullptr;
};

#pragma once

#include "core/presentation/widgets/app_screen.h"
#include "features/auth/auth_dependencies.h"

#include <optional>

class RegistrationBloc;
class RegistrationBody;

// "/registration" and "/registration/<email>": the registration form, with the e-mail filled in
// when the page was opened with one.
class RegistrationScreen : public DesktopRoundedAppScreen
{
    Q_OBJECT

public:
    RegistrationScreen(AuthDependencies services, std::optional<QString> email, QWidget *parent = nullptr);
    ~RegistrationScreen() override;

    RegistrationBloc *bloc() const { return m_bloc; }
    RegistrationBody *body() const { return m_body; }

protected:
    QWidget *buildContent() override;

private:
    AuthDependencies m_services;
    std::optional<QString> m_email;
    RegistrationBloc *m_bloc = nullptr;
    RegistrationBody *m_body = nullptr;
};

/*
 * Declares the screen that holds the account menu and the bloc behind it.
 */
#pragma once

#include "core/presentation/widgets/app_screen.h"
#include "features/auth/auth_dependencies.h"

class AccountBloc;
class AccountBody;

// "/account": the menu of a signed-in user.
class AccountScreen : public DesktopRoundedAppScreen
{
    Q_OBJECT

public:
    explicit AccountScreen(AuthDependencies services, QWidget *parent = nullptr);
    ~AccountScreen() override;

    // Null until the content is built, as is the body.
    AccountBloc *bloc() const { return m_bloc; }
    AccountBody *body() const { return m_body; }

protected:
    QWidget *buildContent() override;
    bool useScrollView() const override { return true; }

private:
    // Kept because the content is built after construction and needs them then.
    AuthDependencies m_services;
    AccountBloc *m_bloc = nullptr;
    AccountBody *m_body = nullptr;
};

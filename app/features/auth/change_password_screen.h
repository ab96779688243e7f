/*
 * Declares a screen that ties one bloc to one page for as long as the screen exists.
 */
#pragma once

#include "core/presentation/widgets/app_screen.h"
#include "features/auth/auth_dependencies.h"

class ChangePasswordBloc;
class ChangePasswordBody;

// "/change_password": the current password, then the new one twice.
class ChangePasswordScreen : public DesktopRoundedAppScreen
{
    Q_OBJECT

public:
    explicit ChangePasswordScreen(AuthDependencies services, QWidget *parent = nullptr);
    ~ChangePasswordScreen() override;

    // Both accessors return null until buildContent has run.
    ChangePasswordBloc *bloc() const { return m_bloc; }
    ChangePasswordBody *body() const { return m_body; }

protected:
    QWidget *buildContent() override;

private:
    AuthDependencies m_services;
    // Created without a parent, so the destructor has to dispose of it.
    ChangePasswordBloc *m_bloc = nullptr;
    ChangePasswordBody *m_body = nullptr;
};

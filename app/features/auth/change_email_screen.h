/*
 * Keeps the dependencies until buildContent() makes the bloc and the body from them; until then
 * both accessors return null.
 */
#pragma once

#include "core/presentation/widgets/app_screen.h"
#include "features/auth/auth_dependencies.h"

class ChangeEmailBloc;
class ChangeEmailBody;

// "/change_email": the current password, then the new address.
class ChangeEmailScreen : public DesktopRoundedAppScreen
{
    Q_OBJECT

public:
    explicit ChangeEmailScreen(AuthDependencies services, QWidget *parent = nullptr);
    ~ChangeEmailScreen() override;

    ChangeEmailBloc *bloc() const { return m_bloc; }
    ChangeEmailBody *body() const { return m_body; }

protected:
    QWidget *buildContent() override;

private:
    AuthDependencies m_services;
    // Created without a parent, so the destructor has to dispose it.
    ChangeEmailBloc *m_bloc = nullptr;
    ChangeEmailBody *m_body = nullptr;
};

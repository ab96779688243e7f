/*
 * Declares a screen that holds the deletion bloc and its page together for as long as the screen
 * exists.
 */
#pragma once

#include "core/presentation/widgets/app_screen.h"
#include "features/auth/auth_dependencies.h"

class DeleteAccountBloc;
class DeleteAccountBody;

// "/delete_account": deletes the account after the password was checked.
class DeleteAccountScreen : public DesktopRoundedAppScreen
{
    Q_OBJECT

public:
    explicit DeleteAccountScreen(AuthDependencies services, QWidget *parent = nullptr);
    ~DeleteAccountScreen() override;

    // Both accessors return null until buildContent has run.
    DeleteAccountBloc *bloc() const { return m_bloc; }
    DeleteAccountBody *body() const { return m_body; }

protected:
    QWidget *buildContent() override;

private:
    AuthDependencies m_services;
    // Created without a parent, so the destructor has to dispose of it.
    DeleteAccountBloc *m_bloc = nullptr;
    DeleteAccountBody *m_body = nullptr;
};

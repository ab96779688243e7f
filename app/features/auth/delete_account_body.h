/*
 * Declares the deletion page, which keeps no form data of its own: the password and the progress
 * are in the bloc's state.
 */
#pragma once

#include "features/auth/auth_dependencies.h"

#include <QtWidgets/QWidget>

class AuthButton;
class AuthTextField;
class DeleteAccountBloc;
struct DeleteAccountState;

// The deletion of the account: the password, and the button that deletes.
class DeleteAccountBody : public QWidget
{
    Q_OBJECT

public:
    DeleteAccountBody(DeleteAccountBloc *bloc, AuthDependencies services, QWidget *parent = nullptr);

    AuthTextField *passwordField() const { return m_password; }
    AuthButton *deleteButton() const { return m_delete; }

private:
    void submit();
    void render(const DeleteAccountState &state);
    void react(const DeleteAccountState &state);

    // Not owned: DeleteAccountScreen creates the bloc and disposes of it.
    DeleteAccountBloc *m_bloc;
    AuthDependencies m_services;
    AuthTextField *m_password;
    AuthButton *m_delete;
    // Starts at 0, the value of DeleteAccountStatus::none, so an untouched form causes no
    // reaction.
    int m_shownStatus = 0;
};

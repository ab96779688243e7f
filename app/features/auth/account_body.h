#pragma once

#include "features/auth/auth_dependencies.h"

#include <QtWidgets/QWidget>

class AccountBloc;
class AuthButton;
class QLabel;
class SettingsActionItem;
struct AccountState;
struct AppState;

// The account menu: the signed-in e-mail, the logout button and the rows of the account changes.
class AccountBody : public QWidget
{
    Q_OBJECT

public:
    AccountBody(AccountBloc *bloc, AuthDependencies services, QWidget *parent = nullptr);

    QLabel *emailLabel() const { return m_email; }
    AuthButton *logoutButton() const { return m_logout; }
    QList<SettingsActionItem *> rows() const { return m_rows; }
    // The tap on the logout button: asks for confirmation, then logs out.
    void confirmLogout();

private:
    void renderApp(const AppState &state);
    void renderAccount(const AccountState &state);
    void react(const AccountState &state);

    AccountBloc *m_bloc;
    AuthDependencies m_services;
    QLabel *m_email;
    AuthButton *m_logout;
    QList<SettingsActionItem *> m_rows;
    bool m_syncActive = false;
};

#pragma once

#include "features/auth/auth_dependencies.h"
#include "features/auth/submission_status.h"

#include <QtWidgets/QWidget>

class AuthButton;
class AuthTextField;
class ImportDataBloc;
struct ImportDataState;

// The import of previous-edition data: what it does, the old account's e-mail and password, and
// the button that starts the import on the service.
class ImportDataBody : public QWidget
{
    Q_OBJECT

public:
    ImportDataBody(ImportDataBloc *bloc, AuthDependencies services, QWidget *parent = nullptr);

    AuthTextField *emailField() const { return m_email; }
    AuthTextField *passwordField() const { return m_password; }
    AuthButton *importButton() const { return m_import; }

private:
    void submit();
    void render(const ImportDataState &state);
    void react(const ImportDataState &state);

    ImportDataBloc *m_bloc;
    AuthDependencies m_services;
    AuthTextField *m_email;
    AuthTextField *m_password;
    AuthButton *m_import;
    SubmissionStatus m_shownStatus = SubmissionStatus::initial;
};

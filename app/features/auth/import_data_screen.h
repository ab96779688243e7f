/*
 * Declares the screen that holds the import form and its bloc, with the content placed in a scroll
 * view.
 */
#pragma once

#include "core/presentation/widgets/app_screen.h"
#include "features/auth/auth_dependencies.h"

class ImportDataBloc;
class ImportDataBody;

// "/import_data": starts the import of a previous-edition account's data.
class ImportDataScreen : public DesktopRoundedAppScreen
{
    Q_OBJECT

public:
    explicit ImportDataScreen(AuthDependencies services, QWidget *parent = nullptr);
    ~ImportDataScreen() override;

    ImportDataBloc *bloc() const { return m_bloc; }
    ImportDataBody *body() const { return m_body; }

protected:
    QWidget *buildContent() override;
    bool useScrollView() const override { return true; }

private:
    AuthDependencies m_services;
    // Both pointers stay null until buildContent() has run, so bloc() and body() can return null
    // before that.
    ImportDataBloc *m_bloc = nullptr;
    ImportDataBody *m_body = nullptr;
};

#pragma once

#include "features/edit/project/edit_project_bloc.h"
#include "features/edit/project/project_editor_dependencies.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

class EditProjectBody;

// The project editor's content: creates the editor's `EditProjectBloc`, asks it for the colour
// contexts and the reminders, and shows `EditProjectBody`; the holder goes with the content (after
// a save that was asked for has run).
class EditProjectScreen : public QWidget
{
    Q_OBJECT

public:
    EditProjectScreen(ProjectEditorDependencies services, EditProjectBloc::Inputs inputs,
                      QWidget *parent = nullptr);
    ~EditProjectScreen() override;

    EditProjectBloc *bloc() const { return m_bloc; }
    EditProjectBody *body() const { return m_body; }

private:
    QPointer<EditProjectBloc> m_bloc;
    EditProjectBody *m_body;
};

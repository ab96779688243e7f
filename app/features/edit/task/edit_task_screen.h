#pragma once

#include "features/edit/task/edit_task_bloc.h"
#include "features/edit/task/show_task_dialog.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

class EditTaskBody;

// The task editor's content: creates the editor's EditTaskBloc from what the entry read, starts it
// with the colour contexts and the checklist, and shows EditTaskBody under it. The holder goes with
// the content (after a save that was asked for has run).
class EditTaskScreen : public QWidget
{
    Q_OBJECT

public:
    EditTaskScreen(TaskDialogDependencies services, EditTaskInputs inputs, QWidget *parent = nullptr);
    ~EditTaskScreen() override;

    EditTaskBloc *bloc() const { return m_bloc; }
    EditTaskBody *body() const { return m_body; }

private:
    QPointer<EditTaskBloc> m_bloc;
    EditTaskBody *m_body;
};

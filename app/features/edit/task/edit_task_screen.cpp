#include "features/edit/task/edit_task_screen.h"

#include "features/edit/task/edit_task_bloc.h"
#include "features/edit/task/edit_task_body.h"

#include <QtWidgets/QBoxLayout>

EditTaskScreen::EditTaskScreen(TaskDialogDependencies services, EditTaskInputs inputs, QWidget *parent)
    : QWidget(parent)
{
    // The panel takes the window's height but the free margins above and below.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    m_bloc = new EditTaskBloc(services.editor, std::move(inputs));
    m_bloc->add(ETInitColorContextsEvent {});
    m_bloc->add(ETInitChecklistsEvent {});
    m_body = new EditTaskBody(m_bloc, std::move(services));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_body);
}

EditTaskScreen::~EditTaskScreen()
{
    // The body may still raise the silent save while it goes; the holder is handed over after it.
    delete m_body;
    if (m_bloc)
        m_bloc->release();
}

#include "features/edit/project/edit_project_screen.h"

#include "features/edit/project/edit_project_body.h"

#include <QtWidgets/QBoxLayout>

EditProjectScreen::EditProjectScreen(ProjectEditorDependencies services, EditProjectBloc::Inputs inputs,
                                     QWidget *parent)
    : QWidget(parent)
{
    m_bloc = new EditProjectBloc(services, std::move(inputs));
    m_bloc->add(EPInitColorContextsEvent {});
    m_bloc->add(EPInitRemindersEvent {});
    m_body = new EditProjectBody(m_bloc, std::move(services));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_body);
    // The panel takes the window's height less its free margins.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
}

EditProjectScreen::~EditProjectScreen()
{
    // The body may still raise the silent save while it goes; the holder is handed over after it.
    delete m_body;
    if (m_bloc)
        m_bloc->release();
}

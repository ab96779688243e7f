/*
 * Holds what the bloc needs until the first show, then builds bloc and body together and asks for
 * the data. The bloc gets no parent, so the destructor disposes of it.
 */
#include "features/lists/priority_context/priority_context_screen.h"

#include "core/presentation/app_bloc/app_bloc.h"
#include "features/lists/priority_context/priority_context_bloc.h"
#include "features/lists/priority_context/priority_context_body.h"

#include <QtWidgets/QVBoxLayout>

PriorityContextScreen::PriorityContextScreen(std::optional<QString> routeId,
                                             PriorityContextDependencies dependencies,
                                             std::shared_ptr<ListObjectActions> actions, QWidget *parent)
    : QWidget(parent)
    , m_routeId(std::move(routeId))
    , m_deps(std::move(dependencies))
    , m_actions(std::move(actions))
{ }

// A screen that was never shown has no bloc to dispose of.
PriorityContextScreen::~PriorityContextScreen()
{
    if (m_bloc)
        m_bloc->dispose();
}

// Can be called repeatedly: an existing bloc ends it early.
void PriorityContextScreen::ensureBuilt()
{
    if (m_bloc)
        return;
    m_bloc = new PriorityContextBloc(m_routeId, m_deps, m_actions);
    m_body = new PriorityContextBody(m_bloc, m_deps.lists.currentAppBloc(), this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_body);
    // Requested last, when the body already listens and can show the states that follow.
    m_bloc->add(PriorityContextRequestDataEvent {});
}

PriorityContextBloc *PriorityContextScreen::bloc() const
{
    return m_bloc;
}

void PriorityContextScreen::showEvent(QShowEvent *event)
{
    // Built before the base handles the event, so the content is there when the screen appears.
    ensureBuilt();
    QWidget::showEvent(event);
}

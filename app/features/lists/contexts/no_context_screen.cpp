/*
 * Builds the list and its bloc the first time the widget is shown, and disposes the bloc when the
 * screen is destroyed. Until then bloc() and body() return null.
 */
#include "features/lists/contexts/no_context_screen.h"

#include "core/presentation/app_bloc/app_bloc.h"
#include "features/lists/contexts/no_context_bloc.h"
#include "features/lists/contexts/no_context_body.h"

#include <QtWidgets/QVBoxLayout>

NoContextScreen::NoContextScreen(std::optional<QString> routeId, ObjectListDependencies dependencies,
                                 std::shared_ptr<ListObjectActions> actions, QWidget *parent)
    : QWidget(parent)
    , m_routeId(std::move(routeId))
    , m_deps(std::move(dependencies))
    , m_actions(std::move(actions))
{ }

NoContextScreen::~NoContextScreen()
{
    if (m_bloc)
        m_bloc->dispose();
}

void NoContextScreen::ensureBuilt()
{
    // Each show event comes through here, so a second call must leave the built widgets alone.
    if (m_bloc)
        return;
    // Created without a parent, which is why the destructor has to dispose it.
    m_bloc = new NoContextBloc(m_routeId, m_deps, m_actions);
    m_body = new NoContextBody(m_bloc, m_deps.currentAppBloc(), this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_body);
    // Sent last, when the body already listens.
    m_bloc->add(NoContextRequestDataEvent {});
}

NoContextBloc *NoContextScreen::bloc() const
{
    return m_bloc;
}

void NoContextScreen::showEvent(QShowEvent *event)
{
    ensureBuilt();
    QWidget::showEvent(event);
}

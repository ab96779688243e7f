/*
 * Holds the arguments of a project screen and builds its bloc and body only when it is first
 * shown. The data request is sent last, after the body has subscribed to the bloc.
 */
#include "features/lists/project/project_screen.h"

#include "core/presentation/app_bloc/app_bloc.h"
#include "core/presentation/navigation/navigation_bloc.h"
#include "features/lists/project/project_bloc.h"
#include "features/lists/project/project_body.h"

#include <QtWidgets/QVBoxLayout>

ProjectScreen::ProjectScreen(QString projectUuid, std::optional<QString> routeId,
                             ObjectListDependencies dependencies, std::shared_ptr<ListObjectActions> actions,
                             QWidget *parent)
    : QWidget(parent)
    , m_projectUuid(std::move(projectUuid))
    , m_routeId(std::move(routeId))
    , m_deps(std::move(dependencies))
    , m_actions(std::move(actions))
{ }

ProjectScreen::~ProjectScreen()
{
    // The bloc was created without a parent, so the widget tree does not clean it up. A screen
    // that was never shown has none.
    if (m_bloc)
        m_bloc->dispose();
}

void ProjectScreen::ensureBuilt()
{
    if (m_bloc)
        return;
    m_bloc = new ProjectBloc(m_projectUuid, m_routeId, m_deps, m_actions);
    // The app and navigation blocs are looked up now, at the first show, not when the screen was
    // constructed.
    m_body = new ProjectBody(m_bloc, m_deps.currentAppBloc(), m_deps.currentNavigation(), this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_body);
    m_bloc->add(ProjectsRequestDataEvent {});
}

ProjectBloc *ProjectScreen::bloc() const
{
    return m_bloc;
}

void ProjectScreen::showEvent(QShowEvent *event)
{
    // Show events can come many times; the check in ensureBuilt() makes the later ones harmless.
    ensureBuilt();
    QWidget::showEvent(event);
}

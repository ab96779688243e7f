/*
 * Builds the folder screen lazily. The constructor only stores its arguments; the first show event
 * makes the state holder, then the body around it, and then asks for the data. The root screen is
 * the same widget with neither a folder nor a route id.
 */
#include "features/lists/folders/folders_screen.h"

#include "core/presentation/app_bloc/app_bloc.h"
#include "core/presentation/navigation/navigation_bloc.h"
#include "features/lists/folders/folders_bloc.h"
#include "features/lists/folders/folders_body.h"

#include <QtWidgets/QVBoxLayout>

FoldersScreen::FoldersScreen(std::optional<QString> folderUuid, std::optional<QString> routeId,
                             ObjectListDependencies dependencies, std::shared_ptr<ListObjectActions> actions,
                             QWidget *parent)
    : QWidget(parent)
    , m_folderUuid(std::move(folderUuid))
    , m_routeId(std::move(routeId))
    , m_deps(std::move(dependencies))
    , m_actions(std::move(actions))
{ }

FoldersScreen::~FoldersScreen()
{
    // A screen that was never shown has no state holder to dispose.
    if (m_bloc)
        m_bloc->dispose();
}

void FoldersScreen::ensureBuilt()
{
    // Each show event comes through here, so the content is built only while there is no holder.
    if (m_bloc)
        return;
    m_bloc = new FoldersBloc(m_folderUuid, m_routeId, m_deps, m_actions);
    m_body = new FoldersBody(m_bloc, m_deps.currentAppBloc(), m_deps.currentNavigation(), this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_body);
    // The load is requested last, once the body has been given the holder.
    m_bloc->add(FoldersRequestDataEvent {});
}

FoldersBloc *FoldersScreen::bloc() const
{
    return m_bloc;
}

void FoldersScreen::showEvent(QShowEvent *event)
{
    ensureBuilt();
    QWidget::showEvent(event);
}

RootFoldersScreen::RootFoldersScreen(ObjectListDependencies dependencies,
                                     std::shared_ptr<ListObjectActions> actions, QWidget *parent)
    : FoldersScreen(std::nullopt, std::nullopt, std::move(dependencies), std::move(actions), parent)
{ }

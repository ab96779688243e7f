/*
 * Holds the parameters of one tree level and puts off the real work until the screen is first
 * shown. Then ensureBuilt makes the state holder, the body that draws it and the layout, and asks
 * for the first read.
 */
#include "features/lists/contexts/contexts_screen.h"

#include "core/presentation/app_bloc/app_bloc.h"
#include "core/presentation/navigation/navigation_bloc.h"
#include "features/lists/contexts/contexts_bloc.h"
#include "features/lists/contexts/contexts_body.h"

#include <QtWidgets/QVBoxLayout>

ContextsScreen::ContextsScreen(std::optional<QString> contextUuid, std::optional<QString> routeId,
                               ObjectListDependencies dependencies,
                               std::shared_ptr<ListObjectActions> actions, QWidget *parent)
    : QWidget(parent)
    , m_contextUuid(std::move(contextUuid))
    , m_routeId(std::move(routeId))
    , m_deps(std::move(dependencies))
    , m_actions(std::move(actions))
{ }

// The bloc is made without a parent, so Qt's child clean-up does not reach it and it is disposed
// of here. The body still exists at this point, as child widgets are deleted later, in the QWidget
// destructor.
ContextsScreen::~ContextsScreen()
{
    if (m_bloc)
        m_bloc->dispose();
}

void ContextsScreen::ensureBuilt()
{
    // Later shows find the bloc and keep what was built, along with its loaded rows.
    if (m_bloc)
        return;
    m_bloc = new ContextsBloc(m_contextUuid, m_routeId, m_deps, m_actions);
    m_body = new ContextsBody(m_bloc, m_deps.currentAppBloc(), m_deps.currentNavigation(), this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_body);
    // Requested last, because the body starts listening in its constructor and so is ready for the
    // states this read brings.
    m_bloc->add(ContextsRequestDataEvent {});
}

ContextsBloc *ContextsScreen::bloc() const
{
    return m_bloc;
}

void ContextsScreen::showEvent(QShowEvent *event)
{
    ensureBuilt();
    QWidget::showEvent(event);
}

// The missing uuid is what selects the root level.
RootContextsScreen::RootContextsScreen(ObjectListDependencies dependencies,
                                       std::shared_ptr<ListObjectActions> actions, QWidget *parent)
    : ContextsScreen(std::nullopt, std::nullopt, std::move(dependencies), std::move(actions), parent)
{ }

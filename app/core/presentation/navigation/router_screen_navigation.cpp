/*
 * Answers the base screen's questions about going back from the navigation state holder and the
 * router's shown branch. Both are held weakly, so once either is gone the queries give no record
 * or a depth of 0, and the clearing call does nothing.
 */
#include "core/presentation/navigation/router_screen_navigation.h"

#include "core/presentation/navigation/app_router.h"
#include "core/presentation/navigation/branch_navigator.h"
#include "core/presentation/navigation/navigation_bloc.h"

RouterScreenNavigation::RouterScreenNavigation(AppRouter *router, NavigationBloc *navigation,
                                               ShowTaskView showTaskView)
    : m_router(router)
    , m_navigation(navigation)
    , m_showTaskView(std::move(showTaskView))
{ }

std::optional<BackNavigationData> RouterScreenNavigation::backNavigationData() const
{
    return m_navigation ? m_navigation->state().backNavigationData : std::nullopt;
}

int RouterScreenNavigation::pageStackDepth() const
{
    const BranchNavigator *shown = m_router ? m_router->navigator(m_router->currentBranchIndex()) : nullptr;
    return shown ? shown->depth() : 0;
}

void RouterScreenNavigation::showTaskViewDialog(QWidget *context, std::optional<QDateTime> date,
                                                QString taskUuid)
{
    // Calling an empty std::function throws, so without an opener the request is dropped.
    if (m_showTaskView)
        m_showTaskView(context, std::move(date), std::move(taskUuid));
}

void RouterScreenNavigation::clearBackNavigationData()
{
    // The record is changed by an event to the state holder, not written into its state here.
    if (m_navigation)
        m_navigation->add(NBBackNavigationDataChangedEvent {});
}

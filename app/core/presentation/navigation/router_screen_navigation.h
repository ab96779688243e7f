#pragma once

#include "core/presentation/widgets/app_screen_navigation.h"

#include <QtCore/QPointer>

#include <functional>

class AppRouter;
class NavigationBloc;

// What the base screen's back action reads of the navigation: the back-navigation record of the
// navigation state holder and the page stack of the router's shown branch. The task view is opened
// through the function given, which the task view's owner provides.
class RouterScreenNavigation : public AppScreenNavigation
{
public:
    using ShowTaskView =
        std::function<void(QWidget *context, std::optional<QDateTime> date, QString taskUuid)>;

    RouterScreenNavigation(AppRouter *router, NavigationBloc *navigation, ShowTaskView showTaskView = {});

    std::optional<BackNavigationData> backNavigationData() const override;
    int pageStackDepth() const override;
    void showTaskViewDialog(QWidget *context, std::optional<QDateTime> date, QString taskUuid) override;
    void clearBackNavigationData() override;

private:
    QPointer<AppRouter> m_router;
    QPointer<NavigationBloc> m_navigation;
    ShowTaskView m_showTaskView;
};

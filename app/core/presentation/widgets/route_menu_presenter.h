#pragma once

class QWidget;

// Shows the context menu of the current route; the application shell registers its implementation
// in the service locator.
class RouteMenuPresenter
{
public:
    virtual ~RouteMenuPresenter() = default;

    virtual void showCurrentRouteMenu(QWidget *context) = 0;

    // The registered presenter, or none.
    static RouteMenuPresenter *current();
};

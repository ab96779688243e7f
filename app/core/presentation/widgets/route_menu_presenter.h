#pragma once

class QWidget;

// Shows the context menu of the current route; the application shell carries its implementation in
// the widget environment (WidgetEnvironment).
class RouteMenuPresenter
{
public:
    virtual ~RouteMenuPresenter() = default;

    virtual void showCurrentRouteMenu(QWidget *context) = 0;
};

#pragma once

#include "core/presentation/navigation/qv_route.h"

#include <QtCore/QHash>
#include <QtCore/QString>

// What a feature installs into the application when it starts: the screens of its routes. The
// shell builds the route table from it; a route no feature claims shows a placeholder.
class RouteRegistry
{
public:
    // Makes `builder` the screen of `path`. A second screen for the same route is a programming
    // error and throws.
    void add(const RoutePath &path, QVRoute::ScreenBuilder builder);
    // The screen installed for the route named `name`, or an empty builder.
    QVRoute::ScreenBuilder screenOf(const QString &name) const;

private:
    QHash<QString, QVRoute::ScreenBuilder> m_screens;
};

class FeatureContext
{
public:
    RouteRegistry &routes() { return m_routes; }
    const RouteRegistry &routes() const { return m_routes; }

private:
    RouteRegistry m_routes;
};

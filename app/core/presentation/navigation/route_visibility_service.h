#pragma once

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <optional>

class AppRouter;
class NavigationBloc;

// Tells each list screen whether its own page is the one shown, so that its state holder can defer
// re-reads while it is covered. A route key is a page's location without its route id, plus "/" and
// the route id when there is one; the key is visible exactly while the shown location equals it.
//
// One per application (a singleton of the registrations); it follows the app-wide navigation state
// holder once `initialize` has bound it, and the router that holder follows: the shown location is
// the router's (the navigation state publishes it a little later), or, without a router, the last
// location the route-change step was given. The shell hands it to the state holders of the lists.
class RouteVisibilityService : public QObject
{
    Q_OBJECT

public:
    explicit RouteVisibilityService(QObject *parent = nullptr);

    // Binds the service to the navigation state holder: every state it publishes runs the
    // route-change step with its location, and the step runs once at once. Only the first call
    // binds; later calls do nothing.
    void initialize(NavigationBloc *navigation);

    static QString routeKey(const QString &path, const std::optional<QString> &routeId);

    // Delivers the key's current visibility to `listener` at once, then every change, for as long
    // as `context` lives. Before any location is known a key is visible. A key asked while the
    // router shows its location or is changing to it (its page being built) is visible at once,
    // also when it was hidden before, and its other listeners hear so.
    QMetaObject::Connection isRouteVisible(const QString &path, const std::optional<QString> &routeId,
                                           const QObject *context, std::function<void(bool)> listener);

    // The route-change step: `location` is known from now on; every key whose visibility differs
    // from what the shown location gives it changes and is broadcast. The router's own changes
    // run the same check once per turn of the event loop. Before the first call nothing is
    // broadcast and every key keeps its initial visibility.
    void routeChanged(const QString &location);

    // Forgets every key and the binding (tests).
    void reset();

Q_SIGNALS:
    void visibilityChanged(const QString &key, bool visible);

private:
    AppRouter *router() const;
    QString shownLocation() const;
    // Checks the keys after every change of the bound navigation's router.
    void followRouter();
    void update();

    QPointer<NavigationBloc> m_navigation;
    QMetaObject::Connection m_navigationConnection;
    QPointer<AppRouter> m_followedRouter;
    QMetaObject::Connection m_routerConnection;
    bool m_updateQueued = false;
    QStringList m_keys; // in the order they were first requested
    QHash<QString, bool> m_visibility;
    std::optional<QString> m_location;
};

#pragma once

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <optional>

class NavigationBloc;

// Tells each list screen whether its own page is the one shown, so that its state holder can defer
// re-reads while it is covered. A route key is a page's location without its route id, plus "/" and
// the route id when there is one; the key is visible exactly while the current location equals it.
//
// One per application (a singleton of the registrations); it follows the app-wide navigation state
// holder once `initialize` has bound it. The shell hands it to the state holders of the lists.
class RouteVisibilityService : public QObject
{
    Q_OBJECT

public:
    explicit RouteVisibilityService(QObject *parent = nullptr);

    // Binds the service to the navigation state holder: every new location it publishes runs the
    // route-change step, and the step runs once at once with its current location. Only the first
    // call binds; later calls do nothing.
    void initialize(NavigationBloc *navigation);

    static QString routeKey(const QString &path, const std::optional<QString> &routeId);

    // Delivers the key's current visibility to `listener` at once (true for a key not seen
    // before), then every change, for as long as `context` lives.
    QMetaObject::Connection isRouteVisible(const QString &path, const std::optional<QString> &routeId,
                                           const QObject *context, std::function<void(bool)> listener);

    // The route-change step: called with every new location (repeated equal values are ignored).
    // Before the first call nothing is broadcast and every key keeps its initial visibility.
    void routeChanged(const QString &location);

    // Forgets every key and the binding (tests).
    void reset();

Q_SIGNALS:
    void visibilityChanged(const QString &key, bool visible);

private:
    QPointer<NavigationBloc> m_navigation;
    QMetaObject::Connection m_navigationConnection;
    QStringList m_keys; // in the order they were first requested
    QHash<QString, bool> m_visibility;
    std::optional<QString> m_location;
};

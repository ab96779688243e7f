#pragma once

#include "core/domain/model/qv_enums.h"
#include "core/presentation/bloc/bloc.h"
#include "core/presentation/navigation/navigation_event.h"
#include "core/presentation/navigation/navigation_state.h"

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QStringList>

#include <functional>
#include <optional>

class AppRouter;
class DataChangeNotifier;
class RootNavigatorObserver;

// The app-wide state holder of the shell. It follows the current router's location and derives
// what the desktop chrome shows from it; it keeps one back/forward history of locations across
// the four branches and one of daily-plan days, and carries out back and forward itself.
class NavigationBloc : public Bloc<NavigationEvent, NavigationState>
{
public:
    // The status of the folder (or project) with a uuid; none when there is no such object.
    using ObjectStatusLookup =
        std::function<QCoro::Task<std::optional<QVObjectStatus>>(QVObjectType type, QString uuid)>;

    // Follows `router` (none: no router yet, see `followRouter`). Without `objectStatusLookup`
    // every folder and project page counts as one where objects can be created; with it, the
    // status is looked up again on every change of folders or projects `changes` announces.
    explicit NavigationBloc(RootNavigatorObserver *observer, AppRouter *router = nullptr,
                            ObjectStatusLookup objectStatusLookup = {}, DataChangeNotifier *changes = nullptr,
                            QObject *parent = nullptr);
    ~NavigationBloc() override;

    // Follows a newly created router from now on: the location history starts again and the state
    // goes back to its initial value.
    void followRouter(AppRouter *router);

    // The next location change is not recorded in the back history: it is caused by a branch
    // switch on the way to another location.
    void skipNextLocation() { m_isHistoryNavigation = true; }

    AppRouter *router() const;

protected:
    QCoro::Task<> onEvent(NavigationEvent event) override;

private:
    void attach(AppRouter *router);
    // Called on every page change of the router (and after a folder or project changed).
    void onLocation();

    QCoro::Task<> onLocationChanged(QString location);
    void onGoBack();
    void onGoForward();
    void onDailyPlanDateChanged(const QDateTime &date);
    void onChangePanelNavigationMode(PanelNavigationMode mode);
    // A back or forward step that led nowhere (its target is the page already shown) leaves neither
    // the skip flag set nor the arrows stale.
    void settleHistoryStep(int notificationsBefore);

    // Whether objects can be created at `location`; none when that cannot be told.
    QCoro::Task<std::optional<bool>> isCreationEnabled(QString location);

    void emitIfChanged(NavigationState next);

    QPointer<AppRouter> m_router;
    QMetaObject::Connection m_routerConnection;
    QMetaObject::Connection m_historyConnection;
    ObjectStatusLookup m_objectStatusLookup;

    QStringList m_locationBack;
    QStringList m_locationForward;
    QList<QDateTime> m_dateBack;
    QList<QDateTime> m_dateForward;
    bool m_isHistoryNavigation = false;
    bool m_isHistoryStepRunning = false;
    bool m_preferredTreeVisibility = true;
    bool m_preferredInspectorVisibility = false;
    int m_locationNotifications = 0;
};

// The rules a location decides, each a plain text test.
namespace NavigationRules {
bool needsPopupMenuButton(const QString &location);
bool needsShowTreeButton(const QString &location);
} // namespace NavigationRules

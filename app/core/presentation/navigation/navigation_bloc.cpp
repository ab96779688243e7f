/*
 * Keeps the navigation state in step with the router and holds the back and forward history. A
 * router notification runs onLocation, which records the page being left and queues events;
 * onEvent turns events into a new state and emits it if it differs. A back or forward step takes
 * its target from one list and drives the router, whose notifications during the step are not
 * recorded. The daily plan has date lists of its own, used ahead of the locations while that page
 * is shown. Panel preferences are kept apart from what is shown, so automatic mode can hide a
 * panel without forgetting it.
 */
#include "core/presentation/navigation/navigation_bloc.h"

#include "core/common/clock.h"
#include "core/common/overloaded.h"
#include "core/domain/util/data_change_notifier.h"
#include "core/domain/util/object_helper.h"
#include "core/presentation/navigation/app_router.h"
#include "core/presentation/navigation/d_navigation_helper.h"
#include "core/presentation/navigation/navigation_shell.h"
#include "core/presentation/navigation/root_navigator_observer.h"
#include "core/presentation/navigation/route_path.h"

#include <QtCore/QTimer>

namespace {

// Locations with a history rule of their own: onLocation does not record leaving the search page,
// and on the daily plan page back and forward move through dates first.
const QString searchLocation = QStringLiteral("/search");
const QString dailyPlanLocation = QStringLiteral("/daily_plan");

bool containsAny(const QString &location, std::initializer_list<const char *> parts)
{
    for (const char *part : parts) {
        if (location.contains(QLatin1String(part)))
            return true;
    }
    return false;
}

bool equalsAny(const QString &location, std::initializer_list<const char *> values)
{
    for (const char *value : values) {
        if (location == QLatin1String(value))
            return true;
    }
    return false;
}

// Marks the synchronous part of a back or forward step.
class HistoryStepScope
{
public:
    // Keeps a reference to the caller's flag, so the flag is cleared however the step's function
    // is left. Scopes on one flag must not be nested, because the end of the inner one would clear
    // it for the outer.
    explicit HistoryStepScope(bool &running)
        : m_running(running)
    {
        m_running = true;
    }
    ~HistoryStepScope() { m_running = false; }
    HistoryStepScope(const HistoryStepScope &) = delete;
    HistoryStepScope &operator=(const HistoryStepScope &) = delete;

private:
    bool &m_running;
};

} // namespace

bool NavigationRules::needsPopupMenuButton(const QString &location)
{
    // The first list must match the whole location, the second matches anywhere in it: "/project"
    // covers "/projects" and "/project/7", whereas "/favorites/7" gets no button.
    return equalsAny(location,
                     { "/vorn_box", "/priority_context", "/no_context", "/contexts", "/projects",
                       "/daily_plan", "/favorites", "/time_tracker" }) ||
        containsAny(location, { "/context", "/project", "/folder" });
}

bool NavigationRules::needsShowTreeButton(const QString &location)
{
    // The file pages count only as exact matches, while the context, project and folder families
    // also match with more text after them: "/no_context/4" gets the button, "/resource_files/4"
    // does not.
    return equalsAny(location,
                     { "/contexts", "/projects", "/daily_plan", "/favorites", "/resource_dashboard",
                       "/resource_files", "/resource_images", "/resource_audio_recordings" }) ||
        containsAny(location, { "/context", "/project", "/folder", "/priority_context", "/no_context" });
}

NavigationBloc::NavigationBloc(RootNavigatorObserver *observer, AppRouter *router,
                               ObjectStatusLookup objectStatusLookup, DataChangeNotifier *changes,
                               QObject *parent)
    : Bloc(NavigationState::initial(Clock::now()), parent)
    , m_objectStatusLookup(std::move(objectStatusLookup))
{
    // The observer is optional. Comparing with the current state drops a repeated notification
    // instead of queuing an event that would change nothing.
    if (observer) {
        QObject::connect(observer, &RootNavigatorObserver::modalDialogStateChanged, this,
                         [this](bool hasModal) {
                             if (hasModal != state().hasModalDialog)
                                 add(NBModalDialogStateChangedEvent { hasModal });
                         });
    }
    attach(router);
    if (changes) {
        changes->listen(this, [this](const DataChange &change) {
            if (change.touches(QVObjectType::folder) || change.touches(QVObjectType::project))
                onLocation();
        });
    }
}

NavigationBloc::~NavigationBloc() = default;

AppRouter *NavigationBloc::router() const
{
    return m_router;
}

void NavigationBloc::attach(AppRouter *router)
{
    // The old router's signals are cut first, otherwise its location changes would still be
    // recorded after the switch. On the first call the connections are empty, and disconnecting
    // those does nothing.
    QObject::disconnect(m_routerConnection);
    QObject::disconnect(m_historyConnection);
    m_router = router;
    if (!router)
        return;
    m_routerConnection =
        QObject::connect(router, &AppRouter::locationChanged, this, [this] { onLocation(); });
    m_historyConnection =
        QObject::connect(router, &AppRouter::historyCleared, this, [this] { add(NBResetHistoryEvent {}); });
}

// The lists hold locations of the router being left, so they are emptied before the new one is
// connected; the reset event then replaces the whole state with the initial one.
void NavigationBloc::followRouter(AppRouter *router)
{
    m_locationBack.clear();
    m_locationForward.clear();
    attach(router);
    add(NBNavigationResetRequestedEvent {});
}

void NavigationBloc::onLocation()
{
    // Counted even when nothing is recorded: settleHistoryStep compares the count to learn whether
    // a step made the router report a location.
    ++m_locationNotifications;
    // A back or forward step may change the page more than once (a switch to the main branch shows
    // the page it kept, then opens the target): none of its changes is recorded.
    if (m_isHistoryStepRunning) {
        m_isHistoryNavigation = false;
    } else if (m_isHistoryNavigation || state().location == searchLocation) {
        m_isHistoryNavigation = false;
    } else {
        // state().location is still the page being left, because the queued block below updates it
        // later. When goBranchAndPush leads from "/favorites" to "/project/a", the branch switch
        // is skipped and the push records "/favorites", so a single entry leads back. A new
        // navigation also makes the forward list obsolete.
        m_locationBack.append(state().location);
        m_locationForward.clear();
    }
    if (!m_router)
        return;
    const QString location = m_router->location();
    // Handled once the navigation that caused it has finished, so that every step of one
    // navigation (a branch switch and the push that follows it) sees the location being left.
    QTimer::singleShot(0, this, [this, location] {
        if (location == QLatin1String("/"))
            add(NBHomeActivatedEvent {});
        else
            add(NBHomeDeactivatedEvent {});
        add(NBLocationChangedEvent { location });
    });
}

void NavigationBloc::emitIfChanged(NavigationState next)
{
    if (next == state())
        return;
    emit(std::move(next));
}

QCoro::Task<> NavigationBloc::onEvent(NavigationEvent event)
{
    // Handled ahead of the visit because it has to wait, and co_await cannot be used in the plain
    // lambdas below. The empty handler there is still needed, since std::visit must accept every
    // alternative.
    if (auto *changed = std::get_if<NBLocationChangedEvent>(&event)) {
        co_await onLocationChanged(changed->location);
        co_return;
    }
    NavigationState next = state();
    std::visit(
        Overloaded {
            [&](const NBNavigationResetRequestedEvent &) { next = NavigationState::initial(Clock::now()); },
            [&](const NBHomeActivatedEvent &) { next.isHomeActive = true; },
            [&](const NBHomeDeactivatedEvent &) { next.isHomeActive = false; },
            [&](const NBDialogsMenuActivatedEvent &) { next.isDialogsMenuActive = true; },
            [&](const NBDialogsMenuDeactivatedEvent &) { next.isDialogsMenuActive = false; },
            [&](const NBLocationChangedEvent &) {},
            [&](const NBDailyPlanDateChangedEvent &e) {
                onDailyPlanDateChanged(e.date);
                // The handler emits its own state, so the copy taken before the visit is out of
                // date; emitting that copy would undo the change. The other handlers that call a
                // method do the same.
                next = state();
            },
            [&](const NBBackNavigationDataChangedEvent &e) {
                next.backNavigationData = e.backNavigationData;
            },
            [&](const NBGoBackEvent &) {
                onGoBack();
                next = state();
            },
            [&](const NBGoForwardEvent &) {
                onGoForward();
                next = state();
            },
            [&](const NBResetHistoryEvent &) {
                m_locationBack.clear();
                m_locationForward.clear();
                m_dateBack.clear();
                m_dateForward.clear();
                next.canGoBack = false;
                next.canGoForward = false;
            },
            [&](const NBToggleShowDailyPlanCalendarEvent &) {
                next.showDailyPlanCalendar = !next.showDailyPlanCalendar;
            },
            [&](const NBToggleShowTreeNavigationEvent &) {
                // Inverts what is shown, not the preference, because automatic mode may be hiding
                // a panel the user wants. With the inspector preferred in that mode, showing the
                // tree hides the inspector, and hiding the tree brings it back. Only the tree's
                // preference changes here.
                const bool visible = !next.showTreeNavigation;
                m_preferredTreeVisibility = visible;
                next.showTreeNavigation = visible;
                next.showObjectInspector =
                    next.panelNavigationMode == PanelNavigationMode::automatic && visible
                    ? false
                    : m_preferredInspectorVisibility;
            },
            [&](const NBToggleShowObjectInstectorEvent &) {
                const bool visible = !next.showObjectInspector;
                m_preferredInspectorVisibility = visible;
                next.showObjectInspector = visible;
                next.showTreeNavigation =
                    next.panelNavigationMode == PanelNavigationMode::automatic && visible
                    ? false
                    : m_preferredTreeVisibility;
            },
            [&](const NBToggleShowFavoriteFiltersEvent &) {
                next.showFavoriteFilters = !next.showFavoriteFilters;
            },
            [&](const NBToggleShowResourceFiltersEvent &) {
                next.showResourceFilters = !next.showResourceFilters;
            },
            [&](const NBChangePanelNavigationModeEvent &e) {
                onChangePanelNavigationMode(e.mode);
                next = state();
            },
            [&](const NBModalDialogStateChangedEvent &e) { next.hasModalDialog = e.hasModalDialog; },
        },
        event);
    emitIfChanged(std::move(next));
}

QCoro::Task<> NavigationBloc::onLocationChanged(QString location)
{
    // The buttons and the creation check go by the location the event carries, while the state
    // takes the router's own, which may have moved on since the event was queued. Without a router
    // the event's location serves for both.
    const QString routerLocation = m_router ? m_router->location() : location;
    const bool treeButton = NavigationRules::needsShowTreeButton(location);
    const bool popupButton = NavigationRules::needsPopupMenuButton(location);
    const std::optional<bool> creationEnabled = co_await isCreationEnabled(location);

    // The rest of the state is read after the wait, so that changes made meanwhile survive.
    NavigationState next = state();
    next.location = routerLocation;
    next.locationWithoutParams = RouteLocation::withoutParams(routerLocation);
    next.needsShowTreeButton = treeButton;
    next.needsPopupMenuButton = popupButton;
    // No value means that the object's status could not be read; the flag then keeps what it had.
    if (creationEnabled)
        next.isDialogsMenuEnabled = *creationEnabled;
    next.canGoBack = !m_locationBack.isEmpty();
    next.canGoForward = !m_locationForward.isEmpty();
    // Every location change shows today's plan again.
    next.dailyPlanDate = Clock::now();
    if (location == QLatin1String("/"))
        next.backNavigationData.reset();
    emitIfChanged(std::move(next));
}

QCoro::Task<std::optional<bool>> NavigationBloc::isCreationEnabled(QString location)
{
    const std::optional<QString> uuid = ObjectHelper::extractObjectUuid(location);
    // "/context" also covers "/contexts"; the no-context and priority pages have "_context".
    if (location.contains(QLatin1String("/context")))
        co_return uuid != QStringLiteral("color");
    // Decides which kind is looked up later. "/project" also matches "/projects", where creation
    // stays enabled as long as no id is extracted.
    const bool isFolder = location.contains(QLatin1String("/folder"));
    if (!isFolder && !location.contains(QLatin1String("/project")))
        co_return true;
    if (!uuid || !m_objectStatusLookup)
        co_return true;
    // Copied into the coroutine so that the function and what it captured live until the awaited
    // lookup is done, whatever happens to the member meanwhile.
    const ObjectStatusLookup lookup = m_objectStatusLookup;
    try {
        const std::optional<QVObjectStatus> status =
            co_await lookup(isFolder ? QVObjectType::folder : QVObjectType::project, *uuid);
        // A lookup that finds no status leaves creation enabled; a status other than the default
        // one disables it.
        co_return !status || *status == QVObjectStatus::defaultStatus;
    } catch (const std::exception &error) {
        qWarning("Could not read the shown object: %s", error.what());
        co_return std::nullopt;
    }
}

void NavigationBloc::onDailyPlanDateChanged(const QDateTime &date)
{
    // Choosing a date drops the dates ahead, which is why canGoForward below looks at locations
    // alone. Moving from day 1 to day 3 puts day 1 in the back list; going back shows day 1 and
    // puts day 3 in the forward list.
    m_dateForward.clear();
    m_dateBack.append(state().dailyPlanDate);
    NavigationState next = state();
    next.dailyPlanDate = date;
    next.canGoBack = !m_dateBack.isEmpty() || !m_locationBack.isEmpty();
    next.canGoForward = !m_locationForward.isEmpty();
    emitIfChanged(std::move(next));
}

void NavigationBloc::onGoBack()
{
    if (!m_router)
        return;
    const QString shown = m_router->location();
    if (shown == dailyPlanLocation && !m_dateBack.isEmpty()) {
        m_dateForward.append(state().dailyPlanDate);
        NavigationState next = state();
        next.dailyPlanDate = m_dateBack.takeLast();
        next.canGoBack = !m_dateBack.isEmpty() || !m_locationBack.isEmpty();
        next.canGoForward = !m_dateForward.isEmpty() || !m_locationForward.isEmpty();
        emitIfChanged(std::move(next));
        return;
    }
    if (m_locationBack.isEmpty())
        return;
    // Must be read before the router is touched, so that settleHistoryStep can tell whether this
    // step caused a notification.
    const int notificationsBefore = m_locationNotifications;
    const HistoryStepScope step(m_isHistoryStepRunning);
    // The search page is not kept for going forward, in line with onLocation, which does not
    // record leaving it.
    if (shown != searchLocation)
        m_locationForward.append(shown);
    const int current = DNavigationHelper::getBranchIndexBy(shown);
    const QString target = m_locationBack.takeLast();
    const int targetBranch = DNavigationHelper::getBranchIndexBy(target);
    // Within one branch a stacked page is popped, and `target` is opened only when there is
    // nothing to pop.
    if (current == targetBranch) {
        if (m_router->canPop())
            m_router->pop();
        else
            m_router->go(target);
    } else {
        // Going back from "/project/a" to "/favorites" switches from branch 1 to branch 0 and then
        // opens "/favorites", since the main branch may have kept another page. For the other
        // branches the switch alone completes the step.
        m_router->shell()->goBranch(targetBranch);
        NavigationState next = state();
        next.canGoBack = !m_locationBack.isEmpty();
        emitIfChanged(std::move(next));
        if (targetBranch == 0)
            m_router->go(target);
    }
    settleHistoryStep(notificationsBefore);
}

void NavigationBloc::onGoForward()
{
    if (!m_router)
        return;
    const QString shown = m_router->location();
    if (shown == dailyPlanLocation && !m_dateForward.isEmpty()) {
        m_dateBack.append(state().dailyPlanDate);
        NavigationState next = state();
        next.dailyPlanDate = m_dateForward.takeLast();
        next.canGoBack = !m_dateBack.isEmpty() || !m_locationBack.isEmpty();
        next.canGoForward = !m_dateForward.isEmpty() || !m_locationForward.isEmpty();
        emitIfChanged(std::move(next));
        return;
    }
    if (m_locationForward.isEmpty())
        return;
    const int notificationsBefore = m_locationNotifications;
    const HistoryStepScope step(m_isHistoryStepRunning);
    // Recorded here because onLocation records nothing while the step runs; without this line
    // going back could not return to the page being left.
    m_locationBack.append(shown);
    const int current = DNavigationHelper::getBranchIndexBy(shown);
    const QString target = m_locationForward.takeLast();
    const int targetBranch = DNavigationHelper::getBranchIndexBy(target);
    if (current != targetBranch) {
        m_router->shell()->goBranch(targetBranch);
        NavigationState next = state();
        next.canGoForward = !m_locationForward.isEmpty();
        emitIfChanged(std::move(next));
        if (targetBranch == 0)
            m_router->go(target);
    } else if (targetBranch != 0) {
        // Outside the main branch the target is stacked, so that a later step back can pop it. The
        // task completes when that page is popped, so the step does not wait for it.
        auto pushed = m_router->push(target);
        Q_UNUSED(pushed);
    } else {
        m_router->go(target);
    }
    settleHistoryStep(notificationsBefore);
}

void NavigationBloc::settleHistoryStep(int notificationsBefore)
{
    // A changed count means onLocation has run and, with a router attached, queued a location
    // event that will refresh the two flags. Otherwise they have to be brought up to date here, as
    // the lists have already been altered.
    if (m_locationNotifications != notificationsBefore)
        return;
    // A mark left over from a step without a notification would keep the next real navigation out
    // of the history.
    m_isHistoryNavigation = false;
    NavigationState next = state();
    next.canGoBack = !m_locationBack.isEmpty();
    next.canGoForward = !m_locationForward.isEmpty();
    emitIfChanged(std::move(next));
}

void NavigationBloc::onChangePanelNavigationMode(PanelNavigationMode mode)
{
    if (mode == state().panelNavigationMode)
        return;
    NavigationState next = state();
    if (mode == PanelNavigationMode::manual) {
        // The preferences are not touched by a change of mode, so manual mode can bring back both
        // panels at once.
        next.showTreeNavigation = m_preferredTreeVisibility;
        next.showObjectInspector = m_preferredInspectorVisibility;
    } else {
        // Automatic mode shows at most one panel. The list pages of projects and contexts favour
        // the tree; elsewhere an inspector already shown wins. With both panels preferred and
        // shown at "/favorites", the tree is hidden and the inspector stays; at "/projects" it is
        // the other way round.
        if (!m_preferredTreeVisibility)
            next.showTreeNavigation = false;
        else if (next.location == QLatin1String("/projects") || next.location == QLatin1String("/contexts"))
            next.showTreeNavigation = true;
        else
            next.showTreeNavigation = !next.showObjectInspector;
        // Has to follow the choice for the tree, which reads the inspector's old visibility and
        // whose result is used here.
        next.showObjectInspector = m_preferredInspectorVisibility ? !next.showTreeNavigation : false;
    }
    next.panelNavigationMode = mode;
    emitIfChanged(std::move(next));
}

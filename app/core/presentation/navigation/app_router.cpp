/*
 * Turns location strings into changes of the branch page stacks. Requests by go and push first
 * resolve the location, following redirects that may wait, and then apply the match in one
 * synchronous step; pop, goBranch and handleLogout act at once. Each change takes a snapshot of
 * the configuration, alters the stacks, and ends in finishChange, which announces the difference
 * before it completes the results of removed pages. The coroutines hold the router through a
 * QPointer, since it can be destroyed while a redirect is waiting.
 */
#include "core/presentation/navigation/app_router.h"

#include "core/presentation/navigation/branch_navigator.h"
#include "core/presentation/navigation/navigation_shell.h"
#include "core/presentation/navigation/root_navigator_observer.h"
#include "core/presentation/navigation/route_branches.h"
#include "core/presentation/navigation/route_paths.h"

#include <qcoro/qcorosignal.h>

#include <utility>

namespace {
// A redirect that leads to another redirecting route is followed this many times at most.
constexpr int maxRedirects = 5;

// Names the location a change is about to show while its pages are built and shown.
class TargetScope
{
public:
    // The outer value is kept and put back by the destructor, so a change started while another
    // one builds its pages does not wipe the outer target.
    TargetScope(std::optional<QString> &target, const QString &location)
        : m_target(target)
        , m_outer(std::exchange(target, location))
    { }
    ~TargetScope() { m_target = std::move(m_outer); }
    TargetScope(const TargetScope &) = delete;
    TargetScope &operator=(const TargetScope &) = delete;

private:
    std::optional<QString> &m_target;
    std::optional<QString> m_outer;
};
} // namespace

AppRouter::AppRouter(QList<RouteBranch> branches, QObject *parent)
    : QObject(parent)
    , m_branches(std::move(branches))
    , m_rootNavigatorObserver(new RootNavigatorObserver(this))
{
    QList<BranchNavigator *> navigators;
    for (const RouteBranch &branch : m_branches)
        navigators.append(new BranchNavigator(branch));
    m_shell = new NavigationShell(this, navigators);
}

AppRouter::~AppRouter()
{
    // The shell belongs to the frame that shows it; one that was never shown goes with the router.
    if (m_shell && !m_shell->parent())
        delete m_shell;
}

AppRouter *AppRouter::createNewRouter(QList<RouteBranch> branches, bool needsOnboarding, QObject *parent)
{
    auto *router = new AppRouter(std::move(branches), parent);
    const RoutePath &initial = needsOnboarding ? RoutePaths::onboarding : RoutePaths::dailyPlan;
    // The first page is applied directly, without asking the route's redirect, so it is in place
    // when this returns. Both initial locations have to be in the route table, because the match
    // is dereferenced here.
    router->applyGo(*router->match(initial.locationWith()));
    return router;
}

NavigationShell *AppRouter::shell() const
{
    return m_shell;
}

BranchNavigator *AppRouter::navigator(int index) const
{
    // The shell belongs to the frame and can go before the router does. A null result here turns
    // later navigation into a no-op.
    return m_shell ? m_shell->navigator(index) : nullptr;
}

int AppRouter::currentBranchIndex() const
{
    return m_shell ? m_shell->currentIndex() : 0;
}

QString AppRouter::location() const
{
    const BranchNavigator *shown = navigator(currentBranchIndex());
    return shown ? shown->topLocation() : QString();
}

QString AppRouter::targetLocation() const
{
    return m_target ? *m_target : location();
}

QWidget *AppRouter::navigatorContext() const
{
    const BranchNavigator *main = navigator(AppRoutes::mainBranch);
    return main ? main->topPage() : nullptr;
}

std::optional<RouteMatch> AppRouter::match(const QString &location) const
{
    const QStringList segments = RouteLocation::segments(location);
    // The first match in table order wins. The branch index is filled in here, and the apply
    // methods use it to find the stack to change.
    for (const RouteBranch &branch : m_branches) {
        for (const QVRoute &route : branch.routes) {
            if (auto found = route.match(location, segments)) {
                found->branchIndex = branch.index;
                return found;
            }
        }
    }
    return std::nullopt;
}

AppRouter::Configuration AppRouter::configuration() const
{
    const BranchNavigator *shown = navigator(currentBranchIndex());
    if (!shown)
        return {};
    // The top widget is part of the comparison, so a page that was built again for an unchanged
    // location also counts as a change.
    return { currentBranchIndex(), shown->locations(), shown->topPage() };
}

void AppRouter::finishChange(const Configuration &before)
{
    if (configuration() != before)
        Q_EMIT locationChanged();
    // A slot of the signal above can destroy the shell, so it is checked after the signal and not
    // before.
    if (!m_shell)
        return;
    // Hidden branches are included because handleLogout removes pages from them too.
    for (BranchNavigator *navigator : m_shell->navigators())
        navigator->completeFinished();
}

void AppRouter::go(QString location)
{
    // A QCoro task starts at the call and goes on after its handle is dropped. When no redirect
    // has to wait, the change is finished before go returns.
    auto task = goTask(this, std::move(location));
    Q_UNUSED(task);
}

QCoro::Task<QVariant> AppRouter::push(QString location)
{
    return pushTask(this, std::move(location));
}

void AppRouter::pop(const QVariant &result)
{
    BranchNavigator *shown = navigator(currentBranchIndex());
    if (!shown)
        return;
    // When only one page is left the stack refuses to pop; the configuration then stays equal and
    // no signal is sent.
    const Configuration before = configuration();
    shown->pop(result);
    finishChange(before);
}

bool AppRouter::canPop() const
{
    const BranchNavigator *shown = navigator(currentBranchIndex());
    return shown && shown->depth() > 1;
}

void AppRouter::goBranch(int index, bool initialLocation)
{
    BranchNavigator *target = navigator(index);
    if (!target)
        return;
    const Configuration before = configuration();
    {
        // A branch that already has pages keeps its stack unless the caller asks for the initial
        // location; an empty one needs a first page before it can be shown.
        const bool reset = initialLocation || target->isEmpty();
        const QString initial = target->branch().initialLocation();
        const TargetScope scope(m_target, reset ? initial : target->topLocation());
        if (reset)
            target->resetTo(*match(initial));
        m_shell->showBranch(index);
    }
    // The scope above has ended by now, so slots of the signal read the real location and not a
    // leftover target.
    finishChange(before);
}

void AppRouter::handleLogout()
{
    // The snapshot covers the shown branch only. With the main branch in front, the other stacks
    // shrink without locationChanged, while historyCleared is sent in either case.
    const Configuration before = configuration();
    for (int index = AppRoutes::projectsBranch; index < AppRoutes::branchCount; ++index) {
        if (BranchNavigator *tree = navigator(index))
            tree->popToFirst();
    }
    finishChange(before);
    Q_EMIT historyCleared();
}

void AppRouter::applyGo(const RouteMatch &match)
{
    BranchNavigator *target = navigator(match.branchIndex);
    if (!target)
        return;
    const Configuration before = configuration();
    {
        // Set before the page is built, because the stack still reports the old top location while
        // the page's constructor runs.
        const TargetScope scope(m_target, match.location);
        target->resetTo(match);
        m_shell->showBranch(match.branchIndex);
    }
    finishChange(before);
}

std::shared_ptr<PageResult> AppRouter::applyPush(const RouteMatch &match)
{
    BranchNavigator *target = navigator(match.branchIndex);
    if (!target)
        return nullptr;
    const Configuration before = configuration();
    std::shared_ptr<PageResult> result;
    {
        const TargetScope scope(m_target, match.location);
        // A branch that was never shown starts with its first route under the pushed page.
        if (target->isEmpty() && match.location != target->branch().initialLocation())
            target->resetTo(*this->match(target->branch().initialLocation()));
        // After the seeding above, a first push leaves two pages, so canPop holds and the user can
        // go back. Pushing the initial location itself onto an empty branch leaves just one.
        result = target->push(match);
        m_shell->showBranch(match.branchIndex);
    }
    finishChange(before);
    return result;
}

QCoro::Task<std::optional<RouteMatch>> AppRouter::resolve(QPointer<AppRouter> router, QString location)
{
    // Hop 0 looks up the requested location and hops 1 to 5 the redirect targets, which makes six
    // lookups at most. If the sixth route redirects as well, the result is empty and nothing is
    // shown. The router is tested on each round because the await below may outlast it.
    for (int hop = 0; hop <= maxRedirects && router; ++hop) {
        std::optional<RouteMatch> found = router->match(location);
        if (!found) {
            qWarning("No route for the location %s", qPrintable(location));
            co_return std::nullopt;
        }
        // A local copy keeps the function alive while its coroutine is suspended, even if the
        // route table is destroyed in the meantime.
        const QVRoute::Redirect redirect = found->route->redirect();
        if (!redirect)
            co_return found;
        const std::optional<QString> target = co_await redirect();
        if (!target)
            co_return found;
        location = *target;
    }
    co_return std::nullopt;
}

QCoro::Task<> AppRouter::goTask(QPointer<AppRouter> router, QString location)
{
    const std::optional<RouteMatch> found = co_await resolve(router, std::move(location));
    if (found && router)
        router->applyGo(*found);
}

QCoro::Task<QVariant> AppRouter::pushTask(QPointer<AppRouter> router, QString location)
{
    const std::optional<RouteMatch> found = co_await resolve(router, std::move(location));
    if (!found || !router)
        co_return QVariant();
    // This shared pointer keeps the result alive after its page has left the stack, so the value
    // can still be read below.
    const std::shared_ptr<PageResult> result = router->applyPush(*found);
    if (!result)
        co_return QVariant();
    // A slot of locationChanged may already have popped the page during applyPush. Waiting for a
    // signal that has been sent would then suspend this coroutine for good.
    if (!result->isDone())
        co_await qCoro(result.get(), &PageResult::completed);
    co_return result->value();
}

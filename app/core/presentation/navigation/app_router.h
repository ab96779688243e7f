#pragma once

#include "core/presentation/navigation/qv_route.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVariant>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class AppRouter;
class BranchNavigator;
class NavigationShell;
class PageResult;
class RootNavigatorObserver;

// The router: resolves locations through the route table into pages of the four branch page
// stacks of its navigation shell. Locations are plain path strings ("/daily_plan",
// "/project/<uuid>/<routeId>").
//
// `locationChanged` is emitted after every change of the page configuration (the shown branch or
// its page stack): on go, push, pop and branch switches that change something.
class AppRouter : public QObject
{
    Q_OBJECT

public:
    ~AppRouter() override;

    // Builds the router over the route table `branches` with the initial location "/onboarding" or
    // "/daily_plan". Its creator hands it to the navigation state holder that follows it.
    static AppRouter *createNewRouter(QList<RouteBranch> branches, bool needsOnboarding,
                                      QObject *parent = nullptr);
    // Reports whether a modal dialog is open over the pages of this router's window.
    RootNavigatorObserver *rootNavigatorObserver() const { return m_rootNavigatorObserver; }

    // The current location: the top page of the shown branch.
    QString location() const;
    // The location shown once the change that is running ends (its pages are built before they
    // become the top of a shown branch), or the current location outside a change.
    QString targetLocation() const;

    // Makes `location` the current location: the shell shows the branch that holds its route, and
    // that branch's page stack becomes the single page of the location. A location that matches no
    // route is ignored.
    void go(QString location);
    // Puts the location's page on top of the page stack that holds its route (and shows that
    // branch); completes with the value the page is popped with, or an empty value when the page
    // leaves its stack otherwise.
    QCoro::Task<QVariant> push(QString location);
    // Removes the top page of the shown branch.
    void pop(const QVariant &result = {});
    bool canPop() const;
    // Switches the shell (see NavigationShell::goBranch).
    void goBranch(int index, bool initialLocation = false);

    // After a logout: the projects, contexts and file-folder branches go back to their first page
    // (the main branch stays as it is) and the navigation history is emptied (`historyCleared`).
    void handleLogout();

    std::optional<RouteMatch> match(const QString &location) const;

    NavigationShell *shell() const;
    BranchNavigator *navigator(int index) const;
    int currentBranchIndex() const;
    // The current page of the main branch: where application-level dialogs are anchored. None
    // until the main branch has a page.
    QWidget *navigatorContext() const;

Q_SIGNALS:
    void locationChanged();
    // The back and forward history of the navigation that follows this router is void.
    void historyCleared();

private:
    AppRouter(QList<RouteBranch> branches, QObject *parent);

    struct Configuration
    {
        int branch = 0;
        QStringList locations;
        QWidget *top = nullptr;
        bool operator==(const Configuration &other) const = default;
    };
    Configuration configuration() const;
    // Emits `locationChanged` when the configuration differs from `before`, then completes the
    // results of the pages that left their stacks.
    void finishChange(const Configuration &before);

    void applyGo(const RouteMatch &match);
    std::shared_ptr<PageResult> applyPush(const RouteMatch &match);

    static QCoro::Task<std::optional<RouteMatch>> resolve(QPointer<AppRouter> router, QString location);
    static QCoro::Task<> goTask(QPointer<AppRouter> router, QString location);
    static QCoro::Task<QVariant> pushTask(QPointer<AppRouter> router, QString location);

    QList<RouteBranch> m_branches;
    QPointer<NavigationShell> m_shell;
    std::optional<QString> m_target;
    RootNavigatorObserver *m_rootNavigatorObserver;
};

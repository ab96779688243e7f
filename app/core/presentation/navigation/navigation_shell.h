#pragma once

#include "core/presentation/desktop/d_navigation_bar_type.h"

#include <QtCore/QList>
#include <QtWidgets/QStackedWidget>

#include <functional>

class AppRouter;
class BranchNavigator;

// The router's container of the four branch navigators: shows one branch at a time and keeps the
// others alive with their page stacks. Branches with a tree panel are shown inside the wrapper
// that the desktop frame installs (the branch panel); until then the navigator alone.
class NavigationShell : public QStackedWidget
{
    Q_OBJECT

public:
    using BranchWrapper = std::function<QWidget *(BranchNavigator *navigator, DNavigationBarType type)>;

    NavigationShell(AppRouter *router, const QList<BranchNavigator *> &navigators, QWidget *parent = nullptr);

    AppRouter *router() const { return m_router; }
    int currentIndex() const { return m_currentIndex; }
    BranchNavigator *navigator(int index) const { return m_navigators.value(index); }
    const QList<BranchNavigator *> &navigators() const { return m_navigators; }

    // Shows branch `index` with the page stack it kept, or with its first route when it has never
    // been shown or when `initialLocation` is set.
    void goBranch(int index, bool initialLocation = false);

    void setBranchWrapper(BranchWrapper wrapper);

private:
    friend class AppRouter;
    // Called by the router: makes `index` the shown branch (no navigation of its own).
    void showBranch(int index);
    QWidget *slotOf(int index);

    AppRouter *m_router;
    QList<BranchNavigator *> m_navigators;
    QList<QWidget *> m_slots;
    BranchWrapper m_wrapper;
    int m_currentIndex = 0;
};

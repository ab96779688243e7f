#pragma once

#include "core/domain/model/back_navigation_data.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <optional>

// How the two side panels share the window: `manual` (wider than 1000 logical pixels) follows the
// user's choice for each panel; `automatic` shows at most one of them.
enum class PanelNavigationMode { manual, automatic };

// The app-wide navigation state that lists, menus, the app bar, the tree and the inspector read.
struct NavigationState
{
    bool isHomeActive = true;
    bool isDialogsMenuActive = false;
    // Objects can be created at this location (the create button and Ctrl+N work).
    bool isDialogsMenuEnabled = true;
    bool isFileDragging = false;
    QString location = QStringLiteral("/daily_plan");
    QString locationWithoutParams = QStringLiteral("/daily_plan");
    QDateTime dailyPlanDate;
    // The task view to reopen when the user comes back from a page opened out of it.
    std::optional<BackNavigationData> backNavigationData;
    bool canGoBack = false;
    bool canGoForward = false;
    bool showDailyPlanCalendar = true;
    bool showTreeNavigation = true;
    bool showFavoriteFilters = true;
    bool showArchiveFilters = true;
    bool showResourceFilters = true;
    bool needsShowTreeButton = true;
    bool needsPopupMenuButton = true;
    bool showObjectInspector = false;
    bool hasModalDialog = false;
    PanelNavigationMode panelNavigationMode = PanelNavigationMode::manual;

    // The state at start: everything as above, the daily plan showing `now`.
    static NavigationState initial(const QDateTime &now);

    bool operator==(const NavigationState &other) const;
    // "NavigationState(isHomeActive: true, ...)" with every field in declaration order.
    QString toString() const;
};

bool sameBackNavigationData(const std::optional<BackNavigationData> &a,
                            const std::optional<BackNavigationData> &b);

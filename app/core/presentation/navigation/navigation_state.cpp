/*
 * Gives the navigation state its starting value, its equality and its text form. Equality and text
 * list the fields by hand, so a field added to the struct has to be added to both. Back navigation
 * data is optional and gets its own helper for each purpose, with a missing value treated as a
 * case of its own.
 */
#include "core/presentation/navigation/navigation_state.h"

#include <QtCore/QStringList>

namespace {
QString text(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString text(const std::optional<BackNavigationData> &data)
{
    if (!data)
        return QStringLiteral("null");
    // All values are passed in one arg() call, which replaces the markers in a single pass; with
    // chained calls a "%2" inside the uuid would be taken for a marker.
    return QStringLiteral("BackNavigationData(taskUuid: %1, openedDate: %2, isActive: %3, stackDepth: %4)")
        .arg(data->taskUuid,
             data->openedDate ? data->openedDate->toString(Qt::ISODate) : QStringLiteral("null"),
             text(data->isActive), QString::number(data->stackDepth));
}
} // namespace

// The caller supplies the time, so the result does not depend on the clock. The date is the one
// field set here, because a default-constructed QDateTime is invalid.
NavigationState NavigationState::initial(const QDateTime &now)
{
    NavigationState state;
    state.dailyPlanDate = now;
    return state;
}

// Two missing values are the same, and a missing one never equals a present one. This has to be
// settled before the fields are compared, as they are read through the optionals.
bool sameBackNavigationData(const std::optional<BackNavigationData> &a,
                            const std::optional<BackNavigationData> &b)
{
    if (!a || !b)
        return !a && !b;
    return a->taskUuid == b->taskUuid && a->openedDate == b->openedDate && a->isActive == b->isActive &&
        a->stackDepth == b->stackDepth;
}

// A field left out here would make two states that differ only in it count as equal, and code that
// emits only on a change would drop that change. The date is compared to the millisecond, while
// `toString` prints whole seconds, so unequal states can look identical as text.
bool NavigationState::operator==(const NavigationState &other) const
{
    return isHomeActive == other.isHomeActive && isDialogsMenuActive == other.isDialogsMenuActive &&
        isDialogsMenuEnabled == other.isDialogsMenuEnabled && isFileDragging == other.isFileDragging &&
        location == other.location && locationWithoutParams == other.locationWithoutParams &&
        dailyPlanDate == other.dailyPlanDate &&
        sameBackNavigationData(backNavigationData, other.backNavigationData) &&
        canGoBack == other.canGoBack && canGoForward == other.canGoForward &&
        showDailyPlanCalendar == other.showDailyPlanCalendar &&
        showTreeNavigation == other.showTreeNavigation && showFavoriteFilters == other.showFavoriteFilters &&
        showArchiveFilters == other.showArchiveFilters && showResourceFilters == other.showResourceFilters &&
        needsShowTreeButton == other.needsShowTreeButton &&
        needsPopupMenuButton == other.needsPopupMenuButton &&
        showObjectInspector == other.showObjectInspector && hasModalDialog == other.hasModalDialog &&
        panelNavigationMode == other.panelNavigationMode;
}

QString NavigationState::toString() const
{
    // Values are inserted unescaped, so a location containing ", " cannot be told apart from a
    // field separator.
    const QStringList fields = {
        QStringLiteral("isHomeActive: ") + text(isHomeActive),
        QStringLiteral("isDialogsMenuActive: ") + text(isDialogsMenuActive),
        QStringLiteral("isDialogsMenuEnabled: ") + text(isDialogsMenuEnabled),
        QStringLiteral("isFileDragging: ") + text(isFileDragging),
        QStringLiteral("location: ") + location,
        QStringLiteral("locationWithoutParams: ") + locationWithoutParams,
        QStringLiteral("dailyPlanDate: ") + dailyPlanDate.toString(Qt::ISODate),
        QStringLiteral("backNavigationData: ") + text(backNavigationData),
        QStringLiteral("canGoBack: ") + text(canGoBack),
        QStringLiteral("canGoForward: ") + text(canGoForward),
        QStringLiteral("showDailyPlanCalendar: ") + text(showDailyPlanCalendar),
        QStringLiteral("showTreeNavigation: ") + text(showTreeNavigation),
        QStringLiteral("showFavoriteFilters: ") + text(showFavoriteFilters),
        QStringLiteral("showArchiveFilters: ") + text(showArchiveFilters),
        QStringLiteral("showResourceFilters: ") + text(showResourceFilters),
        QStringLiteral("needsShowTreeButton: ") + text(needsShowTreeButton),
        QStringLiteral("needsPopupMenuButton: ") + text(needsPopupMenuButton),
        QStringLiteral("showObjectInspector: ") + text(showObjectInspector),
        QStringLiteral("hasModalDialog: ") + text(hasModalDialog),
        QStringLiteral("panelNavigationMode: PanelNavigationMode.") +
            (panelNavigationMode == PanelNavigationMode::manual ? QStringLiteral("manual")
                                                                : QStringLiteral("automatic")),
    };
    return QStringLiteral("NavigationState(") + fields.join(QStringLiteral(", ")) + QLatin1Char(')');
}

/*
 * Turns a navigation event into a single line of text such as "NavigationEvent.goBack()". The
 * visitor in `toString` has one lambda per alternative and no generic fallback, so an event added
 * to the variant does not compile until it gets its own text here. Each lambda hands `form` the
 * case name and, where the event carries data, a ready "name: value" string. The case names are
 * literals, so renaming a struct does not change the output.
 */
#include "core/presentation/navigation/navigation_event.h"

#include "core/common/overloaded.h"

namespace {
// Without `fields` the parentheses stay empty; with them the text goes in as given, without
// quoting or escaping.
QString form(const char *name, const QString &fields = {})
{
    return QStringLiteral("NavigationEvent.") + QLatin1String(name) + QLatin1Char('(') + fields +
        QLatin1Char(')');
}

QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}
} // namespace

QString toString(const NavigationEvent &event)
{
    return std::visit(
        Overloaded {
            [](const NBNavigationResetRequestedEvent &) { return form("navigationResetRequested"); },
            [](const NBHomeActivatedEvent &) { return form("homeActivated"); },
            [](const NBHomeDeactivatedEvent &) { return form("homeDeactivated"); },
            [](const NBDialogsMenuActivatedEvent &) { return form("dialogsMenuActivated"); },
            [](const NBDialogsMenuDeactivatedEvent &) { return form("dialogsMenuDeactivated"); },
            [](const NBLocationChangedEvent &e) {
                return form("locationChanged", QStringLiteral("location: ") + e.location);
            },
            [](const NBDailyPlanDateChangedEvent &e) {
                // ISO text stops at whole seconds, so two dates that differ only in milliseconds
                // print alike. An invalid date prints as nothing after "date: ".
                return form("dailyPlanDateChanged", QStringLiteral("date: ") + e.date.toString(Qt::ISODate));
            },
            [](const NBBackNavigationDataChangedEvent &e) {
                // Only the task uuid is printed. Events whose data differ in another field, such
                // as the stack depth, give the same text although they compare unequal.
                return form(
                    "backNavigationDataChanged",
                    QStringLiteral("backNavigationData: ") +
                        (e.backNavigationData ? e.backNavigationData->taskUuid : QStringLiteral("null")));
            },
            [](const NBGoBackEvent &) { return form("goBack"); },
            [](const NBGoForwardEvent &) { return form("goForward"); },
            [](const NBResetHistoryEvent &) { return form("resetHistory"); },
            [](const NBToggleShowDailyPlanCalendarEvent &) { return form("toggleShowDailyPlanCalendar"); },
            [](const NBToggleShowTreeNavigationEvent &) { return form("toggleShowTreeNavigation"); },
            [](const NBToggleShowObjectInstectorEvent &) { return form("toggleShowObjectInspector"); },
            [](const NBToggleShowFavoriteFiltersEvent &) { return form("toggleShowFavoriteFilters"); },
            [](const NBToggleShowResourceFiltersEvent &) { return form("toggleShowResourceFilters"); },
            [](const NBChangePanelNavigationModeEvent &e) {
                return form("changePanelNavigationMode",
                            QStringLiteral("mode: PanelNavigationMode.") +
                                (e.mode == PanelNavigationMode::manual ? QStringLiteral("manual")
                                                                       : QStringLiteral("automatic")));
            },
            [](const NBModalDialogStateChangedEvent &e) {
                return form("modalDialogStateChanged",
                            QStringLiteral("hasModalDialog: ") + boolText(e.hasModalDialog));
            },
        },
        event);
}

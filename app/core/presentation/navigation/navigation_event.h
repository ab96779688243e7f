/*
 * Models the requests and notifications of the navigation state holder as plain value types
 * gathered in one variant. Comparing two events first compares which alternative they hold and
 * then its members, so two events of the same kind without data are equal. The toggle events carry
 * no target value. The order of the variant matters in one respect: a default-constructed event
 * holds the first alternative, the navigation reset.
 */
#pragma once

#include "core/domain/model/back_navigation_data.h"
#include "core/presentation/navigation/navigation_state.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <optional>
#include <variant>

// The events of the navigation state holder, one class per case.
struct NBNavigationResetRequestedEvent
{
    bool operator==(const NBNavigationResetRequestedEvent &) const = default;
};
struct NBHomeActivatedEvent
{
    bool operator==(const NBHomeActivatedEvent &) const = default;
};
struct NBHomeDeactivatedEvent
{
    bool operator==(const NBHomeDeactivatedEvent &) const = default;
};
struct NBDialogsMenuActivatedEvent
{
    bool operator==(const NBDialogsMenuActivatedEvent &) const = default;
};
struct NBDialogsMenuDeactivatedEvent
{
    bool operator==(const NBDialogsMenuDeactivatedEvent &) const = default;
};
// Compared as exact text, so the same path with and without a query makes two different events.
struct NBLocationChangedEvent
{
    QString location;
    bool operator==(const NBLocationChangedEvent &) const = default;
};
// Equality is that of QDateTime, which compares moments: 12:00 UTC and 14:00 at UTC+2 are the same
// event.
struct NBDailyPlanDateChangedEvent
{
    QDateTime date;
    bool operator==(const NBDailyPlanDateChangedEvent &) const = default;
};
struct NBBackNavigationDataChangedEvent
{
    std::optional<BackNavigationData> backNavigationData;
    // Goes through the helper that NavigationState also uses, so event and state agree on when
    // back data is the same. A defaulted comparison would depend on an operator== of
    // BackNavigationData itself.
    bool operator==(const NBBackNavigationDataChangedEvent &other) const
    {
        return sameBackNavigationData(backNavigationData, other.backNavigationData);
    }
};
struct NBGoBackEvent
{
    bool operator==(const NBGoBackEvent &) const = default;
};
struct NBGoForwardEvent
{
    bool operator==(const NBGoForwardEvent &) const = default;
};
struct NBResetHistoryEvent
{
    bool operator==(const NBResetHistoryEvent &) const = default;
};
struct NBToggleShowDailyPlanCalendarEvent
{
    bool operator==(const NBToggleShowDailyPlanCalendarEvent &) const = default;
};
struct NBToggleShowTreeNavigationEvent
{
    bool operator==(const NBToggleShowTreeNavigationEvent &) const = default;
};
struct NBToggleShowObjectInstectorEvent
{
    bool operator==(const NBToggleShowObjectInstectorEvent &) const = default;
};
struct NBToggleShowFavoriteFiltersEvent
{
    bool operator==(const NBToggleShowFavoriteFiltersEvent &) const = default;
};
struct NBToggleShowResourceFiltersEvent
{
    bool operator==(const NBToggleShowResourceFiltersEvent &) const = default;
};
struct NBChangePanelNavigationModeEvent
{
    // The same default as in NavigationState, so an event built without a mode asks for the mode
    // the state starts with.
    PanelNavigationMode mode = PanelNavigationMode::manual;
    bool operator==(const NBChangePanelNavigationModeEvent &) const = default;
};
struct NBModalDialogStateChangedEvent
{
    bool hasModalDialog = false;
    bool operator==(const NBModalDialogStateChangedEvent &) const = default;
};

using NavigationEvent =
    std::variant<NBNavigationResetRequestedEvent, NBHomeActivatedEvent, NBHomeDeactivatedEvent,
                 NBDialogsMenuActivatedEvent, NBDialogsMenuDeactivatedEvent, NBLocationChangedEvent,
                 NBDailyPlanDateChangedEvent, NBBackNavigationDataChangedEvent, NBGoBackEvent,
                 NBGoForwardEvent, NBResetHistoryEvent, NBToggleShowDailyPlanCalendarEvent,
                 NBToggleShowTreeNavigationEvent, NBToggleShowObjectInstectorEvent,
                 NBToggleShowFavoriteFiltersEvent, NBToggleShowResourceFiltersEvent,
                 NBChangePanelNavigationModeEvent, NBModalDialogStateChangedEvent>;

// "NavigationEvent.<case>(<field>: <value>, ...)".
QString toString(const NavigationEvent &event);

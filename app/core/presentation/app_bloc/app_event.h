/*
 * Defines the requests the app-wide state holder accepts, one small struct for each kind, and
 * wraps a single one of them in a variant. The wrapping constructor is private, so outside code
 * makes events through the static factories, and the receiver reads the variant back to pick the
 * handler by type. For the structs without fields the type alone is the message.
 */
#pragma once

#include <QtCore/QString>

#include <optional>
#include <variant>

struct ABInitEvent
{ };
// The onboarding ended.
struct ABSettingsChangedEvent
{ };
struct ABSyncRequestedEvent
{
    bool requestServerTime = false;
    // A failure is not recorded in the state (background runs).
    bool ignoreErrors = true;
};
struct ABLogoutEvent
{
    // Sign the account out first; false when that has been done already.
    bool performLogout = false;
};
struct ABEmailChangedEvent
{
    // No value and an empty string are different contents here.
    std::optional<QString> email;
};
struct ABLocaleChangedEvent
{
    QString locale;
};
struct ABClipboardChangedEvent
{ };
struct ABHidePasteButtonEvent
{ };
struct ABHideDoubleClickHintEvent
{ };
struct ABHideDoubleClickHintForeverEvent
{ };
struct ABFirstDayOfWeekChangedEvent
{ };

// An event for the app-wide state holder, made by one of the factories; its printed form is the
// factory's name.
class AppEvent
{
public:
    using Value = std::variant<ABInitEvent, ABSettingsChangedEvent, ABSyncRequestedEvent, ABLogoutEvent,
                               ABEmailChangedEvent, ABLocaleChangedEvent, ABClipboardChangedEvent,
                               ABHidePasteButtonEvent, ABHideDoubleClickHintEvent,
                               ABHideDoubleClickHintForeverEvent, ABFirstDayOfWeekChangedEvent>;

    static AppEvent init() { return AppEvent(ABInitEvent {}); }
    static AppEvent settingsChanged() { return AppEvent(ABSettingsChangedEvent {}); }
    // Both flags must be given, so the defaults of the struct do not apply to events made here.
    static AppEvent syncRequested(bool requestServerTime, bool ignoreErrors)
    {
        // The braces fill the fields by position. Reordering the two bools in the struct would
        // still compile but swap their meanings.
        return AppEvent(ABSyncRequestedEvent { requestServerTime, ignoreErrors });
    }
    static AppEvent logout(bool performLogout) { return AppEvent(ABLogoutEvent { performLogout }); }
    static AppEvent emailChanged(std::optional<QString> email)
    {
        return AppEvent(ABEmailChangedEvent { std::move(email) });
    }
    static AppEvent localeChanged(QString locale)
    {
        return AppEvent(ABLocaleChangedEvent { std::move(locale) });
    }
    static AppEvent clipboardChanged() { return AppEvent(ABClipboardChangedEvent {}); }
    static AppEvent hidePasteButton() { return AppEvent(ABHidePasteButtonEvent {}); }
    static AppEvent hideDoubleClickHint() { return AppEvent(ABHideDoubleClickHintEvent {}); }
    static AppEvent hideDoubleClickHintForever() { return AppEvent(ABHideDoubleClickHintForeverEvent {}); }
    static AppEvent firstDayOfWeekChanged() { return AppEvent(ABFirstDayOfWeekChangedEvent {}); }

    // Refers into this event, so a handler that awaits needs its own copy of the alternative if
    // the event may be gone by then.
    const Value &value() const { return m_value; }
    QString toString() const;

private:
    explicit AppEvent(Value value)
        : m_value(std::move(value))
    { }

    // Not const, so the event queue can move events in and out instead of copying their strings.
    Value m_value;
};

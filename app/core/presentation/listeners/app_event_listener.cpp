/*
 * Calls a callback when a change between two successive app states matches one of the chosen
 * events. The state at construction is the first basis for comparison, so conditions that already
 * hold then do not fire.
 */
#include "core/presentation/listeners/app_event_listener.h"

#include "core/presentation/app_bloc/app_bloc.h"

AppEventListener::AppEventListener(AppBloc *appBloc, QSet<QVAppEvent> events, std::function<void()> onEvent,
                                   QObject *parent)
    : QObject(parent)
    , m_events(std::move(events))
    , m_onEvent(std::move(onEvent))
    , m_previous(appBloc->state())
{
    appBloc->listen(this, [this](const AppState &state) {
        const bool fire = happened(m_events, m_previous, state);
        // Updated on every state, even without a match, and before the callback runs.
        m_previous = state;
        if (fire && m_onEvent)
            m_onEvent();
    });
}

// Logout means an email was present and is now absent; starting without one does not count.
// Several matches in one change still give a single call.
bool AppEventListener::happened(const QSet<QVAppEvent> &events, const AppState &previous,
                                const AppState &current)
{
    return (events.contains(QVAppEvent::logout) && previous.email.has_value() &&
            !current.email.has_value()) ||
        (events.contains(QVAppEvent::localeChange) && previous.currentLocale != current.currentLocale);
}

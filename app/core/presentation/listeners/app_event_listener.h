#pragma once

#include "core/presentation/app_bloc/app_state.h"

#include <QtCore/QObject>
#include <QtCore/QSet>

#include <functional>

class AppBloc;

// What a screen can wait for in the application-wide state.
enum class QVAppEvent {
    // The account was signed out.
    logout,
    // The interface language changed.
    localeChange,
};

// Runs a screen's callback once for each change of the app-wide state that amounts to one of the
// awaited events. Lives as long as its parent.
class AppEventListener : public QObject
{
    Q_OBJECT

public:
    AppEventListener(AppBloc *appBloc, QSet<QVAppEvent> events, std::function<void()> onEvent,
                     QObject *parent = nullptr);

    // Whether the change from `previous` to `current` is one of `events`.
    static bool happened(const QSet<QVAppEvent> &events, const AppState &previous, const AppState &current);

private:
    QSet<QVAppEvent> m_events;
    std::function<void()> m_onEvent;
    AppState m_previous;
};

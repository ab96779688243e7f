#pragma once

#include "core/common/required.h"
#include "core/presentation/app_bloc/app_event.h"
#include "core/presentation/app_bloc/app_state.h"
#include "core/presentation/bloc/bloc.h"

#include <QtCore/QPointer>

#include <functional>
#include <memory>
#include <optional>

class AppSettings;
class DataChangeNotifier;
class QTimer;
class SyncConfig;
class SyncRunner;

// What the app-wide state holder works with; the shell builds it from its registrations. Each
// service is asked for when first needed. Without `syncManager` (or when it gives none) nobody is
// signed in and nothing is synchronised; without `appSettings` the stored settings are neither read
// nor written and the state keeps its defaults; the other steps are skipped when empty.
struct AppBlocDependencies
{
    std::function<std::shared_ptr<SyncRunner>()> syncManager;
    // A new sync configuration object per request.
    std::function<std::shared_ptr<SyncConfig>()> syncConfig;
    std::function<std::shared_ptr<AppSettings>()> appSettings;
    // Re-reads the system's date and time patterns.
    std::function<QCoro::Task<>()> fetchDeviceSettings;
    // The logout: signs out through the sync manager, resets the timer, empties the clipboard.
    std::function<QCoro::Task<bool>()> logoutUser;
    // Whether the in-app clipboard holds an object.
    std::function<bool()> clipboardHasObject;
    // The crash-report facade's user step.
    std::function<QCoro::Task<>()> updateCrashReportUser;
    // The program's hub of data changes; none (a screen shown on its own) starts no run on a change.
    std::optional<Required<DataChangeNotifier>> changes;
};

// The state holder of application-wide concerns, and the only starter of synchronisation runs:
// when it is created, when the application comes back to the foreground, after a change of the
// interface language, 400 ms after the last of a burst of local data changes (except changes of
// list orders), and when another screen asks (login, registration, pull-to-refresh).
//
// At most one run at a time: a request that arrives while another is being handled is dropped.
// Events are handled as they arrive, so a running synchronisation holds up no other event.
class AppBloc : public Bloc<AppEvent, AppState>
{
    Q_OBJECT

public:
    // How long after a local data change the synchronisation starts.
    static constexpr int syncDelayMs = 400;

    explicit AppBloc(AppBlocDependencies dependencies, QObject *parent = nullptr);
    ~AppBloc() override;

    // The application came back to the foreground.
    void onResumed();

    // Whether a local data change waits for its synchronisation to start.
    bool isChangeSyncPending() const;

    // Whether a synchronisation request is being handled, from its start to its end, whatever its
    // outcome. Requests are handled apart from the event queue (`isBusy` does not cover them).
    bool isSyncRequestRunning() const { return !m_canStartSync || state().isSyncActive; }

    // A synchronisation the user asked for (pull-to-refresh, the status bar): its failure is
    // recorded and shown. Completes once no synchronisation runs any more, also when the request
    // was dropped because another run was under way.
    QCoro::Task<> refresh();

Q_SIGNALS:
    // The handling of a synchronisation request has ended, whatever its outcome.
    void syncRequestEnded();

protected:
    QCoro::Task<> onEvent(AppEvent event) override;

private:
    class SyncGate;

    QCoro::Task<> handle(ABInitEvent event);
    QCoro::Task<> handle(ABSettingsChangedEvent event);
    QCoro::Task<> handle(ABSyncRequestedEvent event);
    QCoro::Task<> handle(ABLogoutEvent event);
    QCoro::Task<> handle(ABEmailChangedEvent event);
    QCoro::Task<> handle(ABLocaleChangedEvent event);
    QCoro::Task<> handle(ABClipboardChangedEvent event);
    QCoro::Task<> handle(ABHidePasteButtonEvent event);
    QCoro::Task<> handle(ABHideDoubleClickHintEvent event);
    QCoro::Task<> handle(ABHideDoubleClickHintForeverEvent event);
    QCoro::Task<> handle(ABFirstDayOfWeekChangedEvent event);
    QCoro::Task<> resumed();

    // Publishes `newState` unless it equals the current one.
    void update(AppState newState);

    std::shared_ptr<SyncRunner> syncManager();
    std::shared_ptr<SyncConfig> syncConfig();
    std::shared_ptr<AppSettings> appSettings() const;

    AppBlocDependencies m_deps;
    std::shared_ptr<SyncRunner> m_syncManager;
    std::shared_ptr<SyncConfig> m_syncConfig;
    bool m_canStartSync = true;
    bool m_wasActive = false; // the application has been in the foreground
    bool m_isActive = false;
    QTimer *m_changeSyncTimer;
};

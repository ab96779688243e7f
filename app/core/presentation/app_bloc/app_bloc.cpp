#include "core/presentation/app_bloc/app_bloc.h"

#include "core/domain/model/qv_enums.h"
#include "core/domain/settings/app_settings.h"
#include "core/domain/sync/cloud_service_exceptions.h"
#include "core/domain/sync/sync_config.h"
#include "core/domain/sync/sync_runner.h"
#include "core/domain/util/data_change_notifier.h"
#include "core/presentation/app/app_error_zone.h"

#include <QtCore/QLocale>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <qcoro/qcorosignal.h>

// Reopens the synchronisation gate on every way out of a request's handling, also when it fails.
class AppBloc::SyncGate
{
public:
    explicit SyncGate(QPointer<AppBloc> bloc)
        : m_bloc(std::move(bloc))
    {
        m_bloc->m_canStartSync = false;
    }
    ~SyncGate()
    {
        if (!m_bloc)
            return;
        m_bloc->m_canStartSync = true;
        Q_EMIT m_bloc->syncRequestEnded();
    }
    SyncGate(const SyncGate &) = delete;
    SyncGate &operator=(const SyncGate &) = delete;

private:
    QPointer<AppBloc> m_bloc;
};

namespace {

// Without a synchronisation engine nobody is signed in.
class NoSyncEngine : public SyncRunner
{
public:
    QCoro::Task<bool> isAuthorized() override { co_return false; }
    QCoro::Task<> sync(bool) override { co_return; }
    QCoro::Task<> logout() override { co_return; }
};

int firstDayOfWeekIndex(const QString &storedText)
{
    return storedText == QLatin1String("sun") ? 6 : 0;
}

} // namespace

AppBloc::AppBloc(AppBlocDependencies dependencies, QObject *parent)
    : Bloc(AppState { .currentLocale = QLocale::system().name() }, parent)
    , m_deps(std::move(dependencies))
    , m_changeSyncTimer(new QTimer(this))
{
    // The application comes back to the foreground: active again after having been inactive. It
    // is in the foreground when it starts, so its first activation is no return.
    if (auto *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        m_isActive = m_wasActive = application->applicationState() == Qt::ApplicationActive;
        connect(application, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState state) {
                    const bool active = state == Qt::ApplicationActive;
                    if (active && !m_isActive && m_wasActive)
                        onResumed();
                    m_wasActive = m_wasActive || active;
                    m_isActive = active;
                });
    }

    // A burst of local changes is synchronised once, 400 ms after its last change. Changes of
    // list orders stay on this device until the next run.
    m_changeSyncTimer->setSingleShot(true);
    m_changeSyncTimer->setTimerType(Qt::PreciseTimer);
    m_changeSyncTimer->setInterval(syncDelayMs);
    connect(m_changeSyncTimer, &QTimer::timeout, this, [this] { add(AppEvent::syncRequested(false, true)); });
    // What a run itself wrote needs no run of its own.
    if (m_deps.changes)
        (*m_deps.changes)->listen(this, [this](const DataChange &change) {
            if (change.event() == ::EventType::clipboardChanged)
                add(AppEvent::clipboardChanged());
            if (change.isFromSync())
                return;
            const QList<QVObjectType> kinds = change.kinds();
            if (kinds.size() > 1 || (kinds.size() == 1 && kinds.front() != QVObjectType::sorting))
                m_changeSyncTimer->start();
        });

    add(AppEvent::syncRequested(true, true));
}

AppBloc::~AppBloc() = default;

bool AppBloc::isChangeSyncPending() const
{
    return m_changeSyncTimer->isActive();
}

void AppBloc::onResumed()
{
    AppErrorZone::runDetached(resumed());
}

QCoro::Task<> AppBloc::resumed()
{
    QPointer<AppBloc> self(this);
    // The system's date and time patterns may have changed meanwhile.
    if (m_deps.fetchDeviceSettings)
        co_await m_deps.fetchDeviceSettings();
    if (self)
        self->add(AppEvent::syncRequested(true, true));
}

QCoro::Task<> AppBloc::refresh()
{
    QPointer<AppBloc> self(this);
    // The request's handling starts within `add` and holds the gate until it ends.
    add(AppEvent::syncRequested(false, false));
    while (self && self->isSyncRequestRunning())
        co_await qCoro(self.get(), &AppBloc::syncRequestEnded);
}

QCoro::Task<> AppBloc::onEvent(AppEvent event)
{
    // Each event's handling runs on its own, so that a long one (a synchronisation) does not hold
    // up the next event; an error that leaves a handler goes to the error zone.
    std::visit([this](auto &&value) { AppErrorZone::runDetached(handle(value)); }, event.value());
    co_return;
}

void AppBloc::update(AppState newState)
{
    if (newState == state())
        return;
    emit(std::move(newState));
}

std::shared_ptr<SyncRunner> AppBloc::syncManager()
{
    if (!m_syncManager && m_deps.syncManager)
        m_syncManager = m_deps.syncManager();
    if (!m_syncManager)
        m_syncManager = std::make_shared<NoSyncEngine>();
    return m_syncManager;
}

std::shared_ptr<SyncConfig> AppBloc::syncConfig()
{
    if (!m_syncConfig && m_deps.syncConfig)
        m_syncConfig = m_deps.syncConfig();
    return m_syncConfig;
}

std::shared_ptr<AppSettings> AppBloc::appSettings() const
{
    return m_deps.appSettings ? m_deps.appSettings() : nullptr;
}

QCoro::Task<> AppBloc::handle(ABInitEvent)
{
    QPointer<AppBloc> self(this);
    struct Stored
    {
        QString locale;
        bool needsShowOnboarding = false;
        bool needsShowDoubleClickHint = false;
        int firstDayOfWeek = 0;
    };
    std::optional<Stored> stored;
    if (const std::shared_ptr<AppSettings> settings = appSettings()) {
        stored.emplace();
        stored->locale = settings->currentAppLanguageCode();
        stored->needsShowOnboarding = co_await settings->value(AppSettingKeys::needsShowOnboarding);
        stored->needsShowDoubleClickHint = co_await settings->value(AppSettingKeys::needsShowDoubleClickHint);
        stored->firstDayOfWeek =
            firstDayOfWeekIndex(co_await settings->value(AppSettingKeys::firstDayOfWeek));
    }
    if (!self)
        co_return;
    const std::shared_ptr<SyncRunner> sync = syncManager();
    std::optional<std::optional<QString>> email;
    std::optional<QDateTime> lastSyncDate;
    try {
        if (co_await sync->isAuthorized()) {
            if (!self)
                co_return;
            if (const std::shared_ptr<SyncConfig> config = syncConfig()) {
                email = co_await config->userLogin();
                lastSyncDate = co_await config->lastSyncDate();
            }
        }
    } catch (const std::exception &error) {
        // No credential store (a desktop without a keyring): the user counts as signed out.
        qWarning("The sign-in could not be read, continuing signed out: %s", error.what());
        email.reset();
        lastSyncDate.reset();
    }
    if (!self)
        co_return;
    AppState next = state();
    if (stored) {
        next.currentLocale = stored->locale;
        next.needsShowOnboarding = stored->needsShowOnboarding;
        next.needsShowDoubleClickHint = stored->needsShowDoubleClickHint;
        next.firstDayOfWeek = stored->firstDayOfWeek;
    }
    if (email) {
        next.email = *email;
        next.lastSyncDate = lastSyncDate;
    }
    update(std::move(next));
}

QCoro::Task<> AppBloc::handle(ABSettingsChangedEvent)
{
    QPointer<AppBloc> self(this);
    const std::shared_ptr<AppSettings> settings = appSettings();
    if (!settings)
        co_return;
    const bool needsShowOnboarding = co_await settings->value(AppSettingKeys::needsShowOnboarding);
    if (!self)
        co_return;
    AppState next = state();
    next.needsShowOnboarding = needsShowOnboarding;
    update(std::move(next));
}

QCoro::Task<> AppBloc::handle(ABSyncRequestedEvent event)
{
    // Tested and closed without a wait in between, so two requests never both pass.
    if (!m_canStartSync)
        co_return;
    QPointer<AppBloc> self(this);
    SyncGate gate(self);

    if (state().isSyncActive)
        co_return;
    const std::shared_ptr<SyncRunner> sync = syncManager();
    if (!co_await sync->isAuthorized() || !self)
        co_return;
    const std::shared_ptr<SyncConfig> config = syncConfig();
    if (!config || !co_await config->isSyncEnabled() || !self)
        co_return;

    AppState active = state();
    active.isSyncActive = true;
    update(std::move(active));

    std::shared_ptr<const SyncErrorInfo> error;
    std::exception_ptr unmapped;
    try {
        co_await sync->sync(event.requestServerTime);
    } catch (const InternalServerErrorException &) {
        error = SyncErrorInfo::internalServerError();
    } catch (const InvalidTokenException &) {
        error = SyncErrorInfo::invalidTokenError();
    } catch (const NetworkErrorException &networkError) {
        // Connection, TLS and client failures come without a status code.
        error = SyncErrorInfo::networkError(networkError.statusCode());
    } catch (...) {
        // Not a failure of the connection or the service: reported as an error of the
        // application; the user who asked for the run sees a network error.
        unmapped = std::current_exception();
        error = SyncErrorInfo::networkError();
    }

    std::optional<QDateTime> lastSyncDate;
    std::exception_ptr readError;
    try {
        lastSyncDate = co_await config->lastSyncDate();
    } catch (...) {
        readError = std::current_exception();
    }
    if (self) {
        AppState done = state();
        done.isSyncActive = false;
        if (!readError)
            done.lastSyncDate = lastSyncDate;
        done.lastSyncError = event.ignoreErrors ? nullptr : error;
        update(std::move(done));
    }
    if (unmapped)
        std::rethrow_exception(unmapped);
    if (readError)
        std::rethrow_exception(readError);
}

QCoro::Task<> AppBloc::handle(ABLogoutEvent event)
{
    QPointer<AppBloc> self(this);
    if (event.performLogout && m_deps.logoutUser)
        co_await m_deps.logoutUser(); // a failed logout clears the state all the same
    if (!self)
        co_return;
    AppState next = state();
    next.lastSyncDate.reset();
    next.email.reset();
    update(std::move(next));
    if (m_deps.updateCrashReportUser)
        co_await m_deps.updateCrashReportUser();
}

QCoro::Task<> AppBloc::handle(ABEmailChangedEvent event)
{
    QPointer<AppBloc> self(this);
    AppState next = state();
    next.email = event.email;
    update(std::move(next));
    // The interface language goes to the server with the next run.
    if (const std::shared_ptr<AppSettings> settings = appSettings())
        co_await settings->setValue(AppSettingKeys::needsSyncAppLangCode, true);
    if (self && m_deps.updateCrashReportUser)
        co_await m_deps.updateCrashReportUser();
}

QCoro::Task<> AppBloc::handle(ABLocaleChangedEvent event)
{
    QPointer<AppBloc> self(this);
    // The locale's current language code: deprecated codes ("iw", "in") become today's.
    const QLocale locale(event.locale);
    const QString languageCode = locale.language() == QLocale::C
        ? event.locale.section(QLatin1Char('_'), 0, 0)
        : QLocale::languageToCode(locale.language());
    if (const std::shared_ptr<AppSettings> settings = appSettings()) {
        co_await settings->setCurrentAppLanguageCode(languageCode);
        co_await settings->setValue(AppSettingKeys::needsSyncAppLangCode, true);
    }
    if (!self)
        co_return;
    AppState next = state();
    next.currentLocale = event.locale;
    update(std::move(next));
    add(AppEvent::syncRequested(false, true));
}

QCoro::Task<> AppBloc::handle(ABClipboardChangedEvent)
{
    AppState next = state();
    next.needsShowPasteButton = m_deps.clipboardHasObject && m_deps.clipboardHasObject();
    update(std::move(next));
    co_return;
}

QCoro::Task<> AppBloc::handle(ABHidePasteButtonEvent)
{
    AppState next = state();
    next.needsShowPasteButton = false;
    update(std::move(next));
    co_return;
}

QCoro::Task<> AppBloc::handle(ABHideDoubleClickHintEvent)
{
    // Nothing is stored: the hint returns at the next start.
    AppState next = state();
    next.needsShowDoubleClickHint = false;
    update(std::move(next));
    co_return;
}

QCoro::Task<> AppBloc::handle(ABHideDoubleClickHintForeverEvent)
{
    QPointer<AppBloc> self(this);
    if (const std::shared_ptr<AppSettings> settings = appSettings())
        co_await settings->setValue(AppSettingKeys::needsShowDoubleClickHint, false);
    if (!self)
        co_return;
    AppState next = state();
    next.needsShowDoubleClickHint = false;
    update(std::move(next));
}

QCoro::Task<> AppBloc::handle(ABFirstDayOfWeekChangedEvent)
{
    QPointer<AppBloc> self(this);
    const std::shared_ptr<AppSettings> settings = appSettings();
    if (!settings)
        co_return;
    const QString stored = co_await settings->value(AppSettingKeys::firstDayOfWeek);
    if (!self)
        co_return;
    AppState next = state();
    next.firstDayOfWeek = firstDayOfWeekIndex(stored);
    update(std::move(next));
}

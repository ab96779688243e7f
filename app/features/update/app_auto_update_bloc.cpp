/*
 * Turns three events into update state: init looks for a version, ignore stores the offered one,
 * and download fetches and launches its installer. Init must come first, since it creates the
 * updater and is what sets `newVersionData`, without which the other two do nothing.
 */
#include "features/update/app_auto_update_bloc.h"

#include "core/domain/app_auto_update/app_auto_updater.h"
#include "core/domain/app_auto_update/installer_launcher.h"

AppAutoUpdateBloc::AppAutoUpdateBloc(Dependencies services, QObject *parent)
    : Bloc(AppAutoUpdateState {}, parent)
    , m_services(std::move(services))
{ }

AppAutoUpdateBloc::~AppAutoUpdateBloc() = default;

// The last branch takes whatever the first two do not, so a new event type added to the variant
// would start a download unless it gets its own branch.
QCoro::Task<> AppAutoUpdateBloc::onEvent(AppAutoUpdateEvent event)
{
    if (std::holds_alternative<AAUBInitEvent>(event)) {
        co_await init();
    } else if (std::holds_alternative<AAUBIgnoreUpdateEvent>(event)) {
        if (state().newVersionData)
            co_await m_services.setIgnoredVersion(state().newVersionData->version);
    } else {
        co_await download();
    }
}

QCoro::Task<> AppAutoUpdateBloc::init()
{
    // Any language but "ru" falls back to the English feed: "de" gives "en".
    const QString language =
        m_services.languageCode() == QLatin1String("ru") ? QStringLiteral("ru") : QStringLiteral("en");
    m_updater = m_services.createUpdater(language);
    const std::optional<AppUpdateData> found = co_await m_updater->getNewVersionData();
    const std::optional<QString> ignored = co_await m_services.ignoredVersion();
    // Only the exact ignored version is held back: with "2.1" ignored, "2.1" stays silent but
    // "2.2" is offered.
    if (found && (!ignored || *ignored != found->version)) {
        AppAutoUpdateState next = state();
        next.newVersionData = found;
        emit(next);
    }
}

QCoro::Task<> AppAutoUpdateBloc::download()
{
    if (!state().newVersionData)
        co_return;
    AppAutoUpdateState downloading = state();
    downloading.isDownloading = true;
    emit(downloading);
    if (!m_services.canInstall) {
        // Nothing is fetched or run here: the user installs from the download page.
        m_services.openDownloadPage();
        // Going from downloading to not downloading without a failure flag is what makes the offer
        // close.
        AppAutoUpdateState done = state();
        done.isDownloading = false;
        emit(done);
        co_return;
    }
    bool installed = false;
    try {
        if (const std::optional<QString> path = co_await m_updater->downloadUpdate())
            installed = m_services.launcher && m_services.launcher->launch(*path);
    } catch (...) {
        installed = false;
    }
    // Read again because the state may have changed while the download was awaited.
    AppAutoUpdateState next = state();
    if (!installed) {
        // Each failure flips both flags: the network error and the download page take turns.
        next.isDownloading = false;
        // Must be set before the flip below, as it takes the old value. From false/false the first
        // failure gives error true, manual false; the second error false, manual true; the third
        // repeats the first.
        next.needsManualDownloading = next.hasNetworkError;
        next.hasNetworkError = !next.hasNetworkError;
        emit(next);
    }
    next = state();
    next.isDownloading = false;
    emit(next);
}

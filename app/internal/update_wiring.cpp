/*
 * Assembles the functions and objects the update holder works with, then starts it for the
 * application. `services` stores closures that read origins, settings and language when they are
 * called, so later changes count without rebuilding the bundle. `attach` provides the holder,
 * makes it, connects the listener that shows offers and only then sends the first event.
 */
#include "internal/update_wiring.h"

#include "core/common/service_origins.h"
#include "core/domain/app_auto_update/app_auto_updater.h"
#include "core/domain/app_auto_update/installer_launcher.h"
#include "core/domain/app_auto_update/installer_verifier.h"
#include "core/domain/settings/app_settings.h"
#include "core/presentation/app/app_providers.h"
#include "core/presentation/navigation/links_helper.h"
#include "features/update/app_auto_update_listener.h"
#include "internal/app/application.h"
#include "internal/app_info.h"
#include "internal/service_locator.h"

#include <QtCore/QDir>
#include <QtCore/QStandardPaths>
#include <QtGui/QDesktopServices>

namespace {

// A url is allowed when `usableOrigin` gives back a value for it, the same test the configured
// feed and download sites go through.
bool isAllowed(const QUrl &url)
{
    return ServiceOrigins::usableOrigin(url.toString(QUrl::FullyEncoded)).has_value();
}

// No code-signing check is known here, so nothing verifies and nothing is started.
class RefusingVerifier : public InstallerVerifier
{
public:
    bool verify(const QString &) override { return false; }
};

// Opens the installer with its default application (the system's installer service).
class DefaultApplicationLauncher : public InstallerLauncher
{
public:
    bool launch(const QString &path) override { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }
};

// Only the exact code "ru" selects the Russian site; "en", or a longer form such as "ru_RU",
// selects the general one. An unusable origin gives an empty string, which callers must take as
// "no page". The path brings its own leading slash.
QString downloadPage(const QString &language)
{
    const QString site =
        ServiceOrigins::usableOrigin(ServiceOrigins::value(language == QLatin1String("ru")
                                                               ? QStringLiteral("DownloadSiteRu")
                                                               : QStringLiteral("DownloadSite")))
            .value_or(QString());
    return site.isEmpty() ? QString() : site + QStringLiteral("/mobile/get_desktop");
}

QString languageCode()
{
    return locate<AppSettings>()->currentAppLanguageCode();
}

} // namespace

AppAutoUpdateBloc::Dependencies UpdateWiring::services()
{
    AppAutoUpdateBloc::Dependencies services;
    services.languageCode = &languageCode;
    // Each call makes a new updater, so the feed origin and the downloads folder are looked up
    // afresh every time.
    services.createUpdater = [](QString feedLanguage) {
        AppAutoUpdater::Settings settings;
        settings.feedOrigin =
            ServiceOrigins::usableOrigin(ServiceOrigins::value(QStringLiteral("UpdateFeedOrigin")))
                .value_or(QString());
        settings.language = feedLanguage;
        settings.runningVersion = AppInfo::version();
        const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
        // The emptiness test has to come first: `QDir` takes an empty path as the working
        // directory, which would then pass as an existing downloads folder. A folder that is named
        // but missing also becomes an empty string.
        settings.downloadsFolder = !downloads.isEmpty() && QDir(downloads).exists() ? downloads : QString();
        settings.isAllowedUrl = &isAllowed;
        return std::make_shared<AppAutoUpdater>(std::move(settings), std::make_shared<RefusingVerifier>());
    };
    // These coroutine lambdas capture nothing on purpose to keep: captures live in the lambda
    // object, not in the coroutine's frame, and could be gone after a suspension.
    services.ignoredVersion = []() -> QCoro::Task<std::optional<QString>> {
        co_return co_await locate<AppSettings>()->value(AppSettingKeys::ignoredUpdateVersion);
    };
    services.setIgnoredVersion = [](QString version) -> QCoro::Task<> {
        co_await locate<AppSettings>()->setValue(AppSettingKeys::ignoredUpdateVersion, version);
    };
    // Only the Windows build installs by itself (a signed installer, checked before it starts);
    // elsewhere the offer leads to the download page.
#if defined(_WIN32)
    services.canInstall = true;
#else
    services.canInstall = false;
#endif
    services.launcher = std::make_shared<DefaultApplicationLauncher>();
    // The language is read at the click, so the page follows a language changed since the start.
    // With no page nothing opens.
    services.openDownloadPage = [] {
        const QString page = downloadPage(languageCode());
        if (!page.isEmpty())
            LinksHelper::openLinkDetached(page, true);
    };
    return services;
}

void UpdateWiring::attach(Application &application)
{
    AppAutoUpdateBloc::Dependencies blocServices = services();
    const std::function<void()> openDownloadPage = blocServices.openDownloadPage;
    application.providers().provide<AppAutoUpdateBloc>(
        [blocServices](AppProviders &providers) { return new AppAutoUpdateBloc(blocServices, &providers); });
    auto *bloc = application.providers().read<AppAutoUpdateBloc>();
    new AppAutoUpdateListener(bloc, &application, openDownloadPage, &application);
    // Sent last, so that the listener is already in place when the holder starts to report.
    bloc->add(AAUBInitEvent {});
}

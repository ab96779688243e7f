#pragma once

#include "core/presentation/bloc/bloc.h"
#include "features/update/app_auto_update_state.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

class AppAutoUpdater;
class InstallerLauncher;

// Once per run asks for a newer version and offers it unless the user ignored that version;
// installs it on request. Where the program cannot install by itself (`canInstall` false), the
// download page opens instead and nothing is downloaded. A failed install shows the network error
// and the download page in turn.
class AppAutoUpdateBloc : public Bloc<AppAutoUpdateEvent, AppAutoUpdateState>
{
    Q_OBJECT

public:
    struct Dependencies
    {
        std::function<QString()> languageCode;
        // The updater for the feed language ("ru" or "en").
        std::function<std::shared_ptr<AppAutoUpdater>(QString feedLanguage)> createUpdater;
        std::function<QCoro::Task<std::optional<QString>>()> ignoredVersion;
        std::function<QCoro::Task<>(QString version)> setIgnoredVersion;
        bool canInstall = false;
        // Starts a verified installer.
        std::shared_ptr<InstallerLauncher> launcher;
        // Opens the download page for the application language in the browser.
        std::function<void()> openDownloadPage;
    };

    explicit AppAutoUpdateBloc(Dependencies services, QObject *parent = nullptr);
    ~AppAutoUpdateBloc() override;

protected:
    QCoro::Task<> onEvent(AppAutoUpdateEvent event) override;

private:
    QCoro::Task<> init();
    QCoro::Task<> download();

    Dependencies m_services;
    std::shared_ptr<AppAutoUpdater> m_updater;
};

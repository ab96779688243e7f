#pragma once

#include "core/domain/app_auto_update/app_update_data.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class InstallerVerifier;
class QNetworkAccessManager;

// Asks the update feed whether a newer version exists and fetches its installer. The feed lives at
// the configured origin under "/windows2/update/<language>.txt" (a JSON object with "version", "url"
// and "description"); with no origin configured nothing is asked. Feed and installer are fetched
// only from addresses `isAllowedUrl` accepts (https, loopback http where allowed).
class AppAutoUpdater
{
public:
    struct Settings
    {
        QString feedOrigin; // "scheme://host[:port]"; empty: no check
        QString language; // "ru" or "en"
        QString runningVersion;
        // Where the installer is saved; empty when the system knows no Downloads folder.
        QString downloadsFolder;
        std::function<bool(const QUrl &)> isAllowedUrl;
        qint64 maxInstallerBytes = 512LL * 1024 * 1024;
        int timeoutMs = 120000;
    };

    AppAutoUpdater(Settings settings, std::shared_ptr<InstallerVerifier> verifier);
    ~AppAutoUpdater();

    // The version number of a version text: the part before the first space, split at ".", a
    // missing third part read as 0, major * 10000 + minor * 100 + patch; none when it is not at
    // least two numbers.
    static std::optional<int> versionNumber(const QString &version);
    // "QuorvelSetup_" + the version (without characters a Windows file name may not hold) + ".exe".
    static QString installerFileName(const QString &version);

    // The newer version, or none (also for a non-200 answer). A feed that cannot be reached or read
    // throws.
    QCoro::Task<std::optional<AppUpdateData>> getNewVersionData();
    // The path of the downloaded and verified installer, or none: no version found, no Downloads
    // folder, an address not allowed, a failed or non-200 download, more than the size limit, or an
    // installer that does not verify (it is deleted). The file gets its name only once complete and
    // verified.
    QCoro::Task<std::optional<QString>> downloadUpdate();

    const std::optional<AppUpdateData> &newVersionData() const { return m_found; }

private:
    Settings m_settings;
    std::shared_ptr<InstallerVerifier> m_verifier;
    std::unique_ptr<QNetworkAccessManager> m_network;
    std::optional<AppUpdateData> m_found;
};

#pragma once

#include "core/common/server_time_diff_source.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <optional>

// The persistent state of the cloud account and of the synchronisation: the signed-in e-mail, the
// token, the sync switch, the time of the last run, the server time difference and the two lists
// of attachment files in transfer. Nothing is kept in memory: every read goes to storage and every
// write is stored at once, so any number of instances may exist.
class SyncConfig : public ServerTimeDiffSource
{
public:
    virtual ~SyncConfig() = default;

    virtual QCoro::Task<std::optional<QString>> userLogin() = 0;
    virtual QCoro::Task<> setUserLogin(std::optional<QString> login) = 0;

    virtual QCoro::Task<std::optional<QString>> authToken() = 0;
    virtual QCoro::Task<> setAuthToken(std::optional<QString> token) = 0;

    // Without a stored switch: on exactly when both a login and a token are stored.
    virtual QCoro::Task<bool> isSyncEnabled() = 0;
    virtual QCoro::Task<> setSyncEnabled(bool enabled) = 0;

    // A local date-time, whole seconds; none when no run finished since the login.
    virtual QCoro::Task<std::optional<QDateTime>> lastSyncDate() = 0;
    virtual QCoro::Task<> setLastSyncDate(std::optional<QDateTime> date) = 0;

    // Server time minus device time, in seconds.
    QCoro::Task<std::optional<qint64>> serverTimeDiff() override = 0;
    virtual QCoro::Task<> setServerTimeDiff(std::optional<qint64> seconds) = 0;

    // Stored names of attachment files whose upload finished but whose metadata is not stored yet.
    virtual QCoro::Task<QStringList> uploadedFileNames() = 0;
    virtual QCoro::Task<> setUploadedFileNames(QStringList names) = 0;

    // Stored names of attachment files being downloaded.
    virtual QCoro::Task<QStringList> downloadingFileNames() = 0;
    virtual QCoro::Task<> setDownloadingFileNames(QStringList names) = 0;
};

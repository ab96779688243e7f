/*
 * Lets a test steer the sync and read back what was asked of it. The public fields are both the
 * switches that the coroutines read and the record they leave. A run is noted first, then waits if
 * it is held, and fails last if an error is set. The configuration's setters write to the fields
 * that its getters copy from, apart from a few values that are not kept.
 */
#pragma once

// A synchronisation engine and a sync configuration in memory, for the app-wide state holder.
#include "core/domain/sync/sync_config.h"
#include "core/domain/sync/sync_runner.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QObject>
#include <qcoro/qcorosignal.h>

#include <exception>
#include <functional>
#include <memory>

// Counts runs and their start times; a run fails with `failure` when set, and waits for `release`
// while `holdRuns` is on.
class FakeSyncRunner : public QObject, public SyncRunner
{
    Q_OBJECT

public:
    bool authorized = true;
    bool holdRuns = false;
    std::function<void()> failure; // throws the run's error
    std::function<void()> authorizationFailure;
    int runs = 0;
    int finishedRuns = 0;
    int logouts = 0;
    QList<bool> serverTimeRequests;
    QList<qint64> runStartMs;
    QElapsedTimer clock;

    FakeSyncRunner() { clock.start(); }

    QCoro::Task<bool> isAuthorized() override
    {
        // Thrown inside the coroutine, so the error reaches whoever awaits the task, not the place
        // of the call.
        if (authorizationFailure)
            authorizationFailure();
        co_return bool(authorized);
    }

    QCoro::Task<> sync(bool requestServerTime) override
    {
        // Noted before any waiting, so a test can see a held run: `runs` is then ahead of
        // `finishedRuns`.
        ++runs;
        serverTimeRequests.append(requestServerTime);
        runStartMs.append(clock.elapsed());
        // Read once per run: switching it off later does not free a run that already waits. That
        // takes `release()`, which wakes all waiting runs together and has no effect on runs that
        // begin to wait afterwards.
        if (holdRuns)
            co_await qCoro(this, &FakeSyncRunner::released);
        // Counted before the error is thrown, so a failed run counts as finished too. As `failure`
        // is read only here, it can still be set while the run is held.
        ++finishedRuns;
        if (failure)
            failure();
    }

    QCoro::Task<> logout() override
    {
        ++logouts;
        // Makes this body a coroutine; without it the function would have to return a task object
        // itself.
        co_return;
    }

    void release() { Q_EMIT released(); }

Q_SIGNALS:
    void released();
};

class FakeSyncConfig : public SyncConfig
{
public:
    std::optional<QString> login = QStringLiteral("user@example.org");
    std::optional<QString> token = QStringLiteral("token");
    bool syncEnabled = true;
    std::optional<QDateTime> lastSync;
    bool failLastSyncRead = false;

    // Copies: a returned lvalue would be moved from.
    QCoro::Task<std::optional<QString>> userLogin() override { co_return std::optional<QString>(login); }
    QCoro::Task<> setUserLogin(std::optional<QString> value) override
    {
        login = value;
        co_return;
    }
    QCoro::Task<std::optional<QString>> authToken() override { co_return std::optional<QString>(token); }
    QCoro::Task<> setAuthToken(std::optional<QString> value) override
    {
        token = value;
        co_return;
    }
    QCoro::Task<bool> isSyncEnabled() override { co_return bool(syncEnabled); }
    QCoro::Task<> setSyncEnabled(bool enabled) override
    {
        syncEnabled = enabled;
        co_return;
    }
    QCoro::Task<std::optional<QDateTime>> lastSyncDate() override
    {
        // Only reading fails; `setLastSyncDate` still stores its value.
        if (failLastSyncRead)
            throw std::runtime_error("the configuration table cannot be read");
        co_return std::optional<QDateTime>(lastSync);
    }
    QCoro::Task<> setLastSyncDate(std::optional<QDateTime> date) override
    {
        lastSync = date;
        co_return;
    }
    // From here on nothing is stored: the setters drop their values, and the getters report no
    // value or an empty list even after a set.
    QCoro::Task<std::optional<qint64>> serverTimeDiff() override { co_return std::nullopt; }
    QCoro::Task<> setServerTimeDiff(std::optional<qint64>) override { co_return; }
    QCoro::Task<QStringList> uploadedFileNames() override { co_return QStringList(); }
    QCoro::Task<> setUploadedFileNames(QStringList) override { co_return; }
    QCoro::Task<QStringList> downloadingFileNames() override { co_return QStringList(); }
    QCoro::Task<> setDownloadingFileNames(QStringList) override { co_return; }
};

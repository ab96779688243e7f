// The app-wide state holder with an engine and a sync configuration in memory and real settings in
// a temporary folder.
#include "core/data/api/api_exceptions.h"
#include "core/data/settings/sp_app_settings.h"
#include "core/domain/util/data_change_notifier.h"
#include "core/presentation/app/app_error_zone.h"
#include "core/presentation/app_bloc/app_bloc.h"
#include "support/test_support.h"
#include "sync_fakes.h"

#include <QtTest/QTest>
#include <gtest/gtest.h>

using testing_support::await;
using testing_support::waitUntil;

namespace {

// Each test drives an AppBloc built from services() and watches it through the fakes: sync counts
// and times the runs, steps records the calls to the other services, and reported collects what
// reaches the error zone.
class AppBlocTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        await(settings->init());
        // The reporter belongs to the whole process and captures this fixture, so TearDown has to
        // take it out again.
        AppErrorZone::setReporter([this](QString error, QString) -> QCoro::Task<> {
            reported.append(error);
            co_return;
        });
    }
    void TearDown() override
    {
        // The holder goes first, while the members its services point to are still there.
        bloc.reset();
        AppErrorZone::setReporter({});
        // Writes are stored one after the other: once this one is, every earlier one is, and the
        // handlers that waited for them can end.
        await(settings->setValue(AppSettingKeys::aiPersonalityIndex, 0));
        // Lets handlers resumed by the last write finish before the fixture's members are
        // destroyed.
        QCoreApplication::processEvents();
    }

    AppBlocDependencies services()
    {
        // The lambdas capture the fixture and read its members when called, so a test can replace
        // a fake before it builds a holder, or change a flag such as clipboardHasObject while one
        // is running. The notifier is the exception: its pointer is copied here.
        AppBlocDependencies services;
        services.syncManager = [this] { return sync; };
        services.syncConfig = [this] { return config; };
        services.appSettings = [this] { return settings; };
        services.fetchDeviceSettings = [this]() -> QCoro::Task<> {
            steps.append(QStringLiteral("fetchDeviceSettings"));
            co_return;
        };
        services.logoutUser = [this]() -> QCoro::Task<bool> {
            steps.append(QStringLiteral("logout"));
            co_return true;
        };
        services.clipboardHasObject = [this] { return clipboardHasObject; };
        services.changes = changes;
        return services;
    }

    // A state holder whose start-up run has ended.
    AppBloc &startBloc()
    {
        // The start-up run counts as the first, which is why the tests expect the next one to be
        // number 2. Both conditions are needed: the runner may have finished while the state still
        // shows an active run, and a request made then could be dropped.
        bloc = std::make_unique<AppBloc>(services());
        EXPECT_TRUE(waitUntil([&] { return sync->finishedRuns == 1 && !bloc->state().isSyncActive; }));
        return *bloc;
    }

    // Runs one requested synchronisation to its end.
    void requestSync(bool ignoreErrors)
    {
        // Call this with no run active, since a dropped request would never raise the count and
        // the wait would fail. A failed ASSERT here leaves this helper, not the test that called
        // it.
        const int before = sync->finishedRuns;
        bloc->add(AppEvent::syncRequested(false, ignoreErrors));
        ASSERT_TRUE(
            waitUntil([&] { return sync->finishedRuns == before + 1 && !bloc->state().isSyncActive; }));
    }

    // The order of the members matters: settings takes its path from folder, and destruction in
    // reverse order ends the holder and the settings before the folder is removed.
    testing_support::TempFolder folder;
    std::shared_ptr<SpAppSettings> settings = std::make_shared<SpAppSettings>(folder.path());
    std::shared_ptr<FakeSyncRunner> sync = std::make_shared<FakeSyncRunner>();
    std::shared_ptr<FakeSyncConfig> config = std::make_shared<FakeSyncConfig>();
    std::shared_ptr<DataChangeNotifier> changes = std::make_shared<DataChangeNotifier>();
    std::unique_ptr<AppBloc> bloc;
    QStringList steps;
    QStringList reported;
    bool clipboardHasObject = false;
};

TEST_F(AppBlocTest, ABurstOfChangesIsSynchronisedOnce400MsAfterItsLastChange)
{
    startBloc();
    EXPECT_EQ(sync->serverTimeRequests, QList<bool>({ true })); // the start-up run asks for the time

    QElapsedTimer sinceLastChange;
    // The pauses of 100 ms are shorter than the delay, so each change arrives while the previous
    // one is still waiting and has to start the wait anew.
    for (int i = 0; i < 3; ++i) {
        changes->notify(DataChange(QVObjectType::task));
        sinceLastChange.start();
        QTest::qWait(100);
    }
    // Moves the last change onto the runner's clock: with 1000 ms on that clock and 100 ms since
    // the change, it happened at 900.
    const qint64 lastChangeMs = sync->clock.elapsed() - sinceLastChange.elapsed();
    ASSERT_TRUE(waitUntil([&] { return sync->runs == 2; }));
    // Continuing that example with a delay of 400 ms, the run may start at 1295 at the earliest;
    // the 5 ms absorb the imprecision of timers and of the two readings.
    EXPECT_GE(sync->runStartMs.last() - lastChangeMs, AppBloc::syncDelayMs - 5);
    EXPECT_EQ(sync->serverTimeRequests.last(), false);
    // With nothing pending and nothing in progress, a further run for the same burst would have
    // shown up in the count.
    ASSERT_TRUE(waitUntil([&] { return !bloc->isChangeSyncPending() && !bloc->isBusy(); }));
    EXPECT_EQ(sync->runs, 2);

    // Changing a list order never starts a run, nor does what a run wrote itself.
    changes->notify(DataChange(QVObjectType::sorting, EventType::none));
    // The pending flag shows at once whether a wait has begun; the run count would tell only after
    // the delay.
    EXPECT_FALSE(bloc->isChangeSyncPending());
    DataChange applied(QVObjectType::task, QStringLiteral("from-the-cloud"));
    applied.setFromSync(true);
    changes->notify(applied);
    EXPECT_FALSE(bloc->isChangeSyncPending());
    ASSERT_TRUE(waitUntil([&] { return !bloc->isBusy(); }));
    EXPECT_EQ(sync->runs, 2);

    // A clipboard change shows the paste button and is a change like any other.
    clipboardHasObject = true;
    // The flag is set before the notification because the holder asks the clipboard service in
    // response to it.
    changes->notify(DataChange(QVObjectType::task, EventType::clipboardChanged));
    EXPECT_TRUE(waitUntil([&] { return bloc->state().needsShowPasteButton; }));
    EXPECT_TRUE(waitUntil([&] { return sync->runs == 3; }));
    bloc->add(AppEvent::hidePasteButton());
    EXPECT_TRUE(waitUntil([&] { return !bloc->state().needsShowPasteButton; }));
}

TEST_F(AppBlocTest, RequestsDuringARunAreDroppedNotQueued)
{
    startBloc();
    // Keeps the second run open until release(), so the requests below are certain to meet an
    // active run.
    sync->holdRuns = true;
    bloc->add(AppEvent::syncRequested(false, false));
    ASSERT_TRUE(waitUntil([&] { return bloc->state().isSyncActive; }));
    for (int i = 0; i < 3; ++i)
        bloc->add(AppEvent::syncRequested(true, false));
    // This wait ends although the held run is still active: it covers the handling of the three
    // requests, not the run. The count of 2 is the start-up run and the held one.
    ASSERT_TRUE(waitUntil([&] { return !bloc->isBusy(); }));
    EXPECT_EQ(sync->runs, 2);

    // Cleared before the release so that the later run of requestSync() is not held as well.
    sync->holdRuns = false;
    sync->release();
    ASSERT_TRUE(waitUntil([&] { return !bloc->state().isSyncActive; }));
    ASSERT_TRUE(waitUntil([&] { return !bloc->isBusy(); }));
    EXPECT_EQ(sync->runs, 2);
    // The gate is open again.
    requestSync(true);
    EXPECT_EQ(sync->runs, 3);
}

TEST_F(AppBlocTest, FailuresBecomeTheLastSyncErrorOnlyWhenNotIgnored)
{
    // A code is expected just where the failure carries a status. The error of the application is
    // shown as a network error too, but it is the one case that also goes to the reporter.
    const struct
    {
        const char *name;
        std::function<void()> failure;
        std::optional<int> code;
        SyncErrorType type;
        bool reported;
    } cases[] = {
        { "invalid token", [] { throw InvalidTokenException(); }, 401, SyncErrorType::invalidTokenError,
          false },
        { "internal server error", [] { throw InternalServerErrorException(); }, 500,
          SyncErrorType::internalServerError, false },
        { "other status", [] { throw NetworkErrorException(503); }, 503, SyncErrorType::networkError, false },
        { "refused connection",
          [] { throw ConnectionFailedException(1, QStringLiteral("Connection refused"), false); },
          std::nullopt, SyncErrorType::networkError, false },
        { "an error of the application", [] { throw std::logic_error("broken invariant"); }, std::nullopt,
          SyncErrorType::networkError, true },
    };
    startBloc();
    config->lastSync = QDateTime(QDate(2024, 5, 1), QTime(9, 30));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        reported.clear();
        sync->failure = c.failure;
        requestSync(false);
        const auto error = bloc->state().lastSyncError;
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->code, c.code);
        EXPECT_EQ(error->type, c.type);
        // The closing read of the last synchronisation date takes place after a failed run as
        // well.
        EXPECT_EQ(bloc->state().lastSyncDate, config->lastSync);

        // The same failure of a background run leaves no error behind.
        requestSync(true);
        EXPECT_EQ(bloc->state().lastSyncError, nullptr);
        // Ignoring errors affects the state, not the reporting: the application's error is
        // reported by both runs, hence 2, and the others by neither.
        EXPECT_TRUE(waitUntil([&] { return reported.size() == (c.reported ? 2 : 0); }));
    }
    // A run that succeeds clears the error.
    sync->failure = {};
    sync->failure = [] { throw InvalidTokenException(); };
    requestSync(false);
    sync->failure = {};
    requestSync(false);
    EXPECT_EQ(bloc->state().lastSyncError, nullptr);
}

TEST_F(AppBlocTest, TheGateReopensWhenTheChecksOrTheClosingReadFail)
{
    startBloc();
    // The failure comes before the run starts, so the test waits for the report; requestSync()
    // would wait for a finished run that does not come.
    sync->authorizationFailure = [] { throw std::runtime_error("the credential store is locked"); };
    bloc->add(AppEvent::syncRequested(false, false));
    ASSERT_TRUE(waitUntil([&] { return reported.size() == 1; }));
    sync->authorizationFailure = {};

    // Here the run itself ends normally and the read after it fails; isSyncActive still has to be
    // cleared.
    config->failLastSyncRead = true;
    requestSync(false);
    EXPECT_FALSE(bloc->state().isSyncActive);
    EXPECT_TRUE(waitUntil([&] { return reported.size() == 2; }));

    config->failLastSyncRead = false;
    requestSync(false);
    // The start-up run, the one with the failed read and the last one; the failed authorization
    // check started none.
    EXPECT_EQ(sync->runs, 3);
}

TEST_F(AppBlocTest, NoRunWhileSignedOutOrWithSyncDisabled)
{
    for (const bool signedIn : { false, true }) {
        SCOPED_TRACE(signedIn ? "sync disabled" : "signed out");
        // A fresh runner makes the count start at zero in each pass. startBloc() cannot be used,
        // as it waits for a run that must not happen.
        sync = std::make_shared<FakeSyncRunner>();
        sync->authorized = signedIn;
        config->syncEnabled = false;
        bloc = std::make_unique<AppBloc>(services());
        int changes = 0;
        bloc->listen(bloc.get(), [&](const AppState &) { ++changes; });
        bloc->add(AppEvent::syncRequested(true, false));
        ASSERT_TRUE(waitUntil([&] { return !bloc->isBusy(); }));
        EXPECT_EQ(sync->runs, 0);
        // No state was published at all, so the interface does not even flicker into an active
        // synchronisation.
        EXPECT_EQ(changes, 0);
    }
}

TEST_F(AppBlocTest, InitReadsTheSettingsAndTheSignedInAccount)
{
    await(settings->setValue(AppSettingKeys::firstDayOfWeek, QStringLiteral("sun")));
    await(settings->setValue(AppSettingKeys::needsShowDoubleClickHint, false));
    await(settings->setCurrentAppLanguageCode(QStringLiteral("de")));
    config->lastSync = QDateTime(QDate(2024, 5, 1), QTime(9, 30));
    startBloc().add(AppEvent::init());
    // The e-mail serves as the sign that init has been handled: the values below are checked
    // without another wait, so they must not arrive later than it.
    ASSERT_TRUE(waitUntil([&] { return bloc->state().email.has_value(); }));
    const AppState &state = bloc->state();
    EXPECT_EQ(state.currentLocale, QStringLiteral("de"));
    EXPECT_TRUE(state.needsShowOnboarding);
    EXPECT_FALSE(state.needsShowDoubleClickHint);
    // Days are counted from Monday as 0, so "sun" gives 6 and "mon" below gives 0.
    EXPECT_EQ(state.firstDayOfWeek, 6);
    EXPECT_EQ(state.email, config->login);
    EXPECT_EQ(state.lastSyncDate, config->lastSync);

    await(settings->setValue(AppSettingKeys::firstDayOfWeek, QStringLiteral("mon")));
    bloc->add(AppEvent::firstDayOfWeekChanged());
    EXPECT_TRUE(waitUntil([&] { return bloc->state().firstDayOfWeek == 0; }));
}

TEST_F(AppBlocTest, LogoutClearsTheAccountAndSignsOutOnlyWhenAsked)
{
    startBloc();
    // Both passes use the same holder, so signing in again after a logout is covered too.
    for (const bool performLogout : { false, true }) {
        SCOPED_TRACE(performLogout);
        steps.clear();
        bloc->add(AppEvent::emailChanged(QStringLiteral("user@example.org")));
        ASSERT_TRUE(waitUntil([&] { return bloc->state().email.has_value(); }));
        requestSync(true);
        bloc->add(AppEvent::logout(performLogout));
        ASSERT_TRUE(waitUntil([&] { return !bloc->state().email.has_value(); }));
        EXPECT_FALSE(bloc->state().lastSyncDate.has_value());
        EXPECT_EQ(steps, performLogout ? QStringList { "logout" } : QStringList());
    }
    // Logging out leaves the language marked as still to be sent.
    EXPECT_TRUE(await(settings->value(AppSettingKeys::needsSyncAppLangCode)));
}

TEST_F(AppBlocTest, ReturningToTheForegroundRereadsTheDeviceSettingsThenSynchronises)
{
    startBloc().onResumed();
    ASSERT_TRUE(waitUntil([&] { return sync->runs == 2; }));
    // The comparison is exact: one read of the device settings, already recorded when the second
    // run has started.
    EXPECT_EQ(steps, QStringList { "fetchDeviceSettings" });
    EXPECT_EQ(sync->serverTimeRequests.last(), true);
}

TEST_F(AppBlocTest, ALanguageChangeIsStoredAndSynchronised)
{
    // Cleared first, so that the true value found below must come from the language change.
    await(settings->setValue(AppSettingKeys::needsSyncAppLangCode, false));
    startBloc().add(AppEvent::localeChanged(QStringLiteral("iw")));
    ASSERT_TRUE(waitUntil([&] { return sync->runs == 2; }));
    // The state keeps the code as it was given, while the settings return "he", the current code
    // for Hebrew, for the older "iw".
    EXPECT_EQ(bloc->state().currentLocale, QStringLiteral("iw"));
    EXPECT_EQ(settings->currentAppLanguageCode(), QStringLiteral("he"));
    EXPECT_TRUE(await(settings->value(AppSettingKeys::needsSyncAppLangCode)));
    EXPECT_EQ(sync->serverTimeRequests.last(), false);
}

// A holder made without its services (a screen on its own in a test): nobody is signed in, nothing
// is stored or synchronised, and every event is still handled without an error.
TEST_F(AppBlocTest, WithoutServicesEveryEventIsHandledSignedOut)
{
    bloc = std::make_unique<AppBloc>(AppBlocDependencies {});
    bloc->add(AppEvent::init());
    bloc->add(AppEvent::settingsChanged());
    bloc->add(AppEvent::firstDayOfWeekChanged());
    bloc->add(AppEvent::hideDoubleClickHintForever());
    bloc->add(AppEvent::clipboardChanged());
    bloc->onResumed();
    await(bloc->refresh());
    bloc->add(AppEvent::localeChanged(QStringLiteral("de_DE")));
    ASSERT_TRUE(waitUntil([&] { return bloc->state().currentLocale == QLatin1String("de_DE"); }));
    // Puts an account into the state without any service, so that the logout has something to
    // clear.
    bloc->add(AppEvent::emailChanged(QStringLiteral("user@example.org")));
    ASSERT_TRUE(waitUntil([&] { return bloc->state().email.has_value(); }));
    bloc->add(AppEvent::logout(true));
    ASSERT_TRUE(waitUntil([&] { return !bloc->state().email.has_value(); }));
    await(bloc->refresh());
    EXPECT_FALSE(bloc->state().isSyncActive);
    EXPECT_FALSE(bloc->state().lastSyncError);
    EXPECT_FALSE(bloc->state().needsShowPasteButton);
    EXPECT_FALSE(bloc->state().needsShowDoubleClickHint);
    EXPECT_TRUE(reported.isEmpty()) << reported.join(QLatin1Char('\n')).toStdString();
}

} // namespace

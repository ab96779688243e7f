// The listeners of the app-wide state: screen callbacks on events, and the dialogs of failed runs.
#include "core/common/localization/localization.h"
#include "core/data/api/api_exceptions.h"
#include "core/data/settings/sp_app_settings.h"
#include "core/domain/util/data_change_notifier.h"
#include "core/presentation/app_bloc/app_bloc.h"
#include "core/presentation/listeners/app_error_handler.h"
#include "core/presentation/listeners/app_event_listener.h"
#include "core/presentation/widgets/message_dialogs.h"
#include "internal/app/app_pull_to_refresh_source.h"
#include "support/test_support.h"
#include "sync_fakes.h"

#include <QtWidgets/QWidget>
#include <gtest/gtest.h>

using testing_support::await;
using testing_support::waitUntil;

namespace {

// An event is a difference between two states and not a property of one, so a row gives the state
// before and the state after. The direction counts: from an email to none is a logout, from none
// to an email is not.
TEST(AppEventListenerTest, EachEventIsOneTransitionOfTheState)
{
    AppState idle;
    AppState syncing = idle;
    syncing.isSyncActive = true;
    AppState signedIn = idle;
    signedIn.email = QStringLiteral("user@example.org");
    AppState german = idle;
    german.currentLocale = QStringLiteral("de");
    // The rows that expect false guard against looking at the current state alone. "A run ended"
    // and "was signed out already" both end without an email, yet neither had one before.
    const struct
    {
        const char *name;
        QVAppEvent event;
        AppState previous;
        AppState current;
        bool happened;
    } cases[] = {
        { "a run ended", QVAppEvent::logout, syncing, idle, false },
        { "signed out", QVAppEvent::logout, signedIn, idle, true },
        { "was signed out already", QVAppEvent::logout, idle, idle, false },
        { "signed in", QVAppEvent::logout, idle, signedIn, false },
        { "language changed", QVAppEvent::localeChange, idle, german, true },
        { "same language", QVAppEvent::localeChange, german, german, false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AppEventListener::happened({ c.event }, c.previous, c.current), c.happened);
        // An event nobody waits for is no event.
        EXPECT_FALSE(AppEventListener::happened({}, c.previous, c.current));
    }
}

// A real AppBloc runs here over a fake sync runner, with the real error handler listening to it. A
// test gives the runner a function that throws and requests a run; the bloc carries the failure to
// the handler, whose dialog is answered by MessageDialogTestSeam. The test then reads the answered
// dialog and the two logout counters.
class AppErrorHandlerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        await(settings->init());
        AppBlocDependencies services;
        // The services are lambdas that capture the fixture, so the bloc must be gone before the
        // members they return.
        services.syncManager = [this] { return sync; };
        services.syncConfig = [this] { return config; };
        services.appSettings = [this] { return settings; };
        services.changes = std::make_shared<DataChangeNotifier>();
        services.logoutUser = [this]() -> QCoro::Task<bool> {
            ++logouts;
            co_return true;
        };
        bloc = std::make_unique<AppBloc>(std::move(services));
        handler = std::make_unique<AppErrorHandler>(bloc.get(), &context, [this] { ++afterLogouts; });
        // No run was requested, yet one is awaited: the start makes a run of its own. Letting it
        // finish here keeps it out of the tests' failures, and it is why later counts begin at 1.
        EXPECT_TRUE(waitUntil([&] { return sync->finishedRuns == 1 && !bloc->state().isSyncActive; }));
    }
    // An answer left armed would be taken by a dialog of the next test, so the seam is cleared
    // first. The handler was given a plain pointer to the bloc and therefore goes before it.
    // Pending events are delivered while the fixture's members still exist.
    void TearDown() override
    {
        MessageDialogTestSeam::clear();
        handler.reset();
        bloc.reset();
        await(settings->setValue(AppSettingKeys::aiPersonalityIndex, 0));
        QCoreApplication::processEvents();
    }

    // One run that fails with `failure`, with its errors recorded or ignored.
    void failedRun(std::function<void()> failure, bool ignoreErrors)
    {
        sync->failure = std::move(failure);
        // The count is taken before the request, so that the wait is for this run and not an
        // earlier one. After the start-up it is 1, and the wait ends at 2 with the bloc idle
        // again.
        const int before = sync->finishedRuns;
        bloc->add(AppEvent::syncRequested(false, ignoreErrors));
        ASSERT_TRUE(
            waitUntil([&] { return sync->finishedRuns == before + 1 && !bloc->state().isSyncActive; }));
        QCoreApplication::processEvents();
    }

    // The order of these members matters: the settings are built from the folder's path, and
    // members are destroyed in reverse, so the folder outlasts this hold on the settings.
    testing_support::TempFolder folder;
    std::shared_ptr<SpAppSettings> settings = std::make_shared<SpAppSettings>(folder.path());
    std::shared_ptr<FakeSyncRunner> sync = std::make_shared<FakeSyncRunner>();
    std::shared_ptr<FakeSyncConfig> config = std::make_shared<FakeSyncConfig>();
    QWidget context;
    std::unique_ptr<AppBloc> bloc;
    std::unique_ptr<AppErrorHandler> handler;
    int logouts = 0;
    int afterLogouts = 0;
};

TEST_F(AppErrorHandlerTest, ANetworkErrorIsShownOnceWithItsCode)
{
    const struct
    {
        const char *name;
        std::function<void()> failure;
        // A failure with a status has the code added to its title, here " 503"; a connection that
        // failed has no status and keeps the plain title.
        QString title;
    } cases[] = {
        { "status", [] { throw NetworkErrorException(503); }, translate("network_error_title") + " 503" },
        { "no connection", [] { throw ConnectionFailedException(1, QStringLiteral("refused"), false); },
          translate("network_error_title") },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        MessageDialogTestSeam::answerNextWithButton(0);
        failedRun(c.failure, false);
        // The seam is disarmed by answering, so this shows that a dialog really came. It is an
        // ASSERT because the next lines dereference the answered dialog.
        ASSERT_FALSE(MessageDialogTestSeam::isArmed());
        EXPECT_EQ(MessageDialogTestSeam::lastAnswered()->title, c.title);
        EXPECT_EQ(MessageDialogTestSeam::lastAnswered()->message, translate("network_error_msg"));
    }
    // A background run's failure shows nothing.
    MessageDialogTestSeam::answerNextWithButton(0);
    failedRun([] { throw NetworkErrorException(503); }, true);
    // The answer is still armed, so no dialog has used it up. Looking at lastAnswered() would
    // prove nothing here, since it still holds the dialog of the loop above.
    EXPECT_TRUE(MessageDialogTestSeam::isArmed());
}

TEST_F(AppErrorHandlerTest, ARefusedTokenLeavesOnlyTheLogout)
{
    // Both exceptions must lead to the same dialog, although only one of them speaks of the token.
    for (const auto &failure : { std::function<void()>([] { throw InvalidTokenException(); }),
                                 std::function<void()>([] { throw InternalServerErrorException(); }) }) {
        // The email is set anew in both rounds, because the logout of the first round clears it.
        bloc->add(AppEvent::emailChanged(QStringLiteral("user@example.org")));
        ASSERT_TRUE(waitUntil([&] { return bloc->state().email.has_value(); }));
        const int before = afterLogouts;
        MessageDialogTestSeam::answerNextWithButton(0);
        failedRun(failure, false);
        ASSERT_FALSE(MessageDialogTestSeam::isArmed());
        const auto dialog = *MessageDialogTestSeam::lastAnswered();
        EXPECT_EQ(dialog.title, translate("sync_error_title"));
        // With a single button, the armed answer 0 can only be the logout. The lines below follow
        // its effects: the email leaves the state and the handler's callback runs once more.
        ASSERT_EQ(dialog.buttons.size(), 1);
        EXPECT_EQ(dialog.buttons[0].title, translate("logout_title"));
        EXPECT_TRUE(waitUntil([&] { return !bloc->state().email.has_value(); }));
        EXPECT_EQ(afterLogouts, before + 1);
    }
    EXPECT_EQ(logouts, 2);
}

TEST_F(AppErrorHandlerTest, APullEndsWithItsRunAndShowsItsFailure)
{
    bool syncEnabled = true;
    int settingsOpened = 0;
    AppPullToRefreshSource source({
        .isSyncEnabled = [&]() -> QCoro::Task<bool> { co_return syncEnabled; },
        .openSyncSettings = [&] { ++settingsOpened; },
    });
    EXPECT_FALSE(source.isSignedIn());
    int signedInChanges = 0;
    // Connected before attach(), so the final count of 2 also covers attaching: one change for
    // signing in, one for signing out, and none from attach() itself.
    QObject::connect(&source, &PullToRefreshSource::signedInChanged, &context, [&] { ++signedInChanges; });
    source.attach(bloc.get());
    bloc->add(AppEvent::emailChanged(QStringLiteral("user@example.org")));
    ASSERT_TRUE(waitUntil([&] { return source.isSignedIn(); }));

    // The run is held open until release(), which gives the test a moment in which the pull must
    // still be waiting.
    sync->holdRuns = true;
    sync->failure = [] { throw ConnectionFailedException(1, QStringLiteral("refused"), false); };
    MessageDialogTestSeam::answerNextWithButton(0);
    bool done = false;
    auto pull = [&]() -> QCoro::Task<> {
        co_await source.refresh();
        done = true;
    }();
    // The second run is the pull's; the first was made at start-up.
    ASSERT_TRUE(waitUntil([&] { return sync->runs == 2; }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(done);
    sync->release();
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_FALSE(bloc->state().isSyncActive);
    EXPECT_TRUE(waitUntil([] { return !MessageDialogTestSeam::isArmed(); }));
    EXPECT_EQ(MessageDialogTestSeam::lastAnswered()->title, translate("network_error_title"));

    // Switched off: the settings open instead of a run.
    syncEnabled = false;
    // The source's callback reads syncEnabled by reference, so the new value applies without
    // building another source. The run count stays at 2 below.
    await(source.refresh());
    EXPECT_EQ(settingsOpened, 1);
    EXPECT_EQ(sync->runs, 2);

    bloc->add(AppEvent::logout(false));
    ASSERT_TRUE(waitUntil([&] { return !source.isSignedIn(); }));
    EXPECT_EQ(signedInChanges, 2);
}

} // namespace

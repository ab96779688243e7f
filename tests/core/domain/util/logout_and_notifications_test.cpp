/*
 * Checks that logging out runs its steps in order and stops when one fails, and that
 * NotificationManager turns backend events into entries of a JSON file and permission states into
 * an answer. The logout steps are lambdas that note their own run. For notifications a recording
 * backend takes the place of the system: the manager gives it a handler, the tests call that
 * handler as a tap would, and the file is read back from a temporary folder.
 */
#include "core/common/qv_exception.h"
#include "core/domain/usecases/logout_use_case.h"
#include "core/domain/util/app_support_directory.h"
#include "core/domain/util/notification_manager.h"
#include "support/test_support.h"

#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <gtest/gtest.h>

using testing_support::await;

namespace {

QCoro::Task<> succeed()
{
    co_return;
}

// The co_return after the throw is never reached, but it makes this a coroutine: the exception is
// kept in the task and appears when the task is awaited, not when fail() is called.
QCoro::Task<> fail()
{
    throw QVException(QStringLiteral("sync manager failed"));
    co_return;
}

TEST(LogoutUseCaseTest, StopsAtTheFirstFailingStep)
{
    std::vector<QString> ran;
    bool clipboardCleared = false;
    LogoutUseCase ok({ [&] {
                          ran.push_back("logout");
                          return succeed();
                      },
                       [&] {
                           ran.push_back("timer");
                           return succeed();
                       },
                       [&] { clipboardCleared = true; } });
    EXPECT_TRUE(await(ok.call()));
    EXPECT_EQ(ran, (std::vector<QString> { "logout", "timer" }));
    EXPECT_TRUE(clipboardCleared);

    ran.clear();
    clipboardCleared = false;
    // The first step throws on being awaited. The use case answers false instead of passing the
    // exception on, and neither the timer step nor the clipboard step runs.
    LogoutUseCase failing({ [&] {
                               ran.push_back("logout");
                               return fail();
                           },
                            [&] {
                                ran.push_back("timer");
                                return succeed();
                            },
                            [&] { clipboardCleared = true; } });
    EXPECT_FALSE(await(failing.call()));
    EXPECT_EQ(ran, (std::vector<QString> { "logout" }));
    EXPECT_FALSE(clipboardCleared);
}

// Keeps what the manager sends and answers permission questions from two fields the test sets:
// status for the present state, answer for the reply to a request.
class RecordingBackend : public NotificationBackend
{
public:
    QCoro::Task<> show(QString title, QString, QList<NotificationAction> actions, QString payload) override
    {
        shown.push_back({ title, actions, payload });
        co_return;
    }
    QCoro::Task<Permission> permission() override { co_return status; }
    QCoro::Task<Permission> requestPermission() override
    {
        ++requests;
        co_return answer;
    }
    void openSystemSettings() override { ++settingsOpened; }
    void setActionHandler(std::function<void(QString, std::optional<QString>)> h) override
    {
        // Kept so that a test can call it as if the user had tapped an action.
        handler = std::move(h);
    }

    struct Shown
    {
        QString title;
        QList<NotificationAction> actions;
        QString payload;
    };
    std::vector<Shown> shown;
    Permission status = Permission::granted;
    Permission answer = Permission::granted;
    int requests = 0;
    int settingsOpened = 0;
    std::function<void(QString, std::optional<QString>)> handler;
};

class NotificationManagerTest : public ::testing::Test
{
protected:
    // Sends the action file to the temporary folder, away from the real support directory;
    // TearDown lifts the override again.
    void SetUp() override { setAppSupportDirectoryOverride(folder.path()); }
    void TearDown() override { setAppSupportDirectoryOverride({}); }

    // Reads the file anew on each call, so it shows what was written and not what the manager
    // holds in memory.
    QJsonArray recorded()
    {
        QFile file(NotificationManager::actionFilePath());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QJsonDocument::fromJson(file.readAll()).array();
    }

    testing_support::TempFolder folder;
    std::shared_ptr<RecordingBackend> backend = std::make_shared<RecordingBackend>();
    // Has to stay below backend: members are initialized in the order of declaration, and the
    // manager is built from that pointer.
    NotificationManager manager { backend };
};

TEST_F(NotificationManagerTest, TapsAreRecordedInOrderThroughTheBackend)
{
    // An unknown action adds no entry, yet the file exists afterwards with an empty array.
    backend->handler("unknown", std::nullopt);
    EXPECT_EQ(recorded().size(), 0); // created as "[]"
    backend->handler("stop_time_tracker", QString("{\"uuid\":\"u1\"}"));
    backend->handler("complete", std::nullopt);
    backend->handler("stop_time_tracker", QString("p3"));

    const QJsonArray actions = recorded();
    ASSERT_EQ(actions.size(), 3);
    EXPECT_EQ(actions[0].toObject().value("action").toString(), "stop_time_tracker");
    EXPECT_EQ(actions[0].toObject().value("payload").toString(), "{\"uuid\":\"u1\"}");
    // A tap without payload is stored as an explicit null. A missing key would read as undefined,
    // for which isNull() is false.
    EXPECT_TRUE(actions[1].toObject().value("payload").isNull());
    EXPECT_EQ(actions[2].toObject().keys(), (QStringList { "action", "payload" }));
}

TEST_F(NotificationManagerTest, CorruptFileIsLeftUnchanged)
{
    QFile file(NotificationManager::actionFilePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Valid JSON, but an object where an array is expected; recording must throw instead of
    // replacing the content.
    file.write("{\"not\":\"an array\"}");
    // Closing flushes the text to disk before recordActionTap opens the same path.
    file.close();
    EXPECT_THROW(NotificationManager::recordActionTap("complete", std::nullopt), QVException);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "{\"not\":\"an array\"}");
}

TEST_F(NotificationManagerTest, TimeTrackerActionsAndPermission)
{
    // The last argument decides on the "complete" action: with true there are two buttons, with
    // false a single one.
    await(manager.showTimeTracker(65, { { "uuid", "u" }, { "repetition", false } }, true));
    await(manager.showTimeTracker(65, {}, false));
    ASSERT_EQ(backend->shown.size(), 2u);
    ASSERT_EQ(backend->shown[0].actions.size(), 2);
    EXPECT_EQ(backend->shown[0].actions[0].id, "complete");
    EXPECT_EQ(backend->shown[0].actions[1].id, "stop_time_tracker");
    EXPECT_EQ(backend->shown[1].actions.size(), 1);
    EXPECT_TRUE(backend->shown[0].payload.contains("\"uuid\":\"u\""));

    // After a permanent denial no request is made: the system settings open and the answer is
    // false.
    backend->status = NotificationBackend::Permission::permanentlyDenied;
    EXPECT_FALSE(await(manager.requestTimeTrackerPermission()));
    EXPECT_EQ(backend->settingsOpened, 1);
    EXPECT_EQ(backend->requests, 0);

    // With a plain denial the manager asks, and the reply decides: first granted, then denied,
    // which makes two requests.
    backend->status = NotificationBackend::Permission::denied;
    EXPECT_TRUE(await(manager.requestTimeTrackerPermission()));
    backend->answer = NotificationBackend::Permission::denied;
    EXPECT_FALSE(await(manager.requestTimeTrackerPermission()));
    EXPECT_EQ(backend->requests, 2);
}

} // namespace

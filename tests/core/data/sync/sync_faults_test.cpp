#include "core/data/api/api_exceptions.h"
#include "support/sync_fixture.h"

using testing_support::await;

namespace {

struct FaultCase
{
    const char *name;
    std::function<void(fake_cloud::FakeCloudServer &, SyncClient &)> arm;
    std::function<void(SyncClient &, const QString &token)> disarm;
};

} // namespace

// After a run that breaks off in the upload, the edit is still there and not marked synchronised,
// the last-sync date is where it was, and the next run converges.
TEST_F(SyncTest, ARunBrokenOffByAFaultLosesNothingAndTheNextRunConverges)
{
    using namespace std::chrono_literals;
    const std::vector<FaultCase> cases = {
        { "server error in the upload",
          [](fake_cloud::FakeCloudServer &s, SyncClient &) {
              s.failNext(500, {}, 1, QStringLiteral("=/api/v1/"));
          },
          {} },
        { "upload answer that never comes",
          [](fake_cloud::FakeCloudServer &s, SyncClient &) {
              setHttpTransferTimeout(300ms);
              s.hangNext(1, QStringLiteral("=/api/v1/"));
          },
          [](SyncClient &, const QString &) { setHttpTransferTimeout(120s); } },
        { "connection dropped in the upload answer",
          [](fake_cloud::FakeCloudServer &s, SyncClient &) { s.dropNext(1, QStringLiteral("=/api/v1/")); },
          {} },
        { "connection dropped in the download",
          [](fake_cloud::FakeCloudServer &s, SyncClient &) { s.dropNext(1, QStringLiteral("delta/")); },
          {} },
        // A maintenance page or a proxy can answer 200 with something that is not the service's
        // answer: nothing of it may count as taken (upload) or as all there is (download).
        { "maintenance page as the upload answer",
          [](fake_cloud::FakeCloudServer &s, SyncClient &) {
              s.failNext(200, "<html>Service maintenance</html>", 1, QStringLiteral("=/api/v1/"));
          },
          {} },
        { "truncated upload answer",
          [](fake_cloud::FakeCloudServer &s, SyncClient &) {
              s.failNext(200, "{\"tasks\": [", 1, QStringLiteral("=/api/v1/"));
          },
          {} },
        { "list as the upload answer",
          [](fake_cloud::FakeCloudServer &s, SyncClient &) {
              s.failNext(200, "[]", 1, QStringLiteral("=/api/v1/"));
          },
          {} },
        { "deeply nested upload answer",
          [](fake_cloud::FakeCloudServer &s, SyncClient &) {
              s.failNext(200, QByteArray(100000, '['), 1, QStringLiteral("=/api/v1/"));
          },
          {} },
        { "maintenance page as the download answer",
          [](fake_cloud::FakeCloudServer &s, SyncClient &) {
              s.failNext(200, "<html>Service maintenance</html>", 1, QStringLiteral("delta/"));
          },
          {} },
        { "token the service no longer takes",
          [](fake_cloud::FakeCloudServer &, SyncClient &client) {
              await(client.config->setAuthToken(QStringLiteral("expired-token")));
          },
          [](SyncClient &client, const QString &token) { await(client.config->setAuthToken(token)); } },
    };

    const QVProject project = newProject(QStringLiteral("Home"));
    a->save(project);
    const QVTask task = newTask(QStringLiteral("Water plants"), project.uuid);
    a->save(task);
    a->sync();
    b->sync();

    for (const FaultCase &fault : cases) {
        SCOPED_TRACE(fault.name);
        QVTask edit = edited(*a->get<QVTask>(task.uuid));
        edit.title = QStringLiteral("Edited before: ") + QLatin1String(fault.name);
        a->save(edit);
        const std::optional<QDateTime> lastSync = await(a->config->lastSyncDate());

        fault.arm(*server, *a);
        EXPECT_ANY_THROW(a->sync());
        if (fault.disarm)
            fault.disarm(*a, token);
        server->clearFaults();

        const std::optional<QVTask> kept = a->get<QVTask>(task.uuid);
        EXPECT_EQ(kept->title, edit.title);
        EXPECT_EQ(await(a->config->lastSyncDate()), lastSync);
        // Marked only when the service's answer said it took the edit.
        if (kept->isSynced)
            EXPECT_EQ(server->record(kEmail, QStringLiteral("tasks"), task.uuid)->value("title").toString(),
                      edit.title);

        a->sync();
        b->sync();
        expectConverged();
        EXPECT_EQ(b->get<QVTask>(task.uuid)->title, edit.title);
    }
}

// The failures reach the caller as the cloud API's conditions, after the report the service asks for.
TEST_F(SyncTest, ServerErrorsAreReportedBeforeTheRunFails)
{
    a->save(newProject(QStringLiteral("Home")));
    server->failNext(500, {}, 1, QStringLiteral("=/api/v1/"));
    EXPECT_THROW(a->sync(), InternalServerErrorException);
    server->failNext(500, {}, 1, QStringLiteral("=/api/v1/"));
    EXPECT_THROW(a->sync(), InternalServerErrorException);
    ASSERT_EQ(server->diagnostics().size(), 2);
    EXPECT_EQ(server->diagnostics()[0].kind, QStringLiteral("server_choked"));

    await(a->config->setAuthToken(QStringLiteral("expired-token")));
    EXPECT_THROW(a->sync(), InvalidTokenException);
}

// A redirect to another host never carries the token there: the request fails instead.
TEST_F(SyncTest, ARedirectToAnotherHostDoesNotCarryTheToken)
{
    fake_cloud::FakeCloudServer other;
    ASSERT_TRUE(other.start());
    server->redirectNext(other.origin() + QStringLiteral("/api/v1/get_server_time/"),
                         QStringLiteral("get_server_time/"));
    EXPECT_ANY_THROW(a->sync());
    for (const fake_cloud::RecordedRequest &request : other.requests())
        EXPECT_FALSE(request.hasHeader("authorization")) << request.path.toStdString();
    EXPECT_FALSE(await(a->config->lastSyncDate()).has_value());

    a->sync();
    EXPECT_TRUE(await(a->config->lastSyncDate()).has_value());
}

// The dates of what a device made before its first run move by the server's clock difference once,
// also when that first run fails after the server time was taken and is tried again; edits made
// between the two tries with the stored difference move only by what the difference changed.
TEST_F(SyncTest, AFailedFirstRunShiftsUnsentDatesOnlyOnce)
{
    server->setClockOffset(3600);
    const QVProject project = newProject(QStringLiteral("Home"));
    a->save(project);

    server->failNext(500, {}, 1, QStringLiteral("=/api/v1/"));
    EXPECT_THROW(a->sync(), InternalServerErrorException);
    EXPECT_FALSE(await(a->config->lastSyncDate()).has_value());
    const qint64 difference = await(a->config->serverTimeDiff()).value_or(0);
    EXPECT_NEAR(difference, 3600, 2);
    EXPECT_EQ(a->get<QVProject>(project.uuid)->changedDate, project.changedDate.addSecs(difference));

    // Stamped with the difference stored by the failed run.
    QVTask task = newTask(QStringLiteral("Water plants"), project.uuid);
    task.creationDate = task.changedDate = task.changedDate.addSecs(difference);
    a->save(task);

    server->setClockOffset(3610);
    a->sync();
    const qint64 newDifference = await(a->config->serverTimeDiff()).value_or(0);
    EXPECT_NEAR(newDifference, 3610, 2);
    EXPECT_EQ(a->get<QVProject>(project.uuid)->changedDate, project.changedDate.addSecs(newDifference));
    EXPECT_EQ(a->get<QVProject>(project.uuid)->creationDate, project.creationDate.addSecs(newDifference));
    EXPECT_EQ(a->get<QVTask>(task.uuid)->changedDate, task.changedDate.addSecs(newDifference - difference));
}

// A database opened for reading only could mark nothing as sent and store nothing received: no run
// starts until it may be written again.
TEST_F(SyncTest, ADatabaseOpenedForReadingOnlyIsNotSynchronisedUntilItMayBeWrittenAgain)
{
    const QVProject project = newProject(QStringLiteral("Kept here"));
    a->save(project);
    const auto reopen = [&](bool readOnly) {
        await(a->database->close());
        DatabaseDataSource::forceReadOnly(readOnly);
        await(a->database->initWith(a->folder.databasePath()));
        DatabaseDataSource::forceReadOnly(false);
    };
    reopen(true);
    ASSERT_TRUE(a->database->isReadOnly());
    const qsizetype requestsBefore = server->requests().size();
    const qsizetype waiting = a->unsynced<QVProject>().size();
    ASSERT_GE(waiting, 1);
    a->sync();
    EXPECT_EQ(server->requests().size(), requestsBefore);
    EXPECT_EQ(a->unsynced<QVProject>().size(), waiting);
    EXPECT_TRUE(a->internalErrors.isEmpty()) << a->internalErrors.join(u'\n').toStdString();

    reopen(false);
    a->sync();
    EXPECT_TRUE(a->unsynced<QVProject>().isEmpty());
    b->sync();
    EXPECT_TRUE(b->get<QVProject>(project.uuid).has_value());
}

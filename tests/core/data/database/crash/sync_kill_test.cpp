// Kills a child that saves and runs a sync after every save, against the fake cloud service that
// lives in this (the parent) process. After every kill the file is sound, holds what the child
// committed, and a sync run of the parent converges with the service without losing any of it.
#include "child_launcher.h"
#include "core/data/api/http_client.h"
#include "core/data/datasource/database_data_source.h"
#include "core/data/file_storage/local_file_storage.h"
#include "core/data/sync/qv_unsecure_sync_config.h"
#include "core/data/sync/sync_manager.h"
#include "core/domain/model/qv_project.h"
#include "core/domain/model/qv_task.h"
#include "core/domain/util/data_change_notifier.h"
#include "database_checks.h"
#include "fake_cloud/fake_cloud_server.h"
#include "support/test_support.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QRandomGenerator>
#include <QtCore/QTemporaryDir>
#include <QtNetwork/QNetworkAccessManager>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <sys/wait.h>

using testing_support::await;

namespace {

// A round here takes a sync run or more (about 2 s on a busy machine), so `./test` does fewer kills
// than in the save mode; QV_CRASH_KILLS sets the number for both modes.
int syncKillCount()
{
    const int count = qEnvironmentVariableIntValue("QV_CRASH_KILLS");
    return count > 0 ? count : 40;
}

// The service's records of a collection: uuid → "state|parent".
QMap<QString, QString> serverRecords(const fake_cloud::FakeCloudServer &server, const QString &email,
                                     const QString &collection)
{
    QMap<QString, QString> result;
    for (const QJsonValue &value : server.collection(email, collection)) {
        const QJsonObject record = value.toObject();
        result.insert(record.value(QStringLiteral("uuid")).toString(),
                      QString::number(record.value(QStringLiteral("state")).toInt()) + QLatin1Char('|') +
                          record.value(QStringLiteral("parent")).toString());
    }
    return result;
}

// What the model says the service must hold once a sync has run; empty when it does.
QString serverMismatch(const crash::CrashModel &model, const fake_cloud::FakeCloudServer &server,
                       const QString &email)
{
    const QMap<QString, QString> tasks = serverRecords(server, email, QStringLiteral("tasks"));
    for (auto it = model.tasks().begin(); it != model.tasks().end(); ++it) {
        const QString expected = QString::number(it->state) + QLatin1Char('|') + it->project;
        if (tasks.value(it.key()) != expected)
            return QStringLiteral("task %1 on the service: %2, expected %3")
                .arg(it.key(), tasks.value(it.key()), expected);
    }
    const QMap<QString, QString> projects = serverRecords(server, email, QStringLiteral("projects"));
    for (auto it = model.projects().begin(); it != model.projects().end(); ++it) {
        if (!projects.value(it.key()).startsWith(QString::number(it.value()) + QLatin1Char('|')))
            return QStringLiteral("project %1 on the service: %2").arg(it.key(), projects.value(it.key()));
    }
    return {};
}

// Every attachment record the children write names the stored file "a.txt" of 3 bytes, and a
// deleted record takes that shared file with it: it is put back before each sync, so whichever run
// reaches an upload sends it instead of failing on a missing file.
void storeSharedAttachment(const QString &folder)
{
    ASSERT_TRUE(QDir(folder).mkpath(QStringLiteral("storage")));
    QFile stored(QDir(folder).filePath(QStringLiteral("storage/a.txt")));
    ASSERT_TRUE(stored.open(QIODevice::WriteOnly));
    stored.write("abc");
}

// An upload renames the stored file to the service's name. Every record here names the one shared
// file, so the parent's store leaves a copy under the old name for the next record of the same run.
class SharedFileStorage : public LocalFileStorage
{
public:
    using LocalFileStorage::LocalFileStorage;
    QCoro::Task<> rename(QString newName, QString oldName) override
    {
        const QString shared = co_await getFilePath(oldName);
        co_await LocalFileStorage::rename(newName, oldName);
        QFile::copy(co_await getFilePath(newName), shared);
    }
};

} // namespace

TEST(SyncKillTest, CommittedEditsReachTheServiceAfterKills)
{
    const QString email = QStringLiteral("ann@example.org");
    fake_cloud::FakeCloudServer server;
    ASSERT_TRUE(server.start());
    const QString token = server.addAccount(email, QStringLiteral("secret-1"));

    QTemporaryDir folder(
        QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/qv-crash-XXXXXX") : QString());
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("quorvel_2.db"));
    auto source = std::make_shared<DatabaseDataSource>(path);
    await(source->init());
    auto config = std::make_shared<QVUnsecureSyncConfig>(source);
    await(config->setUserLogin(email));
    await(config->setAuthToken(token));
    qputenv("QV_API_ORIGIN", server.origin().toUtf8());
    qputenv("QV_ALLOW_LOOPBACK_HTTP", "1");
    SyncDependencies dependencies { .changes = std::make_shared<DataChangeNotifier>(),
                                    .dataSource = source,
                                    .syncConfig = config,
                                    .fileStorage = std::make_shared<SharedFileStorage>(folder.path()) };
    QStringList internalErrors;
    dependencies.reportInternalError = [&](QString error, QString) { internalErrors.append(error); };
    dependencies.appInfo.client = getHttpClient();
    SyncManager manager(dependencies);

    crash::ChildLauncher launcher;
    ASSERT_TRUE(launcher.start());
    const int kills = syncKillCount();
    QRandomGenerator random(7);
    QList<crash::CrashModel> rounds;
    int committed = 0;
    int syncs = 0;
    QElapsedTimer timer;
    timer.start();
    for (int kill = 0; kill < kills; ++kill) {
        const quint32 childSeed = 900000 + quint32(kill);
        const crash::ChildRun run =
            launcher.run(QStringLiteral("sync %1 %2 %3").arg(childSeed).arg(path, server.origin()),
                         random.bounded(1500000));
        ASSERT_TRUE(run.ready) << "child " << childSeed << ": "
                               << run.otherLines.join(QLatin1Char('\n')).toStdString();
        ASSERT_TRUE(WIFSIGNALED(run.exitStatus) && WTERMSIG(run.exitStatus) == SIGKILL)
            << "child " << childSeed << " ended by itself: " << run.exitStatus;
        if (qEnvironmentVariableIsSet("QV_CRASH_VERBOSE"))
            std::printf("round %d: %lld ms, %d committed, %s\n", kill, qint64(timer.elapsed()),
                        int(run.committed.size()), qPrintable(run.otherLines.join(QLatin1Char(' '))));
        for (const QString &line : run.otherLines)
            syncs += line.startsWith(QStringLiteral("S ")) ? 1 : 0;
        ASSERT_EQ(crash::integrityCheck(path), QStringList { QStringLiteral("ok") }) << "child " << childSeed;
        ASSERT_EQ(crash::foreignKeyCheck(path), QStringList()) << "child " << childSeed;

        crash::CrashModel before;
        for (const crash::CrashOp &op : run.committed)
            before.apply(op);
        crash::CrashModel after = before;
        if (run.inFlight)
            after.apply(*run.inFlight);
        committed += int(run.committed.size());
        crash::CrashModel expected = before;
        const QString withoutInFlight = before.compare(source, after, false);
        if (!withoutInFlight.isEmpty()) {
            const QString withInFlight = after.compare(source, after, false);
            ASSERT_TRUE(run.inFlight && withInFlight.isEmpty())
                << "child " << childSeed << ": without the save in flight: " << withoutInFlight.toStdString()
                << "; with it: " << withInFlight.toStdString();
            expected = after;
        }

        // A sync run after the restart sends whatever the killed run had not, and loses nothing.
        storeSharedAttachment(folder.path());
        await(manager.sync(false));
        ASSERT_EQ(expected.compare(source, after, false), QString())
            << "child " << childSeed << " after a sync";
        ASSERT_TRUE(await(source->getObjectsToSync<QVTask>()).isEmpty()) << "child " << childSeed;
        ASSERT_TRUE(await(source->getObjectsToSync<QVProject>()).isEmpty()) << "child " << childSeed;
        ASSERT_EQ(serverMismatch(expected, server, email), QString()) << "child " << childSeed;
        rounds.append(expected);
    }
    for (const crash::CrashModel &expected : std::as_const(rounds))
        EXPECT_EQ(serverMismatch(expected, server, email), QString());
    EXPECT_EQ(internalErrors, QStringList()) << internalErrors.join(QLatin1Char('\n')).toStdString();
    await(source->close());
    qunsetenv("QV_API_ORIGIN");
    qunsetenv("QV_ALLOW_LOOPBACK_HTTP");
    std::printf(
        "[ crash ] sync mode: %d kills, %d committed saves, %d sync runs completed by children, %lld ms\n",
        kills, committed, syncs, qint64(timer.elapsed()));
}

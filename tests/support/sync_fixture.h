/*
 * Runs two complete devices against a fake cloud service and checks that they end up with the same
 * data. Each SyncClient keeps its own database, configuration and files, and its calls block until
 * the asynchronous work is done. The SyncTest fixture starts the service, publishes its origin
 * through the environment and only then builds and signs in the devices. A test edits objects on
 * either device, calls sync() on each in the order it wants to examine, and ends with
 * expectConverged(). Edit dates come from one counter, so it is clear which edit is newer.
 */
#pragma once

#include "core/data/api/api_request.h"
#include "core/data/api/async_work_poller.h"
#include "core/data/api/http_client.h"
#include "core/data/datasource/database_data_source.h"
#include "core/data/file_storage/local_file_storage.h"
#include "core/data/sync/qv_unsecure_sync_config.h"
#include "core/data/sync/sync_manager.h"
#include "core/domain/model/qv_checklist.h"
#include "core/domain/model/qv_context.h"
#include "core/domain/model/qv_event.h"
#include "core/domain/model/qv_file_folder.h"
#include "core/domain/model/qv_folder.h"
#include "core/domain/model/qv_project.h"
#include "core/domain/model/qv_resource.h"
#include "core/domain/model/qv_task.h"
#include "core/domain/model/qv_timing.h"
#include "core/domain/util/data_change_notifier.h"
#include "fake_cloud/fake_cloud_server.h"
#include "stored_state.h"
#include "test_support.h"

#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QUuid>
#include <QtNetwork/QNetworkAccessManager>
#include <gtest/gtest.h>

// One device: its own database file, sync configuration, attachment store and sync manager.
struct SyncClient
{
    // The database is opened and awaited before the manager is built over it, so a constructed
    // client is ready for use. The error handler captures `this`; the object can be neither copied
    // nor moved, which keeps that pointer valid.
    SyncClient()
    {
        testing_support::await(database->initWith(folder.databasePath()));
        SyncDependencies dependencies {
            .changes = changes, .dataSource = database, .syncConfig = config, .fileStorage = storage
        };
        dependencies.reportInternalError = [this](QString error, QString) { internalErrors.append(error); };
        dependencies.appInfo.client = getHttpClient();
        manager = std::make_unique<SyncManager>(dependencies);
    }
    // The destructor body runs before any member goes, so the database closes while its folder
    // still exists.
    ~SyncClient() { testing_support::await(database->close()); }

    void signIn(const QString &email, const QString &token)
    {
        testing_support::await(config->setUserLogin(email));
        testing_support::await(config->setAuthToken(token));
    }
    void sync() { testing_support::await(manager->sync(false)); }

    template<typename T> std::optional<T> get(const QString &uuid)
    {
        return testing_support::await(database->getObject<T>(uuid));
    }
    // Deleted objects are asked for as well, so a deletion that reached only one device shows up
    // as a difference.
    template<typename T> QList<T> all()
    {
        return testing_support::await(database->getAllObjects<T>(
            { QVObjectState::active, QVObjectState::deleted, QVObjectState::completed,
              QVObjectState::archived, QVObjectState::hidden }));
    }
    template<typename T> QList<T> unsynced()
    {
        return testing_support::await(database->getObjectsToSync<T>());
    }
    qint64 save(const QVBaseObject &object) { return testing_support::await(database->saveObject(object)); }

    // Declared first because the database and the storage take their paths from it; it is also
    // destroyed last, after those who use its files.
    testing_support::TempFolder folder;
    std::shared_ptr<DataChangeNotifier> changes = std::make_shared<DataChangeNotifier>();
    std::shared_ptr<DatabaseDataSource> database =
        std::make_shared<DatabaseDataSource>(folder.databasePath());
    // The configuration sits on this device's own database, so signing in one client leaves the
    // other as it was.
    std::shared_ptr<QVUnsecureSyncConfig> config =
        std::make_shared<QVUnsecureSyncConfig>(std::static_pointer_cast<DataSource>(database));
    std::shared_ptr<LocalFileStorage> storage = std::make_shared<LocalFileStorage>(folder.path());
    std::unique_ptr<SyncManager> manager;
    QStringList internalErrors;
};

// A fake cloud service on loopback with one account and two devices signed in to it.
class SyncTest : public ::testing::Test
{
protected:
    static inline const QString kEmail = QStringLiteral("ann@example.org");
    static inline const QString kPassword = QStringLiteral("secret-1");

    void SetUp() override
    {
        server = std::make_unique<fake_cloud::FakeCloudServer>();
        // A failed start ends SetUp here with both devices null. The test body is then skipped,
        // but TearDown still runs, and resetting null pointers does no harm.
        ASSERT_TRUE(server->start());
        qputenv("QV_API_ORIGIN", server->origin().toUtf8());
        qputenv("QV_ALLOW_LOOPBACK_HTTP", "1");
        token = server->addAccount(kEmail, kPassword);
        // The short interval keeps tests from waiting out the 15 seconds that TearDown puts back.
        AsyncWorkPoller::setPollInterval(std::chrono::milliseconds(1));
        a = std::make_unique<SyncClient>();
        b = std::make_unique<SyncClient>();
        a->signIn(kEmail, token);
        b->signIn(kEmail, token);
        // Going through whole seconds drops the milliseconds: 12:00:00.750 becomes 12:00:00.000,
        // and the first nextEditTime() gives 12:00:01.000.
        base = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch());
    }

    void TearDown() override
    {
        // Each device's client closes its connections with it, before the server goes.
        a.reset();
        b.reset();
        // The condition is never true, so this waits the full 20 ms, time for the closed
        // connections to be dealt with before the server is destroyed.
        testing_support::waitUntil([] { return false; }, 20);
        server.reset();
        // Environment variables, poll interval and transfer timeout belong to the process, not to
        // the fixture, and would carry over into the next test. SetUp does not touch the timeout;
        // resetting it covers a test that changed it.
        qunsetenv("QV_API_ORIGIN");
        qunsetenv("QV_ALLOW_LOOPBACK_HTTP");
        AsyncWorkPoller::setPollInterval(std::chrono::seconds(15));
        setHttpTransferTimeout(std::chrono::seconds(120));
    }

    // A change date that no other edit of the test has: every call is a second later.
    QDateTime nextEditTime() { return base.addSecs(++m_edits); }

    static QString newUuid() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

    // The project exists only in memory until a client's save() stores it. Both dates come from
    // one nextEditTime() call, so they are equal.
    QVProject newProject(const QString &title)
    {
        QVProject project;
        project.uuid = newUuid();
        project.title = title;
        project.creationDate = project.changedDate = nextEditTime();
        return project;
    }
    QVTask newTask(const QString &title, const QString &projectUuid)
    {
        QVTask task;
        task.uuid = newUuid();
        task.title = title;
        task.parentUuid = projectUuid;
        task.creationDate = task.changedDate = nextEditTime();
        return task;
    }
    // An edit as the repositories make it: a new change date, not synchronised, sent whole.
    template<typename T> T edited(T object)
    {
        // The object is a copy, so the caller's own stays as it was. With a project made at base+1
        // and its task at base+2, the first edit is dated base+3 and is newer than both.
        object.changedDate = nextEditTime();
        object.isSynced = false;
        object.syncFields.clear();
        return object;
    }

    // The objects of a kind as comparable text: uuid → title, state and parent.
    template<typename T> static QMap<QString, QString> digest(const QList<T> &objects)
    {
        // The map sorts by uuid, so the order in which objects were loaded does not matter. An
        // object titled "Buy" in state 2 without a parent gives "Buy|2|".
        QMap<QString, QString> result;
        for (const T &object : objects)
            result.insert(object.uuid,
                          object.title + QLatin1Char('|') + QString::number(int(object.state)) +
                              QLatin1Char('|') + object.parentUuid.value_or(QString()));
        return result;
    }
    // The text has to be put together exactly as in digest(), or equal objects would compare as
    // different. A null or absent parent reads as an empty string, as a missing parentUuid does
    // there.
    QMap<QString, QString> serverDigest(const QString &collection, const QString &email = kEmail) const
    {
        QMap<QString, QString> result;
        for (const QJsonValue &value : server->collection(email, collection)) {
            const QJsonObject record = value.toObject();
            result.insert(record.value(QStringLiteral("uuid")).toString(),
                          record.value(QStringLiteral("title")).toString() + QLatin1Char('|') +
                              QString::number(record.value(QStringLiteral("state")).toInt()) +
                              QLatin1Char('|') + record.value(QStringLiteral("parent")).toString());
        }
        return result;
    }
    // Both devices and the service hold the same projects and tasks, and nothing waits for upload.
    void expectConverged()
    {
        // Only device `a` is compared with the service; as `a` must also equal `b`, that covers
        // both. EXPECT lets the later checks run and report after a mismatch.
        EXPECT_EQ(digest(a->all<QVTask>()), digest(b->all<QVTask>()));
        EXPECT_EQ(digest(a->all<QVTask>()), serverDigest(QStringLiteral("tasks")));
        EXPECT_EQ(digest(a->all<QVProject>()), digest(b->all<QVProject>()));
        EXPECT_EQ(digest(a->all<QVProject>()), serverDigest(QStringLiteral("projects")));
        EXPECT_TRUE(a->unsynced<QVTask>().isEmpty());
        EXPECT_TRUE(b->unsynced<QVTask>().isEmpty());
        expectSameStoredRows();
    }
    // Both devices hold the same rows in every column of every synchronised table.
    void expectSameStoredRows()
    {
        using testing_support::StoredState;
        const QMap<QString, QString> first = StoredState::read(a->database->databaseFilePath());
        // A database that cannot be opened reads as an empty map, and two empty maps would agree.
        ASSERT_FALSE(first.isEmpty());
        const QStringList differences =
            StoredState::differences(first, StoredState::read(b->database->databaseFilePath()));
        EXPECT_TRUE(differences.isEmpty()) << differences.join(QLatin1Char('\n')).toStdString();
    }

    std::unique_ptr<fake_cloud::FakeCloudServer> server;
    QString token;
    std::unique_ptr<SyncClient> a;
    std::unique_ptr<SyncClient> b;
    QDateTime base;

private:
    // Incremented before use, so no edit is dated exactly `base`. Each test gets a new fixture and
    // starts again at zero.
    int m_edits = 0;
};

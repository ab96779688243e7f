/*
 * Runs account operations of the sync manager against the fixture's fake server, then checks both
 * sides: the login, token and switches kept on the device, and the accounts, records and requests
 * on the server. Tests on AccountTest start from a client without a login, while those on SyncTest
 * use the fixture's client a. Recorded requests are cleared just before a step whose traffic is
 * checked, so earlier calls do not count.
 */
#include "core/data/api/api_exceptions.h"
#include "core/data/api/http_client.h"
#include "core/data/api/wire_mappers.h"
#include "core/data/settings/qv_secure_storage.h"
#include "core/data/settings/secure_storage_exceptions.h"
#include "core/data/sync/qv_secure_sync_config.h"
#include "core/data/sync/sync_exceptions.h"
#include "core/domain/util/data_change_notifier.h"
#include "support/sync_fixture.h"

#include <QtNetwork/QNetworkAccessManager>

using testing_support::await;

// A device without an account: the sign-in operations.
class AccountTest : public SyncTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up before the client is created, and TearDown goes in reverse,
        // so the client never outlives the fixture state around it.
        SyncTest::SetUp();
        fresh = std::make_unique<SyncClient>();
    }
    void TearDown() override
    {
        fresh.reset();
        SyncTest::TearDown();
    }
    std::unique_ptr<SyncClient> fresh;
};

TEST_F(AccountTest, LoginSignsInOrNamesWhyNot)
{
    // Three refusals, each with its own exception: an account that exists only in the legacy form,
    // an unknown address, and a wrong password for a known one. None of them may leave the device
    // signed in.
    server->addLegacyAccount(QStringLiteral("old@example.org"), QStringLiteral("pw-old"));
    EXPECT_THROW(await(fresh->manager->login(QStringLiteral("old@example.org"), QStringLiteral("pw-old"))),
                 QV2AccountRequiredException);
    EXPECT_THROW(await(fresh->manager->login(QStringLiteral("nobody@example.org"), QStringLiteral("x"))),
                 IncorrectEmailException);
    EXPECT_THROW(await(fresh->manager->login(kEmail, QStringLiteral("wrong"))), IncorrectPasswordException);
    EXPECT_FALSE(await(fresh->manager->isAuthorized()));

    // One successful login authorizes the device, turns sync on and stores the token the fixture
    // expects.
    await(fresh->manager->login(kEmail, kPassword));
    EXPECT_TRUE(await(fresh->manager->isAuthorized()));
    EXPECT_TRUE(await(fresh->manager->isSyncEnabled()));
    EXPECT_EQ(await(fresh->config->authToken()), token);

    // With the list emptied here, no requests afterwards means both calls were turned down on the
    // device, before any network traffic.
    server->clearRequests();
    EXPECT_THROW(await(fresh->manager->login(kEmail, kPassword)), AlreadyAuthorizedError);
    EXPECT_THROW(await(fresh->manager->registerAccount(kEmail, kPassword)), AlreadyAuthorizedError);
    EXPECT_TRUE(server->requests().isEmpty());

    // Checking the password again keeps the sync switch the user set, and the login.
    await(fresh->manager->setSyncEnabled(false));
    await(fresh->manager->checkCredentials(kEmail, kPassword));
    // Login had turned sync on, so it was switched off first; otherwise a credential check that
    // enabled sync would go unnoticed.
    EXPECT_FALSE(await(fresh->manager->isSyncEnabled()));
    EXPECT_TRUE(await(fresh->manager->isAuthorized()));
}

// The first run after a registration asks the server's time, downloads nothing and uploads the
// local data; the next run downloads the changes since.
TEST_F(AccountTest, TheRunAfterARegistrationOnlyUploads)
{
    const QVProject project = newProject(QStringLiteral("Mine"));
    // Saved before the account exists, this project is the local data that the first run has to
    // upload.
    fresh->save(project);
    const std::optional<AuthReply> reply =
        await(fresh->manager->registerAccount(QStringLiteral("new@example.org"), QStringLiteral("pw-new")));
    ASSERT_TRUE(reply);
    EXPECT_FALSE(reply->legacyUserExists);

    server->clearRequests();
    fresh->sync();
    EXPECT_EQ(server->requestsTo(QStringLiteral("get_server_time/")).size(), 1);
    // A GET on exactly this path is the full download. The method is compared as well because the
    // upload body is a POST to the same path.
    for (const fake_cloud::RecordedRequest &request : server->requests())
        EXPECT_FALSE(request.method == "GET" && request.path == QStringLiteral("/api/v1/"));
    EXPECT_TRUE(server->record(QStringLiteral("new@example.org"), QStringLiteral("projects"), project.uuid));
    EXPECT_TRUE(fresh->get<QVProject>(project.uuid)->isSynced);

    // Clearing again keeps the first run out of the count. One delta request then shows that the
    // skipped download was used up by that run.
    server->clearRequests();
    fresh->sync();
    EXPECT_EQ(server->requestsTo(QStringLiteral("delta/")).size(), 1);
}

TEST_F(AccountTest, AccountChangesNeedASignedInUserWhereTheServiceDoes)
{
    // A password reset works signed out; the three calls after it must throw.
    await(fresh->manager->resetPassword(kEmail));
    EXPECT_EQ(server->passwordResetsRequested(kEmail), 1);
    EXPECT_THROW(await(fresh->manager->deleteAccount()), AuthorizationRequiredError);
    EXPECT_THROW(await(fresh->manager->changeEmail(QStringLiteral("x@example.org"))),
                 AuthorizationRequiredError);
    EXPECT_THROW(await(fresh->manager->changePassword(QStringLiteral("xyz"))), AuthorizationRequiredError);

    await(fresh->manager->login(kEmail, kPassword));
    // The address already belongs to another account, so the change fails, and the stored login
    // must still be the old one.
    server->addAccount(QStringLiteral("taken@example.org"), QStringLiteral("pw"));
    EXPECT_ANY_THROW(await(fresh->manager->changeEmail(QStringLiteral("taken@example.org"))));
    EXPECT_EQ(await(fresh->config->userLogin()), kEmail);
    await(fresh->manager->changeEmail(QStringLiteral("ann.new@example.org")));
    EXPECT_EQ(await(fresh->config->userLogin()), QStringLiteral("ann.new@example.org"));
    EXPECT_TRUE(server->hasAccount(QStringLiteral("ann.new@example.org")));

    await(fresh->manager->changePassword(QStringLiteral("secret-2")));
    // The account is looked up by its new address from here on, because the email change moved it.
    EXPECT_EQ(server->passwordOf(QStringLiteral("ann.new@example.org")), QStringLiteral("secret-2"));

    server->addLegacyAccount(QStringLiteral("old@example.org"), QStringLiteral("pw-old"));
    await(fresh->manager->importOldData(QStringLiteral("old@example.org"), QStringLiteral("pw-old")));
    EXPECT_TRUE(server->legacyDataImported(QStringLiteral("ann.new@example.org")));

    // A server error of an account request is reported without the password.
    server->failNext(500, {}, 1, QStringLiteral("account/import_legacy_data/"));
    EXPECT_THROW(
        await(fresh->manager->importOldData(QStringLiteral("old@example.org"), QStringLiteral("pw-old"))),
        InternalServerErrorException);
    // A count of one also shows that the earlier refusals, such as the taken address, filed no
    // report.
    ASSERT_EQ(server->diagnostics().size(), 1);
    // The whole body is searched as JSON text, so the password would be found at whatever depth it
    // sat.
    EXPECT_FALSE(QJsonDocument(server->diagnostics().first().body).toJson().contains("pw-old"));

    await(fresh->manager->deleteAccount());
    EXPECT_FALSE(server->hasAccount(QStringLiteral("ann.new@example.org")));
}

// Logout signs out and leaves only the built-in objects, no files and no files in transfer.
TEST_F(SyncTest, LogoutForgetsTheAccountAndItsData)
{
    a->save(newProject(QStringLiteral("Home")));
    a->sync();
    // Each kind of state is filled before logout, since the checks for empty values would
    // otherwise prove nothing.
    await(a->config->setUploadedFileNames({ QStringLiteral("x@a.txt") }));
    await(a->config->setDownloadingFileNames({ QStringLiteral("b.txt") }));
    QFile file(await(a->storage->getFilePath(QStringLiteral("a.txt"))));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("bytes");
    file.close();
    // A newly built client supplies the number of built-in projects. If that were 1, a would hold
    // 2 with "Home" and must be back at 1 after logout.
    const qsizetype builtIn = SyncClient().all<QVProject>().size();

    await(a->manager->logout());
    EXPECT_FALSE(await(a->manager->isAuthorized()));
    EXPECT_FALSE(await(a->manager->isSyncEnabled()));
    EXPECT_EQ(await(a->config->lastSyncDate()), std::nullopt);
    EXPECT_EQ(await(a->config->serverTimeDiff()), std::nullopt);
    EXPECT_TRUE(await(a->config->uploadedFileNames()).isEmpty());
    EXPECT_TRUE(await(a->config->downloadingFileNames()).isEmpty());
    EXPECT_EQ(a->all<QVProject>().size(), builtIn);
    EXPECT_FALSE(await(a->storage->fileExists(QStringLiteral("a.txt"))));

    // Signed out, a run sends nothing.
    server->clearRequests();
    a->sync();
    EXPECT_TRUE(server->requests().isEmpty());
}

// A registration that is followed by a logout leaves no skipped download for the next account:
// the first run after signing in again downloads everything.
TEST_F(AccountTest, TheSkippedDownloadOfARegistrationDoesNotOutliveTheAccount)
{
    const QVProject theirs = newProject(QStringLiteral("From the other device"));
    // The project is put on the server under kEmail and never saved on the device, so it can
    // arrive only by download.
    server->putRecord(kEmail, QStringLiteral("projects"), wire_mappers::toJson(theirs).toJsonObject());
    ASSERT_TRUE(
        await(fresh->manager->registerAccount(QStringLiteral("new@example.org"), QStringLiteral("pw-new"))));
    // No run takes place between registration and logout, so the skip is still unused when the
    // account goes.
    await(fresh->manager->logout());
    await(fresh->manager->login(kEmail, kPassword));

    server->clearRequests();
    fresh->sync();
    // Each comparison adds 0 or 1. A skip left over from the registration would make the total 0.
    int fullDownloads = 0;
    for (const fake_cloud::RecordedRequest &request : server->requests())
        fullDownloads += request.method == "GET" && request.path == QStringLiteral("/api/v1/");
    EXPECT_EQ(fullDownloads, 1);
    EXPECT_TRUE(fresh->get<QVProject>(theirs.uuid));
}

namespace {

// A credential store that is not there, as on a desktop without a keyring service.
class MissingSecureStorage : public QvSecureStorage
{
public:
    QCoro::Task<std::optional<QString>> read(QString) override
    {
        // Counted before the throw, so that failed reads are included.
        ++reads;
        throw SecureStorageUnavailableException(QStringLiteral("No keyring"));
        // Never reached, yet needed: the keyword makes this function a coroutine, so the exception
        // is kept in the task and rethrown where it is awaited, not at the call.
        co_return std::nullopt;
    }
    QCoro::Task<> write(QString, std::optional<QString>) override
    {
        throw SecureStorageUnavailableException(QStringLiteral("No keyring"));
        co_return;
    }
    int reads = 0;
};

} // namespace

// Without a credential store the device is signed out: with no login stored the store is not
// asked at all, and with one, the missing store reads as no token rather than as an error.
TEST_F(SyncTest, WithoutACredentialStoreTheDeviceIsSignedOut)
{
    // The manager below works on a's database, so a login written through a->config is visible to
    // it, while its token reads go to this store.
    auto storage = std::make_shared<MissingSecureStorage>();
    SyncDependencies dependencies {
        .changes = a->changes,
        .dataSource = a->database,
        .syncConfig =
            std::make_shared<QVSecureSyncConfig>(std::static_pointer_cast<DataSource>(a->database), storage),
        .fileStorage = a->storage,
    };
    dependencies.appInfo.client = getHttpClient();
    SyncManager manager(dependencies);

    await(a->config->setUserLogin(std::nullopt));
    EXPECT_FALSE(await(manager.isAuthorized()));
    EXPECT_EQ(storage->reads, 0);

    await(a->config->setUserLogin(kEmail));
    EXPECT_FALSE(await(manager.isAuthorized()));
    // One read shows that the stored login led to a token lookup, so the answer came from the
    // failed read.
    EXPECT_EQ(storage->reads, 1);
    server->clearRequests();
    // The store's exception has to be absorbed on this path too: the run ends quietly and sends
    // nothing.
    EXPECT_NO_THROW(await(manager.sync(false)));
    EXPECT_TRUE(server->requests().isEmpty());
}

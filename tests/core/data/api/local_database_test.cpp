// The sync configuration and the first-run shift on a real database file.
#include "cloud_fixture.h"
#include "core/common/clock.h"
#include "core/data/datasource/database_data_source.h"
#include "core/data/settings/in_memory_secure_storage.h"
#include "core/data/sync/data_source_timestamp_adjuster.h"
#include "core/data/sync/qv_secure_sync_config.h"
#include "core/data/sync/server_time_service.h"

using testing_support::await;

namespace {

// Works on a database file in a temporary folder. `folder` is declared before `source`, so the
// fixture lets go of the data source before the folder is destroyed.
class LocalDatabaseTest : public CloudTest
{
protected:
    void SetUp() override
    {
        CloudTest::SetUp();
        await(source->initWith(folder.databasePath()));
    }

    void TearDown() override
    {
        // Closed while the folder with its file still exists; the members are destroyed after
        // TearDown.
        await(source->close());
        Clock::reset();
        CloudTest::TearDown();
    }

    // The stored value of a configuration key and SQLite's name of its kind.
    std::pair<QVariant, QString> configRow(const QString &key)
    {
        // typeof tells a row holding NULL ("null") from a row that does not exist, for which the
        // helper returns "absent"; the value alone could not.
        const auto rows = await(source->executor().rawQuery(
            { QStringLiteral(R"(SELECT "value", typeof("value") AS kind FROM "Config" WHERE "key" = ?)"),
              { key } }));
        if (rows.isEmpty())
            return { QVariant(), QStringLiteral("absent") };
        return { rows.first().value("value"), rows.first().value("kind").toString() };
    }

    // The uuid doubles as the title, and the dates are the round numbers 1000, 2000 and 3000, so
    // that a shift shows as a plain sum.
    void insertTask(const QString &uuid, bool synced)
    {
        await(source->executor().execute(
            { QStringLiteral(
                  R"(INSERT INTO "Task" ("uuid", "title", "state", "type", "creation_date", "changed_date",)"
                  R"( "completion_date", "is_synced", "parent_id") VALUES (?, ?, 0, 0, 1000, 2000, 3000, ?, 1))"),
              { uuid, uuid, synced ? 1 : 0 } }));
    }

    QVariantList taskDates(const QString &uuid)
    {
        const auto rows = await(source->executor().rawQuery(
            { QStringLiteral(
                  R"(SELECT "creation_date", "changed_date", "completion_date" FROM "Task" WHERE "uuid" = ?)"),
              { uuid } }));
        // An unknown uuid gives an empty row and so three zeros, not a failure.
        const QVariantMap row = rows.value(0);
        return { row.value("creation_date").toLongLong(), row.value("changed_date").toLongLong(),
                 row.value("completion_date").toLongLong() };
    }

    testing_support::TempFolder folder;
    std::shared_ptr<DatabaseDataSource> source = std::make_shared<DatabaseDataSource>();
    // Kept outside the storages that use it, so that two InMemorySecureStorage objects see the
    // same entries, as two runs of the program would.
    std::shared_ptr<InMemorySecureStorage::Entries> secrets =
        std::make_shared<InMemorySecureStorage::Entries>();
};

} // namespace

TEST_F(LocalDatabaseTest, TheSyncConfigurationLivesInTheConfigTable)
{
    QVSecureSyncConfig config(source, std::make_shared<InMemorySecureStorage>(secrets));
    // Nothing is stored yet: without a login and a token synchronisation counts as off.
    EXPECT_FALSE(await(config.isSyncEnabled()));
    EXPECT_TRUE(await(config.uploadedFileNames()).isEmpty());

    await(config.setUserLogin(kEmail));
    await(config.setAuthToken(QStringLiteral("tok")));
    EXPECT_TRUE(await(config.isSyncEnabled())); // no stored switch yet
    await(config.setSyncEnabled(true));
    // The 500 ms get lost: the row holds whole seconds, and the date read back ends at 9:30:15.
    await(config.setLastSyncDate(QDateTime(QDate(2024, 3, 5), QTime(9, 30, 15, 500))));
    await(config.setServerTimeDiff(-30));
    await(config.setUploadedFileNames({ QStringLiteral("a@x.txt"), QStringLiteral("b.png") }));

    EXPECT_EQ(configRow("UserLogin"), std::make_pair(QVariant(kEmail), QStringLiteral("text")));
    EXPECT_EQ(configRow("SyncEnabled").second, QStringLiteral("integer"));
    EXPECT_EQ(configRow("SyncEnabled").first.toLongLong(), 1);
    EXPECT_EQ(configRow("LastSyncDateTime").first.toLongLong(),
              QDateTime(QDate(2024, 3, 5), QTime(9, 30, 15)).toSecsSinceEpoch());
    EXPECT_EQ(configRow("ServerTimeDiff").second, QStringLiteral("integer"));
    EXPECT_EQ(configRow("UploadedFileNames").first.toString(), QStringLiteral("a@x.txt,b.png"));
    // The token stays out of the database.
    EXPECT_EQ(configRow("AuthToken").second, QStringLiteral("absent"));
    EXPECT_EQ(secrets->value(QStringLiteral("AuthToken")), QStringLiteral("tok"));

    // A fresh instance over the same file reads the same values.
    QVSecureSyncConfig again(source, std::make_shared<InMemorySecureStorage>(secrets));
    EXPECT_EQ(await(again.userLogin()), kEmail);
    EXPECT_EQ(await(again.lastSyncDate()), QDateTime(QDate(2024, 3, 5), QTime(9, 30, 15)));
    EXPECT_EQ(await(again.serverTimeDiff()), -30);
    EXPECT_EQ(await(again.uploadedFileNames()), (QStringList { "a@x.txt", "b.png" }));

    // Clearing the date keeps the row and stores NULL in it. The first instance, which wrote the
    // date, then reads none, so it answers from the table and not from memory.
    await(again.setLastSyncDate(std::nullopt));
    EXPECT_EQ(configRow("LastSyncDateTime").second, QStringLiteral("null"));
    EXPECT_FALSE(await(config.lastSyncDate()).has_value());

    // Kept across the emptying of the user data.
    await(source->clearData());
    EXPECT_EQ(await(config.userLogin()), kEmail);
}

TEST_F(LocalDatabaseTest, TheFirstRunShiftMovesOnlyUnsynchronisedObjects)
{
    insertTask(QStringLiteral("new"), false);
    insertTask(QStringLiteral("known"), true);
    auto config =
        std::make_shared<QVSecureSyncConfig>(source, std::make_shared<InMemorySecureStorage>(secrets));
    // The time is requested with the token from the configuration, so this must be the account's
    // real one.
    await(config->setAuthToken(token));
    // The service's clock runs 90 s ahead: 10:01:30 against 10:00:00.
    Clock::setFixed(QDateTime(QDate(2024, 3, 5), QTime(10, 0, 0), Qt::UTC));
    server->setFixedNow(QDateTime(QDate(2024, 3, 5), QTime(10, 1, 30), Qt::UTC));

    ServerTimeService service(config, std::make_shared<DataSourceTimestampAdjuster>(source), appInfo);
    // With false the difference is stored and the tasks stay as they are.
    await(service.requestServerTime(false));
    EXPECT_EQ(await(config->serverTimeDiff()), 90);
    EXPECT_EQ(taskDates("new"), (QVariantList { 1000, 2000, 3000 }));

    // As after a sign-in: no difference is known yet, so the unsent dates carry none.
    await(config->setServerTimeDiff(std::nullopt));
    // With true the new difference is added to the unsent dates, 1000 + 90 = 1090 and so on;
    // "known" is marked as synced and keeps its own.
    await(service.requestServerTime(true));
    EXPECT_EQ(taskDates("new"), (QVariantList { 1090, 2090, 3090 }));
    EXPECT_EQ(taskDates("known"), (QVariantList { 1000, 2000, 3000 }));
}

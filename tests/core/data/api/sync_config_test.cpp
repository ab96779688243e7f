/*
 * Checks two sync configurations over one in-memory table: which row a setting writes, in what
 * form, and how it reads back. Tests write through a setter and look at the raw rows, or plant raw
 * rows and read through a getter. The secure configuration differs in the token, which goes to a
 * separate store while the token row of the table stays untouched. Whether sync is on follows from
 * login and token unless a value is stored.
 */
#include "config_fakes.h"
#include "core/data/settings/in_memory_secure_storage.h"
#include "core/data/sync/qv_secure_sync_config.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

using testing_support::await;

namespace {

class SyncConfigTest : public ::testing::Test
{
protected:
    // The fixture keeps both pointers so that a test can look behind the configurations, and they
    // come first because the members below are built from them.
    std::shared_ptr<MemoryConfigTable> table = std::make_shared<MemoryConfigTable>();
    std::shared_ptr<InMemorySecureStorage::Entries> store =
        std::make_shared<InMemorySecureStorage::Entries>();
    QVUnsecureSyncConfig unsecure { table };
    QVSecureSyncConfig secure { table, std::make_shared<InMemorySecureStorage>(store) };
};

} // namespace

TEST_F(SyncConfigTest, EveryKeyIsStoredAtOnceInItsForm)
{
    // The row holds whole seconds: the .999 is cut, not rounded up, and 09:30:15 comes back below.
    const QDateTime lastSync(QDate(2024, 3, 5), QTime(9, 30, 15, 999));
    await(unsecure.setUserLogin(QStringLiteral("ann@example.org")));
    await(unsecure.setAuthToken(QStringLiteral("tok")));
    await(unsecure.setSyncEnabled(false));
    await(unsecure.setLastSyncDate(lastSync));
    await(unsecure.setServerTimeDiff(-90));
    await(unsecure.setUploadedFileNames({ QStringLiteral("a.txt"), QStringLiteral("b c.png") }));
    await(unsecure.setDownloadingFileNames({ QStringLiteral("d@e.pdf") }));

    const QHash<QString, QVariant> expected {
        { "UserLogin", QStringLiteral("ann@example.org") },
        { "AuthToken", QStringLiteral("tok") },
        { "SyncEnabled", qint64(0) },
        { "LastSyncDateTime", lastSync.toSecsSinceEpoch() },
        { "ServerTimeDiff", qint64(-90) },
        { "UploadedFileNames", QStringLiteral("a.txt,b c.png") },
        { "DownloadingFileNames", QStringLiteral("d@e.pdf") },
    };
    // Comparing the whole map also proves that no further row is written, and the qint64 entries
    // pin the number form of the flag, the date and the difference.
    EXPECT_EQ(table->values, expected);

    // A second instance over the same table reads the same values.
    QVUnsecureSyncConfig other(table);
    EXPECT_EQ(await(other.userLogin()), QStringLiteral("ann@example.org"));
    EXPECT_EQ(await(other.authToken()), QStringLiteral("tok"));
    EXPECT_FALSE(await(other.isSyncEnabled()));
    EXPECT_EQ(await(other.lastSyncDate()), QDateTime(QDate(2024, 3, 5), QTime(9, 30, 15)));
    EXPECT_EQ(await(other.lastSyncDate())->timeSpec(), Qt::LocalTime);
    EXPECT_EQ(await(other.serverTimeDiff()), -90);
    EXPECT_EQ(await(other.uploadedFileNames()), (QStringList { "a.txt", "b c.png" }));
    EXPECT_EQ(await(other.downloadingFileNames()), QStringList { "d@e.pdf" });

    // Null is stored as null and reads back as none.
    await(other.setUserLogin(std::nullopt));
    await(other.setLastSyncDate(std::nullopt));
    await(other.setServerTimeDiff(std::nullopt));
    // The key stays in the table with a null value; the row is not removed.
    EXPECT_TRUE(table->values.contains("UserLogin"));
    EXPECT_FALSE(await(unsecure.userLogin()).has_value());
    EXPECT_FALSE(await(unsecure.lastSyncDate()).has_value());
    EXPECT_FALSE(await(unsecure.serverTimeDiff()).has_value());
}

TEST_F(SyncConfigTest, SyncIsOnByDefaultOnlyWhenSignedIn)
{
    struct Case
    {
        bool login;
        bool token;
        std::optional<bool> stored;
        bool expected;
    };
    // A stored value wins over the default both ways: false turns sync off for a signed-in user,
    // and true turns it on with neither login nor token. Without a stored value login and token
    // decide, and then both are needed.
    const Case cases[] = {
        { true, true, std::nullopt, true },   { true, false, std::nullopt, false },
        { false, true, std::nullopt, false }, { false, false, std::nullopt, false },
        { true, true, false, false },         { false, false, true, true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.login << c.token << c.stored.value_or(-1));
        table->values.clear();
        store->clear();
        for (SyncConfig *config :
             { static_cast<SyncConfig *>(&unsecure), static_cast<SyncConfig *>(&secure) }) {
            await(config->setUserLogin(c.login ? std::optional<QString>(QStringLiteral("ann@example.org"))
                                               : std::nullopt));
            await(
                config->setAuthToken(c.token ? std::optional<QString>(QStringLiteral("tok")) : std::nullopt));
            if (c.stored)
                await(config->setSyncEnabled(*c.stored));
            EXPECT_EQ(await(config->isSyncEnabled()), c.expected);
        }
    }
}

TEST_F(SyncConfigTest, FileNameLists)
{
    struct Case
    {
        QVariant stored;
        QStringList expected;
    };
    // Empty parts are skipped, so "a,,b," gives two names, and a null or empty row gives an empty
    // list, not a list with one empty name.
    const Case cases[] = {
        { QVariant(), {} },
        { QStringLiteral(""), {} },
        { QStringLiteral("a,,b,"), { "a", "b" } },
        { QStringLiteral("x y.txt"), { "x y.txt" } },
    };
    for (const Case &c : cases) {
        table->values.insert("UploadedFileNames", c.stored);
        EXPECT_EQ(await(unsecure.uploadedFileNames()), c.expected) << c.stored.toString().toStdString();
    }

    // A name with a comma is not recorded; the others are.
    await(unsecure.setDownloadingFileNames({ "a.txt", "one, two.txt", "b.txt" }));
    EXPECT_EQ(table->values.value("DownloadingFileNames"), QStringLiteral("a.txt,b.txt"));
    await(unsecure.setDownloadingFileNames({}));
    EXPECT_EQ(await(unsecure.downloadingFileNames()), QStringList());
}

TEST_F(SyncConfigTest, AValueOfTheWrongKindFailsItsRead)
{
    // The rows have plausible content but the wrong type: text where a number is expected and the
    // reverse. A read does not convert them; it throws.
    table->values.insert("SyncEnabled", QStringLiteral("1"));
    table->values.insert("UserLogin", qint64(5));
    table->values.insert("ServerTimeDiff", QStringLiteral("90"));
    EXPECT_THROW(await(unsecure.isSyncEnabled()), ConfigValueTypeException);
    EXPECT_THROW(await(unsecure.userLogin()), ConfigValueTypeException);
    EXPECT_THROW(await(unsecure.serverTimeDiff()), ConfigValueTypeException);
}

TEST_F(SyncConfigTest, TheSecureConfigurationKeepsTheTokenOutOfTheTable)
{
    // A token row already in the table is neither overwritten nor taken for the current token by
    // the secure configuration; legacyAuthToken() is the way to reach it.
    table->values.insert("AuthToken", QStringLiteral("old-row"));
    await(secure.setAuthToken(QStringLiteral("tok")));
    EXPECT_EQ(store->value("AuthToken"), QStringLiteral("tok"));
    EXPECT_EQ(table->values.value("AuthToken"), QStringLiteral("old-row"));
    EXPECT_EQ(await(secure.authToken()), QStringLiteral("tok"));
    EXPECT_EQ(await(secure.legacyAuthToken()), QStringLiteral("old-row"));

    await(secure.setUserLogin(QStringLiteral("ann@example.org")));
    await(secure.setAuthToken(std::nullopt));
    EXPECT_FALSE(store->contains("AuthToken"));
    EXPECT_FALSE(await(secure.authToken()).has_value());
    // The login is set and the table still holds old-row, yet sync is off: the old row does not
    // count as being signed in.
    EXPECT_FALSE(await(secure.isSyncEnabled()));
}

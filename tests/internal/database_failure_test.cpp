// Failures of the database file and of the preferences file: the user is told what failed and where
// the file is, and the program goes on where what is stored can still be read.
#include "core/common/localization/localization.h"
#include "core/data/database/db_executor.h"
#include "core/data/datasource/database_data_source.h"
#include "core/data/settings/preferences_store.h"
#include "core/data/sql/sql_worker.h"
#include "core/presentation/app/app_error_zone.h"
#include "core/presentation/widgets/message_dialogs.h"
#include "internal/app_main.h"
#include "internal/service_locator.h"
#include "support/test_support.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QScopeGuard>
#include <QtCore/QTimer>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>
#include <gtest/gtest.h>

#include <unistd.h>

using testing_support::await;

namespace {

// Breaks a database or preferences file in different ways and checks which message the user gets
// and whether the program ends or goes on. openError() and writeError() turn a failure into an
// exception_ptr, which the tests hand to AppMain, while expected() builds the text that should
// come out. The fixture holds one database at a time, registered as the application's data source;
// one that opened has to be closed before its file is changed or opened again. File permissions
// and the forced read-only mode are put back by the tests themselves, since TearDown does not
// touch them.
class DatabaseFailureTest : public ::testing::Test
{
protected:
    // The pointer is null where a test has reset it. Otherwise close() runs even on a database
    // that the test closed before or that never opened, so it has to bear both.
    void TearDown() override
    {
        if (database)
            await(database->close());
        ServiceLocator::instance().unregister<DataSource>();
        MessageDialogTestSeam::clear();
    }

    // The error of opening the database at `path` (null when it opened), with the data source
    // registered as the application's.
    std::exception_ptr openError(const QString &path)
    {
        // Stored before init() runs, so a database that fails to open is still there for TearDown.
        database = std::make_shared<DatabaseDataSource>(path);
        ServiceLocator::instance().registerSingleton<DataSource>(database);
        try {
            await(database->init());
        } catch (...) {
            return std::current_exception();
        }
        return nullptr;
    }

    // The error of a write of about 1 MB (null when it was written).
    std::exception_ptr writeError()
    {
        // The blob is far larger than a newly made database, so the file has to grow; a write that
        // fitted into existing pages would not notice a full disk.
        try {
            await(
                database->executor().execute({ QStringLiteral("CREATE TABLE IF NOT EXISTS Filler(x)"), {} }));
            await(database->executor().execute(
                { QStringLiteral("INSERT INTO Filler VALUES (randomblob(1000000))"), {} }));
        } catch (...) {
            return std::current_exception();
        }
        return nullptr;
    }

    // The translated text has a place for the path, which is shown with the separators of the
    // platform.
    static QString expected(const char *key, const QString &path)
    {
        return translate(QString::fromLatin1(key)).arg(QDir::toNativeSeparators(path));
    }

    testing_support::TempFolder folder;
    std::shared_ptr<DatabaseDataSource> database;
};

TEST_F(DatabaseFailureTest, ADamagedFileEndsTheStartWithWhatFailedAndWhereTheFileIs)
{
    const QString path = folder.filePath(QStringLiteral("damaged.db"));
    // The first opening creates a valid file, which is then damaged.
    ASSERT_EQ(openError(path), nullptr);
    await(database->close());
    // Cut in half, as a copy broken off would leave it.
    QFile file(path);
    // The file keeps its beginning and loses its end, so it is not simply empty or missing.
    ASSERT_TRUE(file.resize(file.size() / 2));

    const std::exception_ptr error = openError(path);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(AppMain::databaseFailureMessage(error), expected("database_damaged_description", path));

    QWidget window;
    window.show();
    // Runs once exec() below has started, because the exit that the click causes needs a running
    // event loop.
    QTimer::singleShot(0, &window, [&] {
        AppMain::showStartupFailure(&window, error);
        // showStartupFailure() returns while its box is still open, so the box can be found as a
        // child of the window and answered here.
        auto *box = window.findChild<QMessageBox *>();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), expected("database_damaged_description", path));
        box->buttons().first()->click();
    });
    // Closing the box ends the event loop with 1, the exit code of a failed start.
    EXPECT_EQ(QApplication::exec(), 1);
}

TEST_F(DatabaseFailureTest, AReadOnlyFileOrAFullDiskSaysWhySavesFailAndTheProgramGoesOn)
{
    const QString path = folder.filePath(QStringLiteral("quorvel.db"));
    ASSERT_EQ(openError(path), nullptr);

    // Full: the database may not grow past the pages it has.
    await(database->executor().execute({ QStringLiteral("PRAGMA max_page_count = 1"), {} }));
    const std::exception_ptr full = writeError();
    ASSERT_NE(full, nullptr);
    // The page limit belongs to this connection and goes with it, so the next failure is not mixed
    // with this one.
    await(database->close());

    // Read-only: the file may not be written. Permissions do not bind the super-user, who gets the
    // engine's read-only opening of the same file instead.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    // The refusal may come at either step: the opening fails, or it succeeds for reading and the
    // write after it fails.
    std::exception_ptr readOnly = openError(path);
    if (!readOnly)
        readOnly = writeError();
    if (database)
        await(database->close());
    // Given back before the engine's read-only opening below, so that there the open mode alone
    // causes the refusal.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!readOnly) {
        // For an ordinary user this branch means that a protected file was written, which ends the
        // test here.
        ASSERT_EQ(geteuid(), 0u) << "a file without write permission was written";
        // A connection of its own, beside the fixture's database, because the open mode is chosen
        // at this level.
        SqlWorker worker;
        await(worker.open(path, SqlWorker::OpenMode::readOnly));
        try {
            await(worker.execute(QStringLiteral("CREATE TABLE Written(x)")));
        } catch (...) {
            readOnly = std::current_exception();
        }
        await(worker.close());
    }
    ASSERT_NE(readOnly, nullptr);

    const struct
    {
        const char *name;
        std::exception_ptr error;
        const char *key;
    } cases[] = {
        { "full", full, "database_full_description" },
        { "read-only", readOnly, "database_read_only_description" },
    };
    QWidget window;
    window.show();
    for (const auto &failure : cases) {
        SCOPED_TRACE(failure.name);
        EXPECT_EQ(AppMain::databaseFailureMessage(failure.error), expected(failure.key, path));
        // The dialog closes and the program goes on: nothing ends the event loop.
        MessageDialogTestSeam::answerNextWithButton(0);
        QTimer::singleShot(0, &window, [&] { AppMain::showDatabaseError(&window, failure.error); });
        // The code 7 comes only from this timer. Had the dialog ended the program, exec() would
        // have returned earlier and with another code.
        QTimer::singleShot(200, &window, [] { QCoreApplication::exit(7); });
        EXPECT_EQ(QApplication::exec(), 7);
        const auto dialog = MessageDialogTestSeam::lastAnswered();
        // Checked before the fields are read, since the optional is empty when no dialog was
        // answered.
        ASSERT_TRUE(dialog.has_value());
        EXPECT_EQ(dialog->title, translate("error_title"));
        EXPECT_EQ(dialog->message, expected(failure.key, path));
        EXPECT_EQ(dialog->iconName, "assets/images/popup/error.svg");
    }
}

TEST_F(DatabaseFailureTest, AFileThatMayNotBeWrittenOpensForReadingAndEachWriteSaysWhy)
{
    enum class Cause { fileMode, folderMode, forced };
    const struct
    {
        const char *name;
        Cause cause;
    } cases[] = {
        { "file without write permission", Cause::fileMode },
        { "folder without write permission", Cause::folderMode },
        { "opened for reading only", Cause::forced },
    };
    // The execute permission stays in, because a folder without it cannot be entered and the file
    // inside could not even be read.
    const QFileDevice::Permissions readable =
        QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ExeOwner | QFileDevice::ExeGroup;
    const QFileDevice::Permissions writable = readable | QFileDevice::WriteOwner;
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        // Permissions do not bind the super-user: only the forced opening applies then.
        if (test.cause != Cause::forced && geteuid() == 0)
            continue;
        // A folder for each case, so changed permissions do not reach into the next one.
        const QString place = folder.filePath(QString::fromLatin1(test.name));
        ASSERT_TRUE(QDir().mkpath(place));
        const QString path = QDir(place).filePath(QStringLiteral("quorvel.db"));
        ASSERT_EQ(openError(path), nullptr);
        // Gives the later opening something to read and the failing write something it could have
        // changed.
        await(database->setConfigValue(QStringLiteral("Kept"), QStringLiteral("as it was")));
        await(database->close());
        // The whole file as it is before the read-only opening. A failed read gives an empty
        // array, which the assertion after it catches.
        const QByteArray before = [&] {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        ASSERT_FALSE(before.isEmpty());

        switch (test.cause) {
        case Cause::fileMode:
            ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
            break;
        // The file itself stays writable here, but SQLite needs to create its journal beside it
        // and cannot do so in this folder.
        case Cause::folderMode:
            ASSERT_TRUE(QFile::setPermissions(place, readable));
            break;
        case Cause::forced:
            // A switch for the whole class: it applies to each opening until it is taken back.
            DatabaseDataSource::forceReadOnly(true);
            break;
        }
        // Runs at the end of each pass, also when an assertion leaves the test early. The folder
        // comes first, and with write permission back it can be removed with the rest of the
        // temporary files.
        const auto restore = qScopeGuard([&] {
            DatabaseDataSource::forceReadOnly(false);
            QFile::setPermissions(place, writable);
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        });

        // A missing write permission does not stop the opening as long as the schema is already
        // there; reading goes on as before.
        ASSERT_EQ(openError(path), nullptr);
        EXPECT_TRUE(database->isReadOnly());
        EXPECT_EQ(await(database->getConfigValue(QStringLiteral("Kept"))).toString(),
                  QStringLiteral("as it was"));
        // A write on its own and one in a transaction each fail with the read-only error.
        std::exception_ptr errors[2];
        try {
            await(database->setConfigValue(QStringLiteral("Kept"), QStringLiteral("changed")));
        } catch (...) {
            errors[0] = std::current_exception();
        }
        try {
            // The exception leaves the coroutine through the transaction and arrives at this
            // await.
            await(database->transaction([](std::shared_ptr<DataSource> inside) -> QCoro::Task<> {
                co_await inside->setConfigValue(QStringLiteral("Other"), QStringLiteral("changed"));
            }));
        } catch (...) {
            errors[1] = std::current_exception();
        }
        for (const std::exception_ptr &error : errors) {
            // A null entry would mean that the write went through.
            ASSERT_NE(error, nullptr);
            EXPECT_EQ(AppMain::databaseFailureMessage(error),
                      expected("database_read_only_description", path));
        }
        await(database->close());
        database.reset();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Byte for byte the same: neither the opening nor the refused writes left a trace in the
        // file.
        EXPECT_EQ(file.readAll(), before);
    }
}

TEST_F(DatabaseFailureTest, AFileThatWouldNeedWritingFailsToOpenWhenItMayNotBeWritten)
{
    // The switch outlives the test, so the guard takes it back however the test ends.
    DatabaseDataSource::forceReadOnly(true);
    const auto restore = qScopeGuard([] { DatabaseDataSource::forceReadOnly(false); });
    // Missing: nothing is created.
    const QString missing = folder.filePath(QStringLiteral("missing.db"));
    // A missing file has a message of its own: it cannot be opened at all, while the empty one
    // below is there but would have to be written.
    EXPECT_EQ(AppMain::databaseFailureMessage(openError(missing)),
              expected("database_cannot_open_description", missing));
    EXPECT_FALSE(QFile::exists(missing));
    // Empty: the schema would have to be written.
    const QString empty = folder.filePath(QStringLiteral("empty.db"));
    {
        QFile file(empty);
        // Opening for writing creates the file with 0 bytes, and the end of the block closes it
        // before the database gets it.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(AppMain::databaseFailureMessage(openError(empty)),
              expected("database_read_only_description", empty));
    // Leaves TearDown nothing to close.
    database.reset();
}

TEST_F(DatabaseFailureTest, AnUnreadablePreferencesFileStartsWithDefaultsAndSaysSo)
{
    // A folder where the file belongs.
    const QString path = folder.filePath(QStringLiteral("preferences.json"));
    ASSERT_TRUE(QDir().mkpath(path));
    // The list is shared by the whole program, so entries from earlier tests are taken out first
    // and the dialog below speaks of this path alone.
    PreferencesStore::takeUnreadableFiles();
    // The opening does not fail; it gives a store without any values, and the path is only
    // remembered for the message.
    const std::shared_ptr<PreferencesStore> store = await(PreferencesStore::open(path));
    EXPECT_FALSE(store->contains(QStringLiteral("anything")));
    EXPECT_TRUE(QFileInfo(path).isDir()); // left as it is

    QWidget window;
    MessageDialogTestSeam::answerNextWithButton(0);
    // The answer is there as soon as the call returns, so no event loop is needed here.
    AppMain::showSetAsidePreferences(&window);
    const auto dialog = MessageDialogTestSeam::lastAnswered();
    ASSERT_TRUE(dialog.has_value());
    EXPECT_EQ(dialog->message, expected("preferences_unreadable_description", path));
    EXPECT_EQ(dialog->iconName, "assets/images/popup/error.svg");
    EXPECT_TRUE(PreferencesStore::takeUnreadableFiles().isEmpty()); // told once
}

} // namespace

/*
 * Tests the settings kept in preferences.json, from a fresh start to damaged files. Most tests use
 * a fixture with its own temporary folder and start one or more SpAppSettings on it; a second
 * object on the same folder plays the part of the next program start. A settings object has to be
 * initialised once before its values are read or written. Other cases look at the raw JSON or
 * prepare it by hand to check stored kinds, values a setter would not write, and malformed
 * contents. The last two tests cover FirstDayOfWeek and the in-memory TestAppSettings.
 */
#include "core/common/clock.h"
#include "core/data/settings/preferences_store.h"
#include "core/data/settings/sp_app_settings.h"
#include "core/data/settings/test_app_settings.h"
#include "core/domain/settings/first_day_of_week.h"
#include "core/domain/settings/settings_exceptions.h"
#include "support/test_support.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QLocale>
#include <gtest/gtest.h>

using testing_support::await;

namespace {

// What is expected of one on/off setting: its key, its answer when nothing is stored, and the
// value its setter insists on, if there is one. For priorityHintHidden, writing false still leaves
// true.
struct BoolSetting
{
    AppSettingKeys::Flag key;
    bool fallback;
    // The value every write stores, for the hints that stay dismissed.
    std::optional<bool> forced;
};

// needsShowFastActions is not listed, because it reads as false whatever is stored and does not
// fit the rule "stored value or fallback". The tests check it separately.
const std::vector<BoolSetting> boolSettings = {
    { AppSettingKeys::showTaskStartTimes, true, {} },
    { AppSettingKeys::showTaskEndTimes, true, {} },
    { AppSettingKeys::showProjectInDailyPlan, true, {} },
    { AppSettingKeys::showCompletedTasks, true, {} },
    { AppSettingKeys::showCompletedProjects, true, {} },
    { AppSettingKeys::showProjectNames, true, {} },
    { AppSettingKeys::showAlsoAvailableInDailyPlan, true, {} },
    { AppSettingKeys::actionSoundsEnabled, true, {} },
    { AppSettingKeys::liveTimeTrackerEnabled, false, {} },
    { AppSettingKeys::appIconBadgeEnabled, false, {} },
    { AppSettingKeys::needsSyncAppLangCode, true, {} },
    { AppSettingKeys::priorityHintHidden, true, true },
    { AppSettingKeys::needsShowOnboarding, true, false },
    { AppSettingKeys::needsShowDoubleClickHint, true, false },
    { AppSettingKeys::needsShowTelegramBot, true, false },
    { AppSettingKeys::needsShowTeamWorkBanner, true, false },
};

// GoogleTest makes a new fixture object for each test, so tests do not see each other's folder or
// files.
class AppSettingsTest : public ::testing::Test
{
protected:
    // Runs even after a failed ASSERT, so a clock fixed by one test cannot reach the next.
    void TearDown() override { Clock::reset(); }

    // Every call makes a new object and initialises it, so a second call shows what the file alone
    // preserves.
    std::unique_ptr<SpAppSettings> started()
    {
        auto settings = std::make_unique<SpAppSettings>(folder.path());
        await(settings->init());
        return settings;
    }

    // The name is written out instead of asked from SpAppSettings, so a change of the file name
    // makes these tests fail.
    QString preferencesPath() const { return folder.filePath(QStringLiteral("preferences.json")); }

    // Uses EXPECT because ASSERT works only in functions that return void. A file that is missing
    // or holds no object gives an empty object.
    QJsonObject storedFile() const
    {
        QFile file(preferencesPath());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QJsonDocument::fromJson(file.readAll()).object();
    }

    // Replaces the whole file. The tests call it before they start the settings that are to read
    // it. A failed ASSERT leaves only this helper, not the test that called it.
    void writeFile(const QByteArray &json) const
    {
        QFile file(preferencesPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(json);
    }

    testing_support::TempFolder folder;
};

TEST_F(AppSettingsTest, FreshInstallationAnswersTheDefaults)
{
    auto settings = started();
    for (const BoolSetting &setting : boolSettings)
        EXPECT_EQ(await(settings->value(setting.key)), setting.fallback) << setting.key.name;
    // The default is the same as its fixed answer; the test with a stored true tells the two
    // apart.
    EXPECT_FALSE(await(settings->value(AppSettingKeys::needsShowFastActions)));
    EXPECT_EQ(await(settings->value(AppSettingKeys::firstDayOfWeek)), QStringLiteral("mon"));
    EXPECT_EQ(await(settings->value(AppSettingKeys::aiPersonalityIndex)), 0);
    EXPECT_EQ(await(settings->value(AppSettingKeys::lastTelegramBotTime)), std::nullopt);
    EXPECT_EQ(await(settings->value(AppSettingKeys::lastTeamWorkBannerTime)), std::nullopt);
    EXPECT_EQ(await(settings->value(AppSettingKeys::ignoredUpdateVersion)), std::nullopt);
    EXPECT_EQ(await(settings->value(AppSettingKeys::installationId)), std::nullopt);
    EXPECT_EQ(await(settings->value(AppSettingKeys::locale)), std::nullopt);
    EXPECT_FALSE(QFile::exists(preferencesPath())); // reading writes nothing
}

TEST_F(AppSettingsTest, EveryKeyRoundTripsWithItsKindAndASecondInstanceReadsIt)
{
    const QDateTime start(QDate(2024, 3, 9), QTime(7, 15, 30, 250));
    const QDateTime end(QDate(2023, 12, 31), QTime(22, 45));
    const QDateTime botShown(QDate(2025, 1, 2), QTime(10, 0, 1, 999));
    const QDateTime bannerShown(QDate(1969, 12, 31), QTime(23, 59, 59)); // before the epoch
    {
        auto settings = started();
        for (const BoolSetting &setting : boolSettings) {
            // The opposite of the default, so a read that ignored the stored value and fell back
            // would be noticed. For priorityHintHidden the fallback is true, false is given, and
            // the forced true is what must be read.
            const bool given = !setting.fallback;
            EXPECT_TRUE(await(settings->setValue(setting.key, given))) << setting.key.name;
            EXPECT_EQ(await(settings->value(setting.key)), setting.forced.value_or(given))
                << setting.key.name;
        }
        // The write succeeds although true is not what gets stored: the file is checked for false
        // further down.
        EXPECT_TRUE(await(settings->setValue(AppSettingKeys::needsShowFastActions, true)));
        EXPECT_TRUE(await(settings->setValue(AppSettingKeys::defaultStartTime, start)));
        EXPECT_TRUE(await(settings->setValue(AppSettingKeys::defaultEndTime, end)));
        EXPECT_TRUE(await(settings->setValue(AppSettingKeys::lastTelegramBotTime, botShown)));
        EXPECT_TRUE(await(settings->setValue(AppSettingKeys::lastTeamWorkBannerTime, bannerShown)));
        EXPECT_TRUE(await(settings->setValue(AppSettingKeys::aiPersonalityIndex, 2)));
        EXPECT_TRUE(await(settings->setValue(AppSettingKeys::firstDayOfWeek, QStringLiteral("sun"))));
        EXPECT_TRUE(await(settings->setValue(AppSettingKeys::ignoredUpdateVersion, QStringLiteral("2.4.1"))));
        EXPECT_TRUE(await(settings->setValue(AppSettingKeys::locale, QStringLiteral("de"))));
    }

    // The first object is gone by now, so these answers come from the file.
    auto second = started();
    for (const BoolSetting &setting : boolSettings)
        EXPECT_EQ(await(second->value(setting.key)), setting.forced.value_or(!setting.fallback))
            << setting.key.name;
    EXPECT_EQ(await(second->value(AppSettingKeys::defaultStartTime)), start);
    EXPECT_EQ(await(second->value(AppSettingKeys::defaultEndTime)), end);
    EXPECT_EQ(await(second->value(AppSettingKeys::lastTelegramBotTime)), botShown);
    EXPECT_EQ(await(second->value(AppSettingKeys::lastTeamWorkBannerTime)), bannerShown);
    EXPECT_EQ(await(second->value(AppSettingKeys::aiPersonalityIndex)), 2);
    EXPECT_EQ(await(second->value(AppSettingKeys::firstDayOfWeek)), QStringLiteral("sun"));
    EXPECT_EQ(await(second->value(AppSettingKeys::ignoredUpdateVersion)), QStringLiteral("2.4.1"));
    // The stored locale becomes the language code when the second object is initialised.
    EXPECT_EQ(second->currentAppLanguageCode(), QStringLiteral("de"));

    // Plain key names, each value of its own kind.
    const QJsonObject file = storedFile();
    // A flag has to be a JSON true or false, not 0, 1 or a text.
    for (const BoolSetting &setting : boolSettings)
        EXPECT_TRUE(file.value(QLatin1String(setting.key.name)).isBool()) << setting.key.name;
    EXPECT_EQ(file.value(QStringLiteral("NeedsShowFastActions")), QJsonValue(false));
    // Times are stored as whole milliseconds since the epoch, not as date text.
    EXPECT_EQ(file.value(QStringLiteral("DefaultStartTime")).toVariant(),
              QVariant(start.toMSecsSinceEpoch()));
    EXPECT_EQ(file.value(QStringLiteral("LastTeamWorkBannerTime")).toVariant(), QVariant(qint64(-1000)));
    EXPECT_EQ(file.value(QStringLiteral("AiPersonalityIndex")).toVariant(), QVariant(qint64(2)));
    EXPECT_EQ(file.value(QStringLiteral("FirstDayOfWeek")), QJsonValue(QStringLiteral("sun")));
    EXPECT_EQ(file.value(QStringLiteral("locale")), QJsonValue(QStringLiteral("de")));
}

TEST_F(AppSettingsTest, FixedValuesWinOverWhatIsStored)
{
    // These contents are written by hand because the setters would not produce them: both flags
    // hold the opposite of their fixed value.
    writeFile(R"({"NeedsShowFastActions": true, "PriorityHintHidden": false, "IgnoredUpdateVersion": "",
                  "InstallationId": ""})");
    auto settings = started();
    // This flag is fixed on reading, so the true in the file has no effect. The hint below is
    // fixed only on writing, so its stored false is still returned until the setter is called.
    EXPECT_FALSE(await(settings->value(AppSettingKeys::needsShowFastActions)));
    // A value stored by an earlier version is read as it is; the setter stores its fixed value.
    EXPECT_FALSE(await(settings->value(AppSettingKeys::priorityHintHidden)));
    await(settings->setValue(AppSettingKeys::priorityHintHidden, false));
    EXPECT_TRUE(await(settings->value(AppSettingKeys::priorityHintHidden)));
    // An empty text reads as none.
    EXPECT_EQ(await(settings->value(AppSettingKeys::ignoredUpdateVersion)), std::nullopt);
    EXPECT_EQ(await(settings->value(AppSettingKeys::installationId)), std::nullopt);
}

TEST_F(AppSettingsTest, DefaultTimesFollowTheDayUntilSet)
{
    auto settings = started();
    // The leap day and the day after it, asked of the same object: the default has to be worked
    // out on each read and not kept from the first. At 17:42:05 on 29 February the answers are
    // 08:00 and 23:00 of 29 February, then the same hours of 1 March.
    for (const QDate day : { QDate(2024, 2, 29), QDate(2024, 3, 1) }) {
        Clock::setFixed(QDateTime(day, QTime(17, 42, 5)));
        EXPECT_EQ(await(settings->value(AppSettingKeys::defaultStartTime)), QDateTime(day, QTime(8, 0)));
        EXPECT_EQ(await(settings->value(AppSettingKeys::defaultEndTime)), QDateTime(day, QTime(23, 0)));
    }
    // The clock still stands at 1 March 2024. The answer has to be 5 May 2020 at 09:30, not
    // today's date with the stored time.
    const QDateTime chosen(QDate(2020, 5, 5), QTime(9, 30));
    await(settings->setValue(AppSettingKeys::defaultStartTime, chosen));
    EXPECT_EQ(await(settings->value(AppSettingKeys::defaultStartTime)),
              chosen); // the stored instant, its date included
}

TEST_F(AppSettingsTest, AValueOfAnotherKindFailsTheReadInsteadOfTheDefault)
{
    // Each value is close to something usable: 1 for a flag, 1.5 for an index, a date as text.
    // None may be converted or replaced by the default, as that would hide the damage.
    writeFile(R"({"TaskStartTimes": "yes", "CompletedTasks": 1, "DefaultStartTime": true,
                  "AiPersonalityIndex": 1.5, "FirstDayOfWeek": 0, "LastTelegramBotTime": "2024-01-01",
                  "LastTeamWorkBannerTime": 9000000000000000000})");
    // Starting succeeds, because the kind of these values is checked when they are read.
    auto settings = started();
    EXPECT_THROW(await(settings->value(AppSettingKeys::showTaskStartTimes)), SettingTypeException);
    EXPECT_THROW(await(settings->value(AppSettingKeys::showCompletedTasks)), SettingTypeException);
    EXPECT_THROW(await(settings->value(AppSettingKeys::defaultStartTime)), SettingTypeException);
    EXPECT_THROW(await(settings->value(AppSettingKeys::aiPersonalityIndex)), SettingTypeException);
    EXPECT_THROW(await(settings->value(AppSettingKeys::firstDayOfWeek)), SettingTypeException);
    EXPECT_THROW(await(settings->value(AppSettingKeys::lastTelegramBotTime)), SettingTypeException);
    // The number is an integer that still fits into 64 bits, so its kind is right; it is too large
    // for a date, hence the other exception.
    EXPECT_THROW(await(settings->value(AppSettingKeys::lastTeamWorkBannerTime)), SettingRangeException);
    // Keys of other kinds are left alone: a write keeps them in the file.
    await(settings->setValue(AppSettingKeys::showTaskEndTimes, false));
    // Writing one setting must not drop or repair the others, not even one that cannot be read.
    EXPECT_EQ(storedFile().value(QStringLiteral("TaskStartTimes")), QJsonValue(QStringLiteral("yes")));
}

TEST_F(AppSettingsTest, ChangesReachTheFileInTheOrderTheyWereMade)
{
    {
        auto settings = started();
        // The tasks are collected and not awaited one by one, so up to 30 writes may be pending
        // together. Only then is their order put to the test.
        std::vector<QCoro::Task<bool>> writes;
        for (int index = 1; index <= 30; ++index)
            writes.push_back(settings->setValue(AppSettingKeys::aiPersonalityIndex, index));
        // A task can be moved but not copied, so it is handed over to await.
        for (auto &write : writes)
            EXPECT_TRUE(await(std::move(write)));
        EXPECT_EQ(await(settings->value(AppSettingKeys::aiPersonalityIndex)), 30);
    }
    // A new object reads the file, so 30 here means the last change was also the last to reach the
    // disk.
    EXPECT_EQ(await(started()->value(AppSettingKeys::aiPersonalityIndex)), 30);
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files) ==
                QStringList { QStringLiteral("preferences.json") })
        << "no temporary file is left beside the preferences";
}

TEST_F(AppSettingsTest, StoreFailuresAreReportedNotHidden)
{
    // A malformed file (broken text, or valid JSON that is no object) does not stop the start: the
    // defaults are used, the file is kept beside the store as ".bad", and it is reported once.
    for (const QByteArray &contents : { QByteArray("{\"TaskStartTimes\": tru"), QByteArray("[1, 2]") }) {
        // Names the contents of the current round in each failure message.
        SCOPED_TRACE(contents.toStdString());
        // Also replaces the good file that the previous round left behind.
        writeFile(contents);
        {
            SpAppSettings broken(folder.path());
            await(broken.init());
            EXPECT_TRUE(await(broken.value(AppSettingKeys::showProjectNames)));
            // The list names the original path, not the ".bad" copy. Taking it empties it, as the
            // next check shows. It is shared by all stores, so a round that did not take its entry
            // would pass it on to the next.
            EXPECT_EQ(PreferencesStore::takeSetAsideFiles(),
                      QStringList { QFileInfo(preferencesPath()).absoluteFilePath() });
            EXPECT_TRUE(PreferencesStore::takeSetAsideFiles().isEmpty());
            // After the bad file was set aside the store has to accept writes again; the new
            // object at the end of the round reads this false.
            EXPECT_TRUE(await(broken.setValue(AppSettingKeys::showProjectNames, false)));
        }
        QFile bad(preferencesPath() + QStringLiteral(".bad"));
        ASSERT_TRUE(bad.open(QIODevice::ReadOnly));
        // The copy keeps the exact bytes. In the second round it has to hold the newer contents,
        // so an older ".bad" gets replaced.
        EXPECT_EQ(bad.readAll(), contents);
        EXPECT_FALSE(await(started()->value(AppSettingKeys::showProjectNames)));
    }

    // A folder that cannot hold the file fails the write.
    const QString blocker = folder.filePath(QStringLiteral("not-a-folder"));
    // An ordinary file now stands where the settings expect a folder, so nothing can be created
    // beneath it. The temporary QFile closes at the end of the statement.
    QFile(blocker).open(QIODevice::WriteOnly);
    SpAppSettings unwritable(blocker);
    // Starting still works without a usable folder; the error comes with the write.
    await(unwritable.init());
    EXPECT_THROW(await(unwritable.setValue(AppSettingKeys::showProjectNames, false)),
                 PreferencesStoreException);
}

TEST_F(AppSettingsTest, LanguageCodeAndLifecycle)
{
    // Built directly and not through started(), because the calls before init are what is tested
    // first.
    SpAppSettings settings(folder.path());
    EXPECT_THROW(settings.currentAppLanguageCode(), SettingsStateException);
    EXPECT_THROW(await(settings.value(AppSettingKeys::showProjectNames)), SettingsStateException);
    EXPECT_THROW(await(settings.setValue(AppSettingKeys::showProjectNames, true)), SettingsStateException);
    // Even the flag with a fixed answer needs init first.
    EXPECT_THROW(await(settings.value(AppSettingKeys::needsShowFastActions)), SettingsStateException);
    await(settings.setCurrentAppLanguageCode(QStringLiteral("ja"))); // allowed before init

    await(settings.init());
    // No locale is stored yet, so the code comes from the system: "de_DE" gives "de", while a name
    // as short as "C" gives "en". The "ja" set before init does not survive it.
    const QString platform = QLocale::system().name();
    EXPECT_EQ(settings.currentAppLanguageCode(),
              platform.size() >= 2 ? platform.left(2) : QStringLiteral("en"));
    // A second init is refused; a restart needs a new object.
    EXPECT_THROW(await(settings.init()), SettingsStateException);

    await(settings.setValue(AppSettingKeys::locale, QStringLiteral("uk")));
    EXPECT_NE(settings.currentAppLanguageCode(), QStringLiteral("uk")); // storing changes nothing in memory
    await(settings.setCurrentAppLanguageCode(QStringLiteral("fr")));
    EXPECT_EQ(settings.currentAppLanguageCode(), QStringLiteral("fr"));
    EXPECT_EQ(await(settings.value(AppSettingKeys::locale)),
              QStringLiteral("uk")); // and the memory copy is not stored

    // The next start takes the stored "uk", not the "fr" that was only in memory.
    EXPECT_EQ(started()->currentAppLanguageCode(), QStringLiteral("uk"));
}

TEST(FirstDayOfWeekTest, OnlyTheExactStoredTextOfSundayGivesSunday)
{
    EXPECT_EQ(FirstDayOfWeek::fromString(QStringLiteral("sun")), FirstDayOfWeek::sunday);
    // Case, spaces and longer spellings all count as different text. Whatever is not exactly "sun"
    // falls back to Monday without an error.
    for (const QString text : { "mon", "Sun", "SUN", "", "sunday", " sun" })
        EXPECT_EQ(FirstDayOfWeek::fromString(text), FirstDayOfWeek::monday) << text.toStdString();
    // The way back has to give the same text that fromString recognises, or a saved Sunday would
    // be read as Monday.
    EXPECT_EQ(FirstDayOfWeek(FirstDayOfWeek::sunday).storedText(), QStringLiteral("sun"));
    EXPECT_EQ(FirstDayOfWeek(FirstDayOfWeek::monday).storedText(), QStringLiteral("mon"));
}

TEST(TestAppSettingsTest, KeepsTheLanguageCodeAndOnlyTheKeysATestProvides)
{
    TestAppSettings settings;
    await(settings.init());
    EXPECT_EQ(settings.currentAppLanguageCode(), QStringLiteral("en"));
    await(settings.setCurrentAppLanguageCode(QStringLiteral("ru")));
    EXPECT_EQ(settings.currentAppLanguageCode(), QStringLiteral("ru"));
    // A key the test did not provide throws instead of answering its default, so code that touches
    // an unexpected setting is noticed.
    EXPECT_THROW(await(settings.value(AppSettingKeys::showCompletedTasks)), SettingNotImplementedException);
    EXPECT_THROW(await(settings.setValue(AppSettingKeys::defaultEndTime, QDateTime::currentDateTime())),
                 SettingNotImplementedException);

    // A provided key reads and writes like a stored one; provided as absent, it reads its default.
    settings.provide(AppSettingKeys::showCompletedTasks, false);
    // std::nullopt makes the key known but leaves it without a value, so the first read below
    // gives its default, true.
    settings.provide(AppSettingKeys::needsShowOnboarding, std::nullopt);
    EXPECT_FALSE(await(settings.value(AppSettingKeys::showCompletedTasks)));
    EXPECT_TRUE(await(settings.setValue(AppSettingKeys::showCompletedTasks, true)));
    EXPECT_TRUE(await(settings.value(AppSettingKeys::showCompletedTasks)));
    EXPECT_TRUE(await(settings.value(AppSettingKeys::needsShowOnboarding)));
    await(settings.setValue(AppSettingKeys::needsShowOnboarding, true));
    EXPECT_FALSE(await(settings.value(AppSettingKeys::needsShowOnboarding)));
}

} // namespace

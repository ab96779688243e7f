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

using BoolGetter = QCoro::Task<bool> (AppSettings::*)();
using BoolSetter = QCoro::Task<bool> (AppSettings::*)(bool);

struct BoolSetting
{
    const char *key;
    BoolGetter getter;
    BoolSetter setter;
    bool fallback;
    // The value every call of the setter stores, for the hints that stay dismissed.
    std::optional<bool> forced;
};

const std::vector<BoolSetting> boolSettings = {
    { "TaskStartTimes", &AppSettings::showTaskStartTimes, &AppSettings::setShowTaskStartTimes, true, {} },
    { "TaskEndTimes", &AppSettings::showTaskEndTimes, &AppSettings::setShowTaskEndTimes, true, {} },
    { "ProjectInDailyPlan",
      &AppSettings::showProjectInDailyPlan,
      &AppSettings::setShowProjectInDailyPlan,
      true,
      {} },
    { "CompletedTasks", &AppSettings::showCompletedTasks, &AppSettings::setShowCompletedTasks, true, {} },
    { "CompletedProjects",
      &AppSettings::showCompletedProjects,
      &AppSettings::setShowCompletedProjects,
      true,
      {} },
    { "ProjectNames", &AppSettings::showProjectNames, &AppSettings::setShowProjectNames, true, {} },
    { "AlsoAvailableInDailyPlan",
      &AppSettings::showAlsoAvailableInDailyPlan,
      &AppSettings::setShowAlsoAvailableInDailyPlan,
      true,
      {} },
    { "ActionSoundsEnabled",
      &AppSettings::isActionSoundsEnabled,
      &AppSettings::setActionSoundsEnabled,
      true,
      {} },
    { "LiveTimeTrackerEnabled",
      &AppSettings::isLiveTimeTrackerEnabled,
      &AppSettings::setLiveTimeTrackerEnabled,
      false,
      {} },
    { "AppIconBadgeEnabled",
      &AppSettings::isAppIconBadgeEnabled,
      &AppSettings::setAppIconBadgeEnabled,
      false,
      {} },
    { "NeedsSyncAppLangCode",
      &AppSettings::needsSyncAppLangCode,
      &AppSettings::setNeedsSyncAppLangCode,
      true,
      {} },
    { "PriorityHintHidden", &AppSettings::isHiddenPriorityHint, &AppSettings::setPriorityHintHidden, true,
      true },
    { "NeedsShowOnboarding", &AppSettings::needsShowOnboarding, &AppSettings::setNeedsShowOnboarding, true,
      false },
    { "NeedsShowDoubleClickHint", &AppSettings::needsShowDoubleClickHint,
      &AppSettings::setNeedsShowDoubleClickHint, true, false },
    { "NeedsShowTelegramBot", &AppSettings::needsShowTelegramBot, &AppSettings::setNeedsShowTelegramBot, true,
      false },
    { "NeedsShowTeamWorkBanner", &AppSettings::needsShowTeamWorkBanner,
      &AppSettings::setNeedsShowTeamWorkBanner, true, false },
};

class AppSettingsTest : public ::testing::Test
{
protected:
    void TearDown() override { Clock::reset(); }

    std::unique_ptr<SpAppSettings> started()
    {
        auto settings = std::make_unique<SpAppSettings>(folder.path());
        await(settings->init());
        return settings;
    }

    QString preferencesPath() const { return folder.filePath(QStringLiteral("preferences.json")); }

    QJsonObject storedFile() const
    {
        QFile file(preferencesPath());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QJsonDocument::fromJson(file.readAll()).object();
    }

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
        EXPECT_EQ(await((settings.get()->*setting.getter)()), setting.fallback) << setting.key;
    EXPECT_FALSE(await(settings->needsShowFastActions()));
    EXPECT_EQ(await(settings->firstDayOfWeek()), QStringLiteral("mon"));
    EXPECT_EQ(await(settings->aiPersonalityIndex()), 0);
    EXPECT_EQ(await(settings->lastTelegramBotTime()), std::nullopt);
    EXPECT_EQ(await(settings->lastTeamWorkBannerTime()), std::nullopt);
    EXPECT_EQ(await(settings->ignoredUpdateVersion()), std::nullopt);
    EXPECT_EQ(await(settings->installationId()), std::nullopt);
    EXPECT_EQ(await(settings->storedLocale()), std::nullopt);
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
            const bool given = !setting.fallback;
            EXPECT_TRUE(await((settings.get()->*setting.setter)(given))) << setting.key;
            EXPECT_EQ(await((settings.get()->*setting.getter)()), setting.forced.value_or(given))
                << setting.key;
        }
        EXPECT_TRUE(await(settings->setNeedsShowFastActions(true)));
        EXPECT_TRUE(await(settings->setDefaultStartTime(start)));
        EXPECT_TRUE(await(settings->setDefaultEndTime(end)));
        EXPECT_TRUE(await(settings->setLastTelegramBotTime(botShown)));
        EXPECT_TRUE(await(settings->setLastTeamWorkBannerTime(bannerShown)));
        EXPECT_TRUE(await(settings->setAiPersonalityIndex(2)));
        EXPECT_TRUE(await(settings->setFirstDayOfWeek(QStringLiteral("sun"))));
        EXPECT_TRUE(await(settings->setIgnoredUpdateVersion(QStringLiteral("2.4.1"))));
        EXPECT_TRUE(await(settings->setStoredLocale(QStringLiteral("de"))));
    }

    auto second = started();
    for (const BoolSetting &setting : boolSettings)
        EXPECT_EQ(await((second.get()->*setting.getter)()), setting.forced.value_or(!setting.fallback))
            << setting.key;
    EXPECT_EQ(await(second->defaultStartTime()), start);
    EXPECT_EQ(await(second->defaultEndTime()), end);
    EXPECT_EQ(await(second->lastTelegramBotTime()), botShown);
    EXPECT_EQ(await(second->lastTeamWorkBannerTime()), bannerShown);
    EXPECT_EQ(await(second->aiPersonalityIndex()), 2);
    EXPECT_EQ(await(second->firstDayOfWeek()), QStringLiteral("sun"));
    EXPECT_EQ(await(second->ignoredUpdateVersion()), QStringLiteral("2.4.1"));
    EXPECT_EQ(second->currentAppLanguageCode(), QStringLiteral("de"));

    // Plain key names, each value of its own kind.
    const QJsonObject file = storedFile();
    for (const BoolSetting &setting : boolSettings)
        EXPECT_TRUE(file.value(QLatin1String(setting.key)).isBool()) << setting.key;
    EXPECT_EQ(file.value(QStringLiteral("NeedsShowFastActions")), QJsonValue(false));
    EXPECT_EQ(file.value(QStringLiteral("DefaultStartTime")).toVariant(),
              QVariant(start.toMSecsSinceEpoch()));
    EXPECT_EQ(file.value(QStringLiteral("LastTeamWorkBannerTime")).toVariant(), QVariant(qint64(-1000)));
    EXPECT_EQ(file.value(QStringLiteral("AiPersonalityIndex")).toVariant(), QVariant(qint64(2)));
    EXPECT_EQ(file.value(QStringLiteral("FirstDayOfWeek")), QJsonValue(QStringLiteral("sun")));
    EXPECT_EQ(file.value(QStringLiteral("locale")), QJsonValue(QStringLiteral("de")));
}

TEST_F(AppSettingsTest, FixedValuesWinOverWhatIsStored)
{
    writeFile(R"({"NeedsShowFastActions": true, "PriorityHintHidden": false, "IgnoredUpdateVersion": "",
                  "InstallationId": ""})");
    auto settings = started();
    EXPECT_FALSE(await(settings->needsShowFastActions()));
    // A value stored by an earlier version is read as it is; the setter stores its fixed value.
    EXPECT_FALSE(await(settings->isHiddenPriorityHint()));
    await(settings->setPriorityHintHidden(false));
    EXPECT_TRUE(await(settings->isHiddenPriorityHint()));
    // An empty text reads as none.
    EXPECT_EQ(await(settings->ignoredUpdateVersion()), std::nullopt);
    EXPECT_EQ(await(settings->installationId()), std::nullopt);
}

TEST_F(AppSettingsTest, DefaultTimesFollowTheDayUntilSet)
{
    auto settings = started();
    for (const QDate day : { QDate(2024, 2, 29), QDate(2024, 3, 1) }) {
        Clock::setFixed(QDateTime(day, QTime(17, 42, 5)));
        EXPECT_EQ(await(settings->defaultStartTime()), QDateTime(day, QTime(8, 0)));
        EXPECT_EQ(await(settings->defaultEndTime()), QDateTime(day, QTime(23, 0)));
    }
    const QDateTime chosen(QDate(2020, 5, 5), QTime(9, 30));
    await(settings->setDefaultStartTime(chosen));
    EXPECT_EQ(await(settings->defaultStartTime()), chosen); // the stored instant, its date included
}

TEST_F(AppSettingsTest, AValueOfAnotherKindFailsTheReadInsteadOfTheDefault)
{
    writeFile(R"({"TaskStartTimes": "yes", "CompletedTasks": 1, "DefaultStartTime": true,
                  "AiPersonalityIndex": 1.5, "FirstDayOfWeek": 0, "LastTelegramBotTime": "2024-01-01",
                  "LastTeamWorkBannerTime": 9000000000000000000})");
    auto settings = started();
    EXPECT_THROW(await(settings->showTaskStartTimes()), SettingTypeException);
    EXPECT_THROW(await(settings->showCompletedTasks()), SettingTypeException);
    EXPECT_THROW(await(settings->defaultStartTime()), SettingTypeException);
    EXPECT_THROW(await(settings->aiPersonalityIndex()), SettingTypeException);
    EXPECT_THROW(await(settings->firstDayOfWeek()), SettingTypeException);
    EXPECT_THROW(await(settings->lastTelegramBotTime()), SettingTypeException);
    EXPECT_THROW(await(settings->lastTeamWorkBannerTime()), SettingRangeException);
    // Keys of other kinds are left alone: a write keeps them in the file.
    await(settings->setShowTaskEndTimes(false));
    EXPECT_EQ(storedFile().value(QStringLiteral("TaskStartTimes")), QJsonValue(QStringLiteral("yes")));
}

TEST_F(AppSettingsTest, ChangesReachTheFileInTheOrderTheyWereMade)
{
    {
        auto settings = started();
        std::vector<QCoro::Task<bool>> writes;
        for (int index = 1; index <= 30; ++index)
            writes.push_back(settings->setAiPersonalityIndex(index));
        for (auto &write : writes)
            EXPECT_TRUE(await(std::move(write)));
        EXPECT_EQ(await(settings->aiPersonalityIndex()), 30);
    }
    EXPECT_EQ(await(started()->aiPersonalityIndex()), 30);
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files) ==
                QStringList { QStringLiteral("preferences.json") })
        << "no temporary file is left beside the preferences";
}

TEST_F(AppSettingsTest, StoreFailuresAreReportedNotHidden)
{
    // A malformed file (broken text, or valid JSON that is no object) does not stop the start: the
    // defaults are used, the file is kept beside the store as ".bad", and it is reported once.
    for (const QByteArray &contents : { QByteArray("{\"TaskStartTimes\": tru"), QByteArray("[1, 2]") }) {
        SCOPED_TRACE(contents.toStdString());
        writeFile(contents);
        {
            SpAppSettings broken(folder.path());
            await(broken.init());
            EXPECT_TRUE(await(broken.showProjectNames()));
            EXPECT_EQ(PreferencesStore::takeSetAsideFiles(),
                      QStringList { QFileInfo(preferencesPath()).absoluteFilePath() });
            EXPECT_TRUE(PreferencesStore::takeSetAsideFiles().isEmpty());
            EXPECT_TRUE(await(broken.setShowProjectNames(false)));
        }
        QFile bad(preferencesPath() + QStringLiteral(".bad"));
        ASSERT_TRUE(bad.open(QIODevice::ReadOnly));
        EXPECT_EQ(bad.readAll(), contents);
        EXPECT_FALSE(await(started()->showProjectNames()));
    }

    // A folder that cannot hold the file fails the write.
    const QString blocker = folder.filePath(QStringLiteral("not-a-folder"));
    QFile(blocker).open(QIODevice::WriteOnly);
    SpAppSettings unwritable(blocker);
    await(unwritable.init());
    EXPECT_THROW(await(unwritable.setShowProjectNames(false)), PreferencesStoreException);
}

TEST_F(AppSettingsTest, LanguageCodeAndLifecycle)
{
    SpAppSettings settings(folder.path());
    EXPECT_THROW(settings.currentAppLanguageCode(), SettingsStateException);
    EXPECT_THROW(await(settings.showProjectNames()), SettingsStateException);
    EXPECT_THROW(await(settings.setShowProjectNames(true)), SettingsStateException);
    EXPECT_THROW(await(settings.needsShowFastActions()), SettingsStateException);
    await(settings.setCurrentAppLanguageCode(QStringLiteral("ja"))); // allowed before init

    await(settings.init());
    const QString platform = QLocale::system().name();
    EXPECT_EQ(settings.currentAppLanguageCode(),
              platform.size() >= 2 ? platform.left(2) : QStringLiteral("en"));
    EXPECT_THROW(await(settings.init()), SettingsStateException);

    await(settings.setStoredLocale(QStringLiteral("uk")));
    EXPECT_NE(settings.currentAppLanguageCode(), QStringLiteral("uk")); // storing changes nothing in memory
    await(settings.setCurrentAppLanguageCode(QStringLiteral("fr")));
    EXPECT_EQ(settings.currentAppLanguageCode(), QStringLiteral("fr"));
    EXPECT_EQ(await(settings.storedLocale()), QStringLiteral("uk")); // and the memory copy is not stored

    EXPECT_EQ(started()->currentAppLanguageCode(), QStringLiteral("uk"));
}

TEST(FirstDayOfWeekTest, OnlyTheExactStoredTextOfSundayGivesSunday)
{
    EXPECT_EQ(FirstDayOfWeek::fromString(QStringLiteral("sun")), FirstDayOfWeek::sunday);
    for (const QString text : { "mon", "Sun", "SUN", "", "sunday", " sun" })
        EXPECT_EQ(FirstDayOfWeek::fromString(text), FirstDayOfWeek::monday) << text.toStdString();
    EXPECT_EQ(FirstDayOfWeek(FirstDayOfWeek::sunday).storedText(), QStringLiteral("sun"));
    EXPECT_EQ(FirstDayOfWeek(FirstDayOfWeek::monday).storedText(), QStringLiteral("mon"));
}

TEST(TestAppSettingsTest, KeepsOnlyTheLanguageCode)
{
    TestAppSettings settings;
    await(settings.init());
    EXPECT_EQ(settings.currentAppLanguageCode(), QStringLiteral("en"));
    await(settings.setCurrentAppLanguageCode(QStringLiteral("ru")));
    EXPECT_EQ(settings.currentAppLanguageCode(), QStringLiteral("ru"));
    EXPECT_THROW(await(settings.showCompletedTasks()), SettingNotImplementedException);
    EXPECT_THROW(await(settings.setDefaultEndTime(QDateTime::currentDateTime())),
                 SettingNotImplementedException);
}

} // namespace

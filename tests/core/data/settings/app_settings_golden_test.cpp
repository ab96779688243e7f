/*
 * Compares everything the settings answer and store with a recorded JSON file. One run collects
 * three sections: "defaults" from an empty store, "stored" from the raw preferences file after
 * each setting was written, and "readBack" from a second settings object opened on that file.
 * SpAppSettings and the theme store work on the same path, so the raw file shows what both have
 * written. The order matters: defaults are read before the first write, and the clock is fixed
 * before either. With QV_GOLDEN_RECORD=1 the collected sections replace the recording and the test
 * is skipped.
 */
#include "core/common/clock.h"
#include "core/data/settings/preferences_store.h"
#include "core/data/settings/preferences_theme_mode_store.h"
#include "core/data/settings/sp_app_settings.h"
#include "support/test_support.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <gtest/gtest.h>

using testing_support::await;

namespace {

// Instants given as milliseconds, so that what is stored does not depend on the time zone.
const QDateTime startInstant = QDateTime::fromMSecsSinceEpoch(1'709'968'530'250);
const QDateTime endInstant = QDateTime::fromMSecsSinceEpoch(1'704'059'100'000);
// Ends in 999 ms, so a store that dropped or rounded the milliseconds would change the number.
const QDateTime botInstant = QDateTime::fromMSecsSinceEpoch(1'735'812'001'999);
// One second before the epoch: a negative count has to survive storing and reading.
const QDateTime bannerInstant = QDateTime::fromMSecsSinceEpoch(-1000);

// A read date-time: defaults are built from local fields, stored values are instants.
QJsonValue localText(const QDateTime &value)
{
    // The text has no zone or offset. A default built from the local fields 08:00 gives the same
    // text on every machine, while its milliseconds since the epoch would differ from zone to
    // zone.
    return value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}
// An absent value becomes a JSON null, so its key still appears in the recording. A plain
// QDateTime can be passed too, since it converts to the optional.
QJsonValue instant(const std::optional<QDateTime> &value)
{
    return value ? QJsonValue(value->toMSecsSinceEpoch()) : QJsonValue(QJsonValue::Null);
}
QJsonValue text(const std::optional<QString> &value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}
// The enum's number is the index into the names, so their order has to follow ThemeMode, and a
// mode added there needs a name here or the index runs past the end.
QJsonValue themeText(std::optional<ThemeMode> mode)
{
    static const char *const names[] = { "light", "dark", "system" };
    return mode ? QJsonValue(QLatin1String(names[int(*mode)])) : QJsonValue(QJsonValue::Null);
}

// What the settings answer for every key, by stored key name. `fresh` tells whether the answers
// are the defaults (date-times as local fields) or stored instants.
QJsonObject answers(AppSettings &s, PreferencesThemeModeStore &theme, bool fresh)
{
    // Each answer is entered by hand under its stored name. A new setting has to be added here and
    // in writeEverySetting, and the file recorded anew, before this test covers it.
    QJsonObject out;
    out[QStringLiteral("TaskStartTimes")] = await(s.value(AppSettingKeys::showTaskStartTimes));
    out[QStringLiteral("TaskEndTimes")] = await(s.value(AppSettingKeys::showTaskEndTimes));
    out[QStringLiteral("ProjectInDailyPlan")] = await(s.value(AppSettingKeys::showProjectInDailyPlan));
    out[QStringLiteral("CompletedTasks")] = await(s.value(AppSettingKeys::showCompletedTasks));
    out[QStringLiteral("CompletedProjects")] = await(s.value(AppSettingKeys::showCompletedProjects));
    out[QStringLiteral("ProjectNames")] = await(s.value(AppSettingKeys::showProjectNames));
    out[QStringLiteral("AlsoAvailableInDailyPlan")] =
        await(s.value(AppSettingKeys::showAlsoAvailableInDailyPlan));
    out[QStringLiteral("ActionSoundsEnabled")] = await(s.value(AppSettingKeys::actionSoundsEnabled));
    out[QStringLiteral("LiveTimeTrackerEnabled")] = await(s.value(AppSettingKeys::liveTimeTrackerEnabled));
    out[QStringLiteral("AppIconBadgeEnabled")] = await(s.value(AppSettingKeys::appIconBadgeEnabled));
    out[QStringLiteral("NeedsSyncAppLangCode")] = await(s.value(AppSettingKeys::needsSyncAppLangCode));
    out[QStringLiteral("PriorityHintHidden")] = await(s.value(AppSettingKeys::priorityHintHidden));
    out[QStringLiteral("NeedsShowOnboarding")] = await(s.value(AppSettingKeys::needsShowOnboarding));
    out[QStringLiteral("NeedsShowDoubleClickHint")] =
        await(s.value(AppSettingKeys::needsShowDoubleClickHint));
    out[QStringLiteral("NeedsShowFastActions")] = await(s.value(AppSettingKeys::needsShowFastActions));
    out[QStringLiteral("NeedsShowTelegramBot")] = await(s.value(AppSettingKeys::needsShowTelegramBot));
    out[QStringLiteral("NeedsShowTeamWorkBanner")] = await(s.value(AppSettingKeys::needsShowTeamWorkBanner));
    const QDateTime start = await(s.value(AppSettingKeys::defaultStartTime));
    const QDateTime end = await(s.value(AppSettingKeys::defaultEndTime));
    // Only these two times have a computed default, so only they need the switch. The two "last
    // shown" times below are absent in a fresh store and come out as null.
    out[QStringLiteral("DefaultStartTime")] = fresh ? localText(start) : instant(start);
    out[QStringLiteral("DefaultEndTime")] = fresh ? localText(end) : instant(end);
    out[QStringLiteral("LastTelegramBotTime")] = instant(await(s.value(AppSettingKeys::lastTelegramBotTime)));
    out[QStringLiteral("LastTeamWorkBannerTime")] =
        instant(await(s.value(AppSettingKeys::lastTeamWorkBannerTime)));
    out[QStringLiteral("AiPersonalityIndex")] = await(s.value(AppSettingKeys::aiPersonalityIndex));
    out[QStringLiteral("FirstDayOfWeek")] = await(s.value(AppSettingKeys::firstDayOfWeek));
    out[QStringLiteral("IgnoredUpdateVersion")] = text(await(s.value(AppSettingKeys::ignoredUpdateVersion)));
    out[QStringLiteral("InstallationId")] = text(await(s.value(AppSettingKeys::installationId)));
    out[QStringLiteral("locale")] = text(await(s.value(AppSettingKeys::locale)));
    // The theme is read through its own store, not through AppSettings.
    out[QStringLiteral("ThemeMode")] = themeText(await(theme.savedThemeMode()));
    // Read without await, as this is the code held in memory and not the stored "locale" above it.
    // In the second settings object it comes from the "de" stored by the first.
    out[QStringLiteral("currentAppLanguageCode")] = s.currentAppLanguageCode();
    return out;
}

// Gives every key a value other than its default; the one-off hints are given the value their
// setters do not store.
void writeEverySetting(AppSettings &s, PreferencesThemeModeStore &theme)
{
    // setValue answers true when the write succeeded. That holds for the hints below as well,
    // although what they store differs from what they are given.
    EXPECT_TRUE(await(s.setValue(AppSettingKeys::showTaskStartTimes, false)));
    EXPECT_TRUE(await(s.setValue(AppSettingKeys::showTaskEndTimes, false)));
    EXPECT_TRUE(await(s.setValue(AppSettingKeys::showProjectInDailyPlan, false)));
    EXPECT_TRUE(await(s.setValue(AppSettingKeys::showCompletedTasks, false)));
    EXPECT_TRUE(await(s.setValue(AppSettingKeys::showCompletedProjects, false)));
    EXPECT_TRUE(await(s.setValue(AppSettingKeys::showProjectNames, false)));
    EXPECT_TRUE(await(s.setValue(AppSettingKeys::showAlsoAvailableInDailyPlan, false)));
    EXPECT_TRUE(await(s.setValue(AppSettingKeys::actionSoundsEnabled, false)));
    // These two are off by default, so true is the value that differs.
    EXPECT_TRUE(await(s.setValue(AppSettingKeys::liveTimeTrackerEnabled, true)));
    EXPECT_TRUE(await(s.setValue(AppSettingKeys::appIconBadgeEnabled, true)));
    EXPECT_TRUE(await(s.setValue(AppSettingKeys::needsSyncAppLangCode, false)));
    // Given false, but the setter stores true, so "stored" and "readBack" should both show true.
    EXPECT_TRUE(await(s.setValue(AppSettingKeys::priorityHintHidden, false)));
    // The hints from here on are given true while their setters store false. If a setter began to
    // store its argument, the recording would no longer match.
    EXPECT_TRUE(await(s.setValue(AppSettingKeys::needsShowOnboarding, true)));
    EXPECT_TRUE(await(s.setValue(AppSettingKeys::needsShowDoubleClickHint, true)));
    EXPECT_TRUE(await(s.setValue(AppSettingKeys::needsShowFastActions, true)));
    EXPECT_TRUE(await(s.setValue(AppSettingKeys::needsShowTelegramBot, true)));
    EXPECT_TRUE(await(s.setValue(AppSettingKeys::needsShowTeamWorkBanner, true)));
    EXPECT_TRUE(await(s.setValue(AppSettingKeys::defaultStartTime, startInstant)));
    EXPECT_TRUE(await(s.setValue(AppSettingKeys::defaultEndTime, endInstant)));
    EXPECT_TRUE(await(s.setValue(AppSettingKeys::lastTelegramBotTime, botInstant)));
    EXPECT_TRUE(await(s.setValue(AppSettingKeys::lastTeamWorkBannerTime, bannerInstant)));
    EXPECT_TRUE(await(s.setValue(AppSettingKeys::aiPersonalityIndex, 3)));
    EXPECT_TRUE(await(s.setValue(AppSettingKeys::firstDayOfWeek, QStringLiteral("sun"))));
    EXPECT_TRUE(await(s.setValue(AppSettingKeys::ignoredUpdateVersion, QStringLiteral("2.4.1"))));
    EXPECT_TRUE(await(s.setValue(AppSettingKeys::locale, QStringLiteral("de"))));
    // The theme goes into the same file as the settings written above, so neither store may drop
    // the other's keys.
    await(theme.setThemeMode(ThemeMode::dark));
}

// The settings answer and store exactly what the recorded file says: stored key names, the kind and
// text of each stored value, and the defaults of an empty store. `QV_GOLDEN_RECORD=1` records the
// file anew.
TEST(AppSettingsGoldenTest, KeysValuesAndDefaultsMatchTheRecording)
{
    // The default start and end times take their date from this clock. Without a fixed day the
    // "defaults" section would change daily.
    Clock::setFixed(QDateTime(QDate(2024, 3, 5), QTime(17, 42, 5)));
    testing_support::TempFolder folder;
    const QString path = SpAppSettings::preferencesFilePath(folder.path());
    PreferencesThemeModeStore theme(path);

    QJsonObject actual;
    {
        // The block ends this object's life before the file is read, so the sections after it rest
        // on what reached the disk.
        SpAppSettings fresh(folder.path());
        await(fresh.init());
        // Has to come before the writes, while the store is still empty.
        actual[QStringLiteral("defaults")] = answers(fresh, theme, true);
        writeEverySetting(fresh, theme);
        // The installation id is written by an earlier version only.
        await(await(PreferencesStore::open(path))
                  ->setText(QStringLiteral("InstallationId"), QStringLiteral("i-7")));
    }
    // The raw file is read without the settings classes, so a renamed key or a changed kind shows
    // up even if the settings could still read it back.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    actual[QStringLiteral("stored")] = QJsonDocument::fromJson(file.readAll()).object();
    // A new object holds nothing in memory from the writes and has to take its answers from the
    // file.
    SpAppSettings reopened(folder.path());
    await(reopened.init());
    actual[QStringLiteral("readBack")] = answers(reopened, theme, false);
    // Reset before the comparison, because the skip and the ASSERT below leave the test early. The
    // times in "readBack" were stored, so the fixed day is no longer needed.
    Clock::reset();

    // The path leads into the source tree, so a new recording lands where it can be compared and
    // committed.
    const QString golden = QDir(QStringLiteral(QV_SOURCE_DIR))
                               .filePath(QStringLiteral("tests/core/data/settings/app_settings_golden.json"));
    // An unset variable or one that is not a number reads as 0, so a normal run compares. The skip
    // ends the test here and keeps a recording run from counting as a passed comparison.
    if (qEnvironmentVariableIntValue("QV_GOLDEN_RECORD") == 1) {
        QFile out(golden);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(QJsonDocument(actual).toJson(QJsonDocument::Indented));
        GTEST_SKIP() << "recorded " << golden.toStdString();
    }
    QFile recorded(golden);
    ASSERT_TRUE(recorded.open(QIODevice::ReadOnly)) << golden.toStdString();
    const QJsonObject expected = QJsonDocument::fromJson(recorded.readAll()).object();
    for (const QString &section : expected.keys()) {
        // A section missing from the actual answers turns into an empty object, and the comparison
        // of the keys below reports it.
        const QJsonObject want = expected.value(section).toObject();
        const QJsonObject got = actual.value(section).toObject();
        // The loop that follows visits recorded keys only, so a key that was added to the settings
        // is caught here.
        EXPECT_EQ(got.keys(), want.keys()) << section.toStdString();
        for (const QString &key : want.keys()) {
            // The kind too: an integer stays an integer, not a number with a fraction.
            EXPECT_EQ(got.value(key), want.value(key)) << section.toStdString() << " / " << key.toStdString();
            // toVariant() gives a qlonglong for an integer and a double for other numbers, so the
            // type ids differ where the values might still compare equal.
            EXPECT_EQ(got.value(key).toVariant().typeId(), want.value(key).toVariant().typeId())
                << section.toStdString() << " / " << key.toStdString();
        }
    }
    // The outer loop runs over the recorded sections, so an extra one on the actual side is
    // noticed only here.
    EXPECT_EQ(actual.keys(), expected.keys());
}

} // namespace

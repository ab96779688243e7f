/*
 * Checks the plain data behind the editors: the summary of a repetition rule, the text and JSON
 * forms of an audio note, and the default start and end dates. Whatever could vary between
 * machines or days is pinned down first, through a fixed clock, fixed date patterns and a
 * temporary settings folder. The clock is shared by the whole process, so the fixtures that change
 * it reset it after each test.
 */
#include "core/common/clock.h"
#include "core/common/device_settings.h"
#include "core/common/localization/localization.h"
#include "core/data/settings/sp_app_settings.h"
#include "core/domain/util/repetition_helper.h"
#include "features/edit/domain/audio_note_display_data.h"
#include "features/edit/domain/convert_repetition_use_case.h"
#include "features/edit/domain/default_dates.h"
#include "features/lists/common/list_dates_formatter.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace {

using testing_support::await;

QString recordText(const char *key)
{
    return translate(QString::fromLatin1(key));
}

// Dates in a fixed pattern, English texts, the clock on the task's end day.
class ConvertRepetitionUseCaseTest : public ::testing::Test
{
protected:
    // Fixed patterns in place of the settings of the machine, so that the expected date texts are
    // the same everywhere.
    struct Settings : DeviceSettings
    {
        int firstWeekday() const override { return 0; }
        QString shortDateFormat() const override { return QStringLiteral("dd.MM.yyyy"); }
        QString longDateFormat() const override { return QStringLiteral("dd MMMM yyyy"); }
        QString timeFormat() const override { return QStringLiteral("HH:mm"); }
    };

    void SetUp() override
    {
        Clock::setFixed(QDateTime(QDate(2024, 3, 5), QTime(12, 0)));
        Localization::setLocale(QStringLiteral("en"));
    }
    void TearDown() override { Clock::reset(); }

    // Has to be declared before the formatter below, which is built from it; members are
    // initialised in the order of their declaration.
    const Settings device {};
    const ListDatesFormatter dates { device };
};

// Expected values stand in the order type, period text, weekdays, count and deadline. A field
// without a meaning for the rule is empty and does not hold a zero or an empty text.
TEST_F(ConvertRepetitionUseCaseTest, SummarisesTheRule)
{
    const QDateTime start(QDate(2024, 3, 4), QTime(9, 0));
    const QDateTime end(QDate(2024, 3, 5), QTime(18, 0));
    // Dereferences the result without a check, so it is meant for rules with a limited count,
    // which have a deadline.
    const auto deadlineOf = [&](const Repetition &rule) {
        return dates.formatDate(*RepetitionHelper().getRepetitionDeadlineDate(end, rule), false);
    };
    const Repetition weekly(RepetitionType::weekly, 2, 5);
    const Repetition byDays(RepetitionType::byDaysOfWeek, 1, 3, { 1, 3 });
    struct Case
    {
        const char *name;
        Repetition rule;
        RepetitionSettings expected;
    };
    // A count of 0 means endless, which leaves both count and deadline empty. Rules by weekday or
    // by last day of the month have no period text, and an empty weekday list is treated like none
    // at all.
    const Case cases[] = {
        { "weekly, period 2, 5 times",
          weekly,
          { recordText("weekly"), translatePlural(QStringLiteral("every_week_plural"), 2), std::nullopt, 5,
            deadlineOf(weekly) } },
        { "daily, endless",
          Repetition(RepetitionType::daily, 1, 0),
          { recordText("daily"), recordText("every_day"), std::nullopt, std::nullopt, std::nullopt } },
        { "by days of the week",
          byDays,
          { recordText("by_days_of_week"), std::nullopt, QList<int> { 1, 3 }, 3, deadlineOf(byDays) } },
        { "empty weekday list",
          Repetition(RepetitionType::weekly, 1, 0, {}),
          { recordText("weekly"), recordText("every_week"), std::nullopt, std::nullopt, std::nullopt } },
        { "last day of the month",
          Repetition(RepetitionType::lastDayOfMonth, 1, 0),
          { recordText("last_day_of_month"), std::nullopt, std::nullopt, std::nullopt, std::nullopt } },
    };
    for (const Case &c : cases) {
        const RepetitionSettings settings = ConvertRepetitionUseCase(c.rule, start, end, device).exec();
        EXPECT_EQ(settings, c.expected) << c.name;
    }
    // Four more fortnights after the end day, written as a date even on a day near today.
    EXPECT_EQ(deadlineOf(weekly), QStringLiteral("30.04.2024"));
    // With a single occurrence the deadline is the end day itself, which is also today by the
    // fixed clock.
    const Repetition daily(RepetitionType::daily, 1, 1);
    const QDateTime today = end.date().startOfDay();
    EXPECT_EQ(ConvertRepetitionUseCase(daily, start, end, device).exec().deadline,
              dates.formatDate(today, false));
    // For today the two forms of the date differ. Without this, the check above could not tell
    // which of them the summary uses.
    EXPECT_NE(dates.formatDate(today, false), dates.formatDate(today, true));
}

// 3725 seconds are 1 hour, 2 minutes and 5 seconds. The JSON is compared as bytes, so the order of
// the keys counts; a QJsonObject would sort them and put duration first. Quotes and line breaks in
// the title must be escaped.
TEST(AudioNoteDisplayDataTest, FormatsTheDurationAndWritesTitleBeforeDuration)
{
    EXPECT_EQ((AudioNoteDisplayData { QStringLiteral("x"), 3725 }.durationString()),
              QStringLiteral("01:02:05"));
    EXPECT_EQ((AudioNoteDisplayData { QStringLiteral("x"), 12 }.toJson()),
              QByteArray(R"({"title":"x","duration":12})"));
    EXPECT_EQ((AudioNoteDisplayData { QStringLiteral("say \"hi\"\n"), 0 }.toJson()),
              QByteArray(R"({"title":"say \"hi\"\n","duration":0})"));
    EXPECT_EQ(
        (AudioNoteDisplayData { QStringLiteral("x"), 12 }.toMap().value(QStringLiteral("duration")).toInt()),
        12);
}

// The settings are loaded completely before each test. The folder is declared first because the
// settings need its path, and it is destroyed after the fixture's pointer to them.
class DefaultDatesTest : public ::testing::Test
{
protected:
    void SetUp() override { await(settings->init()); }
    void TearDown() override { Clock::reset(); }

    testing_support::TempFolder folder;
    std::shared_ptr<SpAppSettings> settings = std::make_shared<SpAppSettings>(folder.path());
};

TEST_F(DefaultDatesTest, PutTheDefaultTimeOfDayOnTheGivenDayKeepingItsSeconds)
{
    // Only the time of the stored value matters. Its day in 2020 must not show up in the result,
    // where 8:00 and the 10 seconds of the given date make 08:00:10.
    ASSERT_TRUE(await(
        settings->setValue(AppSettingKeys::defaultStartTime, QDateTime(QDate(2020, 1, 1), QTime(8, 0)))));
    EXPECT_EQ(await(getDefaultStartDate(settings, QDateTime(QDate(2024, 3, 5), QTime(17, 42, 10)))),
              QDateTime(QDate(2024, 3, 5), QTime(8, 0, 10)));

    // Without a date: today (the clock's) at the default end time, which is 23:00 until set.
    Clock::setFixed(QDateTime(QDate(2024, 6, 1), QTime(10, 11, 12)));
    EXPECT_EQ(await(getDefaultEndDate(settings, std::nullopt)),
              QDateTime(QDate(2024, 6, 1), QTime(23, 0, 12)));
    // A stored end time replaces the built-in 23:00, while the seconds still come from the clock.
    ASSERT_TRUE(await(
        settings->setValue(AppSettingKeys::defaultEndTime, QDateTime(QDate(2020, 1, 1), QTime(21, 30)))));
    EXPECT_EQ(await(getDefaultEndDate(settings, std::nullopt)),
              QDateTime(QDate(2024, 6, 1), QTime(21, 30, 12)));
}

} // namespace

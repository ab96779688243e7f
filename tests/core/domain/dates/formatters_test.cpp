/*
 * Checks the text made from numbers, file sizes, dates, recurrence rules, reminder offsets and
 * counts. Many expected values are built by calling translate or translatePlural with the expected
 * key, under the same language as the formatter call, so a reworded translation does not break
 * them. The language is static state shared by the tests, and the fixture sets it to English
 * before and after its tests. Tests that compare with today also fix the clock first.
 */
#include "core/common/localization/localization.h"
#include "core/domain/model/repetition.h"
#include "core/domain/util/date_time_formatter.h"
#include "core/domain/util/file_size_formatter.h"
#include "core/domain/util/int_ext.h"
#include "core/domain/util/localization_helper.h"
#include "core/domain/util/reminder_title_formatter.h"
#include "core/domain/util/repetition_format_helper.h"
#include "date_test_support.h"

#include <QtCore/QLocale>

// Texts come from the translation tables; these tests check which key, count and arguments a
// formatter looks up, not the words of one language.
class FormattersTest : public DateTest
{
protected:
    // The base fixture is set up first, then the language. Literals such as "Tuesday" and "1 KB"
    // in the tests below rely on English being active.
    void SetUp() override
    {
        DateTest::SetUp();
        Localization::setLocale(QStringLiteral("en"));
    }
    // Some tests finish with Russian or German active, and the setting outlives the fixture
    // object. Resetting it here also covers a test that stops early on a failure.
    void TearDown() override
    {
        Localization::setLocale(QStringLiteral("en"));
        DateTest::TearDown();
    }
};

TEST(IntExt, Ordinal)
{
    // 11, 12 and 13 take "th" despite their last digit, and so do 111 and 112, so the last two
    // digits have to be looked at. 21 and 22 go by the last digit again, and 0 takes "th".
    const std::vector<std::pair<int, const char *>> cases = {
        { 1, "1st" },   { 2, "2nd" },   { 3, "3rd" },   { 4, "4th" },     { 11, "11th" },   { 12, "12th" },
        { 13, "13th" }, { 21, "21st" }, { 22, "22nd" }, { 111, "111th" }, { 112, "112th" }, { 0, "0th" }
    };
    for (const auto &[n, text] : cases)
        EXPECT_EQ(IntExt::ordinal(n), QLatin1String(text)) << n;
}

TEST_F(FormattersTest, FileSizes)
{
    // Units step by 1024. An exact multiple has no decimals, anything else has two: 1536 / 1024
    // gives "1.50 KB". The unit is chosen before rounding, so 1048575, one byte short of a
    // megabyte, reads "1024.00 KB". Exactness is judged on the bytes, not on the rounded number,
    // so one byte over a gigabyte reads "1.00 GB". 5368709120 does not fit in 32 bits, hence
    // qint64.
    const std::vector<std::pair<qint64, const char *>> cases = {
        { 0, "0 bytes" },          { 1023, "1023 bytes" }, { 1024, "1 KB" },       { 1536, "1.50 KB" },
        { 1048575, "1024.00 KB" }, { 2097152, "2 MB" },    { 5368709120, "5 GB" }, { 1073741825, "1.00 GB" },
    };
    for (const auto &[bytes, text] : cases)
        EXPECT_EQ(FileSizeFormatter::formatFileSize(bytes), QLatin1String(text)) << bytes;
    // Only the unit names follow the language. The decimal separator stays a point in Russian too.
    Localization::setLocale(QStringLiteral("ru"));
    EXPECT_EQ(FileSizeFormatter::formatFileSize(1023), QString::fromUtf8("1023 байт"));
    EXPECT_EQ(FileSizeFormatter::formatFileSize(1536), QString::fromUtf8("1.50 Кб"));
    EXPECT_EQ(FileSizeFormatter::formatFileSize(2097152), QString::fromUtf8("2 Мб"));
    EXPECT_EQ(FileSizeFormatter::formatFileSize(5368709120), QString::fromUtf8("5 Гб"));
}

TEST_F(FormattersTest, TimeAndDateInDevicePatterns)
{
    // With the clock at noon on 15 June, the 14th, 15th and 16th are yesterday, today and tomorrow
    // whatever day the test runs.
    Clock::setFixed(local(2024, 6, 15, 12, 0));
    const DateTimeFormatter formatter(*settings);
    EXPECT_EQ(formatter.formatTime(local(2024, 3, 5, 9, 5)), QStringLiteral("9:05"));
    EXPECT_EQ(formatter.formatTime(local(2024, 3, 5, 19, 5)), QStringLiteral("19:05"));
    settings->time = QStringLiteral("H:mm");
    EXPECT_EQ(formatter.formatTime(local(2024, 3, 5, 0, 5)), QStringLiteral("0:05"));

    // The day loses its leading zero while the month keeps it, so 5 March is "5.03.2024".
    EXPECT_EQ(formatter.formatDate(local(2024, 3, 5)), QStringLiteral("5.03.2024"));
    EXPECT_EQ(formatter.formatDate(local(2024, 3, 15)), QStringLiteral("15.03.2024"));
    EXPECT_EQ(formatter.formatDate(local(2024, 3, 5), true, DateFormatType::longFormat),
              QStringLiteral("5 March 2024"));
    // Nearness is counted in calendar days, not hours: 18:00 on the same day is still today, and
    // the start of 16 June, only 12 hours after the fixed noon, is already tomorrow.
    EXPECT_EQ(formatter.formatDate(local(2024, 6, 15, 18, 0)), translate(QStringLiteral("today_title")));
    EXPECT_EQ(formatter.formatDate(local(2024, 6, 16)), translate(QStringLiteral("tomorrow_title")));
    EXPECT_EQ(formatter.formatDate(local(2024, 6, 14)), translate(QStringLiteral("yesterday_title")));
    // Passing false turns the relative words off, so even today's date is written out in the
    // pattern.
    EXPECT_EQ(formatter.formatDate(local(2024, 6, 15), false), QStringLiteral("15.06.2024"));

    EXPECT_EQ(formatter.formatDateWithFullWeekday(local(2024, 3, 5)),
              QStringLiteral("Tuesday, 5 March 2024"));
    // The formatter was built while English was active, so this shows that names are looked up at
    // call time. The order and punctuation still come from the device pattern, which is why there
    // is no dot after the day.
    Localization::setLocale(QStringLiteral("de"));
    EXPECT_EQ(formatter.formatDateWithFullWeekday(local(2024, 3, 5)),
              QString::fromUtf8("Dienstag, 5 März 2024"));
    // The text uses "short", not the C++ enumerator name shortFormat, so it cannot be derived from
    // the identifier.
    EXPECT_EQ(enumText(DateFormatType::shortFormat), QStringLiteral("DateFormatType.short"));
}

TEST_F(FormattersTest, EachFormatterWritesInThePatternsItIsHanded)
{
    Clock::setFixed(local(2024, 6, 15, 12, 0));
    struct Case
    {
        const char *time;
        const char *shortDate;
        const char *longDate;
        const char *timeText;
        const char *shortText;
        const char *longText;
    };
    // The first row is a 24-hour, day-first device, the second a 12-hour, month-first one. "dd"
    // and "hh" print without a leading zero here (5 and 9), while "MM" keeps it (03). A single "y"
    // gives the full year and "yy" two digits. The weekday is not part of the long pattern but is
    // put in front of it.
    const std::vector<Case> cases = {
        { "HH:mm", "dd.MM.yyyy", "dd MMMM yyyy", "21:05", "5.03.2024", "Tuesday, 5 March 2024" },
        { "hh:mm a", "M/d/yy", "MMMM d, y", "9:05 PM", "3/5/24", "Tuesday, March 5, 2024" },
    };
    // 21:05 reads differently on a 12-hour and a 24-hour clock, and the single-digit day and month
    // show where zeros are dropped. The date is far from the fixed June day, so no relative word
    // replaces it.
    const QDateTime evening = local(2024, 3, 5, 21, 5);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.time);
        // Not the settings the test registers: the formatters read only the ones they are given.
        FakeDeviceSettings device;
        device.time = QLatin1String(c.time);
        device.shortDate = QLatin1String(c.shortDate);
        device.longDate = QLatin1String(c.longDate);
        const DateTimeFormatter formatter(device);
        EXPECT_EQ(formatter.formatTime(evening), QLatin1String(c.timeText));
        EXPECT_EQ(formatter.formatDate(evening), QLatin1String(c.shortText));
        EXPECT_EQ(formatter.formatDateWithFullWeekday(evening), QLatin1String(c.longText));
        // The reminder text takes the already formatted date and time as arguments, so it must
        // agree with the two formatter results checked above.
        EXPECT_EQ(ReminderTitleFormatter(device).formatWithDate(evening),
                  translate(QStringLiteral("reminder_date_format"),
                            { { QStringLiteral("date"), QLatin1String(c.shortText) },
                              { QStringLiteral("time"), QLatin1String(c.timeText) } }));
    }
}

TEST_F(FormattersTest, RecurrenceTitles)
{
    const RepetitionFormatHelper helper;
    struct Case
    {
        RepetitionType type;
        const char *single;
        const char *plural;
    };
    // A period of 1 looks up the plain key, a larger one the plural key with the period as its
    // count. The long title uses the same keys with "do_" in front: daily with period 4 gives
    // "do_every_day_plural" and 4.
    for (const Case &c :
         std::vector<Case> { { RepetitionType::daily, "every_day", "every_day_plural" },
                             { RepetitionType::weekly, "every_week", "every_week_plural" },
                             { RepetitionType::monthly, "every_month", "every_month_plural" },
                             { RepetitionType::yearly, "every_year", "every_year_plural" } }) {
        EXPECT_EQ(helper.formatShortPeriodTitle(Repetition(c.type, 1)), translate(QLatin1String(c.single)));
        EXPECT_EQ(helper.formatShortPeriodTitle(Repetition(c.type, 3)),
                  translatePlural(QLatin1String(c.plural), 3));
        EXPECT_EQ(helper.formatLongPeriodTitle(Repetition(c.type, 1)),
                  translate(QStringLiteral("do_") + QLatin1String(c.single)));
        EXPECT_EQ(helper.formatLongPeriodTitle(Repetition(c.type, 4)),
                  translatePlural(QStringLiteral("do_") + QLatin1String(c.plural), 4));
    }
    // Rules by weekday and by last day of the month have no short title, so callers must be ready
    // for an empty optional.
    EXPECT_EQ(helper.formatShortPeriodTitle(Repetition(RepetitionType::byDaysOfWeek, 1, 0, { 1 })),
              std::nullopt);
    EXPECT_EQ(helper.formatShortPeriodTitle(Repetition(RepetitionType::lastDayOfMonth)), std::nullopt);
    // The long title for a weekday rule leaves the period out: even with period 2 it is the plain
    // weekly text.
    EXPECT_EQ(helper.formatLongPeriodTitle(Repetition(RepetitionType::byDaysOfWeek, 2, 0, { 1 })),
              translate(QStringLiteral("do_every_week")));
    EXPECT_EQ(helper.formatLongPeriodTitle(Repetition(RepetitionType::lastDayOfMonth)),
              translate(QStringLiteral("do_every_last_day_of_month")));

    // A count of zero yields no text at all, not a plural form for 0.
    EXPECT_EQ(helper.formatRepetitionCount(0), std::nullopt);
    EXPECT_EQ(helper.formatRepetitionCount(5), translatePlural(QStringLiteral("repeat_count"), 5));
}

TEST_F(FormattersTest, ScheduleTitles)
{
    const RepetitionFormatHelper helper;
    // 22 March 2024 is a Friday.
    const QDateTime friday = local(2024, 3, 22, 10, 0);
    // The rule carries no weekday here, so the title takes it from the date that is passed in.
    EXPECT_EQ(helper.formatScheduleTitle(friday, Repetition(RepetitionType::weekly)),
              translate(QStringLiteral("on_fridays")));
    EXPECT_EQ(helper.formatScheduleTitle(friday, Repetition(RepetitionType::monthly)),
              translate(QStringLiteral("every_month_day_format"),
                        { { QStringLiteral("day"), QStringLiteral("22nd") } }));
    // Only English gets the English ordinal suffix.
    for (const char *language : { "ru", "de" }) {
        Localization::setLocale(QString::fromLatin1(language));
        EXPECT_EQ(helper.formatScheduleTitle(friday, Repetition(RepetitionType::monthly)),
                  translate(QStringLiteral("every_month_day_format"),
                            { { QStringLiteral("day"), QStringLiteral("22") } }));
        // This check does not go through the translation table, so an English suffix written into
        // a Russian or German text would be caught as well.
        EXPECT_FALSE(
            helper.formatScheduleTitle(friday, Repetition(RepetitionType::monthly))->contains("22nd"));
    }
    // Weekday names in the list come from the system locale, not from the application language,
    // which is German at this point.
    const QLocale device = QLocale::system();
    // Days are listed in the order the rule holds them, not sorted: { 5, 1 } gives Friday before
    // Monday in Qt's numbering.
    EXPECT_EQ(helper.formatScheduleTitle(friday, Repetition(RepetitionType::byDaysOfWeek, 1, 0, { 5, 1 })),
              device.dayName(5, QLocale::ShortFormat) + QStringLiteral(", ") +
                  device.dayName(1, QLocale::ShortFormat));
    // For these types there is no schedule title, whatever the date.
    for (RepetitionType type :
         { RepetitionType::daily, RepetitionType::yearly, RepetitionType::lastDayOfMonth })
        EXPECT_EQ(helper.formatScheduleTitle(friday, Repetition(type)), std::nullopt);
}

TEST_F(FormattersTest, ReminderTitles)
{
    const ReminderTitleFormatter formatter(*settings);
    auto plural = [](const char *key, qint64 n) { return translatePlural(QLatin1String(key), n); };
    // 1500 minutes are 1440 + 60, one day and one hour. The zero minutes are left out instead of
    // being printed as a part.
    EXPECT_EQ(formatter.intervalTitle(1500),
              plural("reminder_day_count", 1) + QStringLiteral(", ") + plural("reminder_hour_count", 1));
    EXPECT_EQ(formatter.intervalTitle(60), plural("reminder_hour_count", 1));
    EXPECT_EQ(formatter.intervalTitle(45), plural("reminder_min_count", 45));
    // 2 * 1440 + 61 is two days, one hour and one minute, so all three parts appear, from largest
    // to smallest.
    EXPECT_EQ(formatter.intervalTitle(2 * 1440 + 61),
              plural("reminder_day_count", 2) + QStringLiteral(", ") + plural("reminder_hour_count", 1) +
                  QStringLiteral(", ") + plural("reminder_min_count", 1));
    // With no part left to print, the result is an empty string.
    EXPECT_EQ(formatter.intervalTitle(0), QString());

    // A zero offset with a known object type has a whole sentence of its own, with the key picked
    // by the object (task or project) and by the date (start means active, end means overdue).
    EXPECT_EQ(formatter.formatWithOffset(0, QVDateType::start, QVObjectType::task),
              translate(QStringLiteral("when_task_is_active")));
    EXPECT_EQ(formatter.formatWithOffset(0, QVDateType::end, QVObjectType::task),
              translate(QStringLiteral("when_task_is_overdue")));
    EXPECT_EQ(formatter.formatWithOffset(0, QVDateType::start, QVObjectType::project),
              translate(QStringLiteral("when_project_is_active")));
    EXPECT_EQ(formatter.formatWithOffset(0, QVDateType::end, QVObjectType::project),
              translate(QStringLiteral("when_project_is_overdue")));
    EXPECT_EQ(formatter.formatWithOffset(45, QVDateType::end, QVObjectType::task),
              translate(QStringLiteral("reminder_format"),
                        { { QStringLiteral("interval"), plural("reminder_min_count", 45) },
                          { QStringLiteral("date"), translate(QStringLiteral("reminder_deadline")) } }));
    // Without an object type, a zero offset falls back to the general format, with an empty
    // interval as its argument.
    EXPECT_EQ(formatter.formatWithOffset(0, QVDateType::start),
              translate(QStringLiteral("reminder_format"),
                        { { QStringLiteral("interval"), QString() },
                          { QStringLiteral("date"), translate(QStringLiteral("reminder_start")) } }));
}

TEST_F(FormattersTest, Counts)
{
    // Zero tasks have a key of their own, while zero projects go through the plural form with 0.
    EXPECT_EQ(LocalizationHelper::tasks(0), translate(QStringLiteral("no_tasks_title")));
    EXPECT_EQ(LocalizationHelper::tasks(3), translatePlural(QStringLiteral("task_count"), 3));
    EXPECT_EQ(LocalizationHelper::projects(0), translatePlural(QStringLiteral("project_count"), 0));
    EXPECT_FALSE(LocalizationHelper::isRuLocale());
    Localization::setLocale(QStringLiteral("ru"));
    EXPECT_TRUE(LocalizationHelper::isRuLocale());
}

/*
 * Checks how the device settings arrive at their date and time patterns, the 24-hour flag and the
 * first weekday. ProdDeviceSettings is given one callable for the interface language and, in most
 * tests, a second for the system's patterns, so a test can fix both. Before fetch() the getters
 * answer with defaults for the current language; after it they use the system's patterns, adapted
 * to the formatter, where there are any. Weekdays count from 0 for Monday, so 6 is Sunday.
 */
#include "core/common/localization/localization.h"
#include "core/data/settings/prod_device_settings.h"
#include "core/data/settings/test_device_settings.h"
#include "core/domain/util/date_time_string_formatter.h"
#include "support/test_support.h"

#include <QtCore/QLocale>
#include <gtest/gtest.h>

namespace {

// The narrow no-break space looks like a plain space in source and in test output, so it is given
// by its code.
const QString nnbsp = QString(QChar(0x202F));

TEST(ProdDeviceSettings, SystemPatternsAreAdaptedToTheFormatter)
{
    struct Case
    {
        const char *longDate;
        const char *time;
        const char *expectedLongDate;
        const char *expectedTime;
        bool is24hour;
    };
    // In the first row the weekday goes together with its comma and space, and the marker tt
    // becomes a. The 24-hour flag follows the hour letter: h gives false, H or HH gives true.
    const Case cases[] = {
        { "dddd, MMMM d, yyyy", "h:mm tt", "MMMM d, yyyy", "h:mm a", false },
        { "dddd, d. MMMM yyyy", "HH:mm", "d. MMMM yyyy", "HH:mm", true },
        { "d MMMM yyyy", "H:mm", "d MMMM yyyy", "H:mm", true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.longDate);
        ProdDeviceSettings settings(
            [] { return QStringLiteral("en"); },
            [&c] {
                return SystemDateTimePatterns { QStringLiteral("d.M.yyyy"), std::nullopt,
                                                QString::fromUtf8(c.longDate), std::nullopt,
                                                QString::fromUtf8(c.time) };
            });
        // The patterns are taken over by the fetch, so it must finish before the getters are read;
        // until then they would return the defaults.
        testing_support::await(settings.fetch());
        EXPECT_EQ(settings.shortDateFormat(), QStringLiteral("d.M.yyyy"));
        EXPECT_EQ(settings.longDateFormat(), QString::fromUtf8(c.expectedLongDate));
        EXPECT_EQ(settings.timeFormat(), QString::fromUtf8(c.expectedTime));
        EXPECT_EQ(settings.is24hourFormat(), c.is24hour);
    }
}

TEST(ProdDeviceSettings, DefaultsFollowTheInterfaceLanguageUntilTheSystemAnswers)
{
    QString language = QStringLiteral("ru");
    // The language is captured by reference. Changing the variable further down must change the
    // defaults of this same object, so they can't be fixed at construction.
    ProdDeviceSettings settings([&language] { return language; }, [] { return SystemDateTimePatterns {}; });
    EXPECT_EQ(settings.shortDateFormat(), QStringLiteral("d.MM.yyyy"));
    EXPECT_EQ(settings.longDateFormat(), QStringLiteral("d MMMM yyyy") + nnbsp + QStringLiteral("г."));
    EXPECT_EQ(settings.timeFormat(), QStringLiteral("H:mm"));
    EXPECT_TRUE(settings.is24hourFormat());
    EXPECT_EQ(settings.firstWeekday(), 0);

    // German has no defaults of its own here: it gets the month-first patterns, the 12-hour clock
    // and a week that starts on Sunday.
    language = QStringLiteral("de");
    EXPECT_EQ(settings.shortDateFormat(), QStringLiteral("MM/d/yyyy"));
    EXPECT_EQ(settings.longDateFormat(), QStringLiteral("MMMM d, yyyy"));
    EXPECT_EQ(settings.timeFormat(), QStringLiteral("h:mm") + nnbsp + QStringLiteral("a"));
    EXPECT_FALSE(settings.is24hourFormat());
    EXPECT_EQ(settings.firstWeekday(), 6);

    // After a fetch without system patterns the defaults stay, but the week starts on Monday.
    testing_support::await(settings.fetch());
    EXPECT_EQ(settings.shortDateFormat(), QStringLiteral("MM/d/yyyy"));
    EXPECT_EQ(settings.firstWeekday(), 0);
}

TEST(ProdDeviceSettings, ReadsTheSystemLocale)
{
    // Without a second callable the real system is asked. The patterns then depend on the machine,
    // so the checks cover what must hold anywhere, such as no AP, which is Qt's day-half marker
    // and not the formatter's a.
    ProdDeviceSettings settings([] { return QStringLiteral("en"); });
    testing_support::await(settings.fetch());
    EXPECT_FALSE(settings.shortDateFormat().isEmpty());
    EXPECT_FALSE(settings.longDateFormat().startsWith(QLatin1String("dddd, ")));
    EXPECT_FALSE(settings.timeFormat().contains(QLatin1String("AP")));
    EXPECT_EQ(settings.firstWeekday(), 0);
}

// Thursday 15 May 2025, 08:07:09: the system's patterns of every interface language (and of the C
// locale of a bare session) show the day once as "15", no weekday, and the time without seconds.
TEST(ProdDeviceSettings, SystemPatternsFormatTheSameDateInEveryLanguage)
{
    // The parts are chosen so that they can't be confused: 15 can only be the day, and 09 in a
    // time can only be the seconds.
    const QDateTime value(QDate(2025, 5, 15), QTime(8, 7, 9));
    QStringList languages = Localization::supportedLocales();
    languages.append(QStringLiteral("C"));
    for (const QString &language : languages) {
        SCOPED_TRACE(language.toStdString());
        ProdDeviceSettings settings(
            [] { return QStringLiteral("en"); },
            [&language] { return SystemDateTimePatterns::fromLocale(QLocale(language)); });
        testing_support::await(settings.fetch());
        // C names no interface language, so its patterns are filled in with English names.
        const QString formatLanguage = language == QLatin1String("C") ? QStringLiteral("en") : language;
        const QString longDate =
            DateTimeStringFormatter::toFormattedString(value, settings.longDateFormat(), formatLanguage);
        EXPECT_TRUE(longDate.contains(QLatin1String("15"))) << longDate.toStdString();
        // 015 would be the day padded to three digits, as a leftover ddd field could produce.
        EXPECT_FALSE(longDate.contains(QLatin1String("015"))) << longDate.toStdString();
        EXPECT_TRUE(longDate.contains(QLatin1String("2025"))) << longDate.toStdString();
        // The weekday name comes from the formatter in the same language, so no table of
        // translated names is needed.
        const QString weekday =
            DateTimeStringFormatter::toFormattedString(value, QStringLiteral("EEEE"), formatLanguage);
        EXPECT_FALSE(longDate.contains(weekday, Qt::CaseInsensitive)) << longDate.toStdString();
        const QString shortDate =
            DateTimeStringFormatter::toFormattedString(value, settings.shortDateFormat(), formatLanguage);
        EXPECT_TRUE(shortDate.contains(QLatin1String("15"))) << shortDate.toStdString();
        EXPECT_FALSE(shortDate.contains(QLatin1String("Thu"))) << shortDate.toStdString();
        const QString time =
            DateTimeStringFormatter::toFormattedString(value, settings.timeFormat(), formatLanguage);
        // This matches 8:07 as well as 08:07, so the hour may be padded or not.
        EXPECT_TRUE(time.contains(QLatin1String("8:07"))) << time.toStdString();
        EXPECT_FALSE(time.contains(QLatin1String("09"))) << time.toStdString();
    }
}

TEST(TestDeviceSettings, FixedLocaleDefaults)
{
    TestDeviceSettings english;
    testing_support::await(english.fetch());
    EXPECT_EQ(english.locale(), QStringLiteral("en_US"));
    EXPECT_EQ(english.shortDateFormat(), QStringLiteral("MM/d/yyyy"));
    EXPECT_FALSE(english.is24hourFormat());
    EXPECT_EQ(english.firstWeekday(), 6);

    // No fetch is made for this object: the values for its locale must be there from construction.
    TestDeviceSettings russian(QStringLiteral("ru_RU"));
    EXPECT_EQ(russian.timeFormat(), QStringLiteral("H:mm"));
    EXPECT_TRUE(russian.is24hourFormat());
    EXPECT_EQ(russian.firstWeekday(), 0);
}

} // namespace

/*
 * Checks the date and time formats that the device settings report. ProdDeviceSettings is given
 * the interface language and the system's patterns as callbacks, so two of its tests control both
 * inputs; the third leaves the pattern callback out and asserts looser properties. Getters are
 * read before a fetch for the language defaults and after it for the fetched result.
 * TestDeviceSettings is checked for values fixed by its locale.
 */
#include "core/data/settings/prod_device_settings.h"
#include "core/data/settings/test_device_settings.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace {

// A narrow no-break space looks like a plain space in an editor, so it is spelled by its code
// point.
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
    // In the first row "dddd, " is cut from the date and "tt" becomes "a", which goes with a
    // 12-hour clock. The third row has no weekday and comes through unchanged.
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
        testing_support::await(settings.fetch());
        EXPECT_EQ(settings.shortDateFormat(), QStringLiteral("d.M.yyyy"));
        EXPECT_EQ(settings.longDateFormat(), QString::fromUtf8(c.expectedLongDate));
        EXPECT_EQ(settings.timeFormat(), QString::fromUtf8(c.expectedTime));
        EXPECT_EQ(settings.is24hourFormat(), c.is24hour);
    }
}

TEST(ProdDeviceSettings, DefaultsFollowTheInterfaceLanguageUntilTheSystemAnswers)
{
    // The callback captures this variable by reference, so assigning to it later changes the
    // language the same settings object sees.
    QString language = QStringLiteral("ru");
    ProdDeviceSettings settings([&language] { return language; }, [] { return SystemDateTimePatterns {}; });
    EXPECT_EQ(settings.shortDateFormat(), QStringLiteral("d.MM.yyyy"));
    EXPECT_EQ(settings.longDateFormat(), QStringLiteral("d MMMM yyyy") + nnbsp + QStringLiteral("г."));
    EXPECT_EQ(settings.timeFormat(), QStringLiteral("H:mm"));
    EXPECT_TRUE(settings.is24hourFormat());
    // Weekdays count from Monday as 0, so the 6 expected further down is Sunday.
    EXPECT_EQ(settings.firstWeekday(), 0);

    // No fetch comes between the assignment and the checks, so the defaults have to follow the
    // callback's current answer and not one kept from construction.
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
    ProdDeviceSettings settings([] { return QStringLiteral("en"); });
    testing_support::await(settings.fetch());
    EXPECT_FALSE(settings.shortDateFormat().isEmpty());
    // The patterns depend on the machine that runs the test, so these checks name what must be
    // absent instead of an exact format.
    EXPECT_FALSE(settings.longDateFormat().startsWith(QLatin1String("dddd, ")));
    EXPECT_FALSE(settings.timeFormat().contains(QLatin1String("AP")));
    EXPECT_EQ(settings.firstWeekday(), 0);
}

TEST(TestDeviceSettings, FixedLocaleDefaults)
{
    TestDeviceSettings english;
    testing_support::await(english.fetch());
    EXPECT_EQ(english.locale(), QStringLiteral("en_US"));
    EXPECT_EQ(english.shortDateFormat(), QStringLiteral("MM/d/yyyy"));
    EXPECT_FALSE(english.is24hourFormat());
    EXPECT_EQ(english.firstWeekday(), 6);

    TestDeviceSettings russian(QStringLiteral("ru_RU"));
    // This object is not fetched: the values for its locale must be there from construction.
    EXPECT_EQ(russian.timeFormat(), QStringLiteral("H:mm"));
    EXPECT_TRUE(russian.is24hourFormat());
    EXPECT_EQ(russian.firstWeekday(), 0);
}

} // namespace

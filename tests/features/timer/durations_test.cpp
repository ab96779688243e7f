/*
 * Checks how tracked time is added up and turned into text: durations over overlapping, running
 * and midnight-crossing timings, the hours-minutes-seconds face, and period titles in three
 * languages. Cases with many variants sit in tables that a loop sends through a single call. Dates
 * lie in March 2024, and the clock is stopped at noon on the 5th where a result depends on the
 * present. Clock, locale and service locator are shared by the whole process, so a test that
 * changes one of them sets it back at its end.
 */
#include "core/common/clock.h"
#include "core/common/device_settings.h"
#include "core/common/localization/localization.h"
#include "core/domain/model/qv_timing.h"
#include "features/shared/timer/time_tracker_date_formatter.h"
#include "features/shared/timer/timing_formatter.h"
#include "features/shared/timer/timings_duration_calculator.h"
#include "internal/service_locator.h"

#include <gtest/gtest.h>

namespace {

// Builds local time, so the summer time case below holds only in a time zone that moves its clocks
// on 31 March 2024.
QDateTime at(int day, int hour, int minute = 0, int month = 3)
{
    return QDateTime(QDate(2024, month, day), QTime(hour, minute));
}

// A missing stop means the timing still runs. The id is passed in so that two timings over the
// same period remain separate rows.
QVTiming timing(const QString &parent, const QDateTime &start, std::optional<QDateTime> stop, qint64 id)
{
    QVTiming value(parent, QVObjectType::task, start);
    value.stopDate = std::move(stop);
    value.internalId = id;
    return value;
}

constexpr qint64 hourSeconds = 3600;

} // namespace

TEST(TimingsDurationCalculatorTest, OverlapsCountOnce)
{
    Clock::setFixed(at(5, 12));
    // The expected values stand in the order today, last session, total, and the share of the
    // running timing. That last one is nullopt when nothing runs, but 0 when something runs and
    // adds no time of its own.
    struct Case
    {
        const char *name;
        QList<std::pair<QDateTime, std::optional<QDateTime>>> periods;
        QDateTime day;
        TimingsDurationResult expected;
    };
    // Today and total use the union of the periods, while the last session keeps its own full
    // length. For "two overlapping", 10:00 to 11:00 and 10:30 to 12:00 join to two hours, yet the
    // last session is the whole 90 minutes. In "running inside a longer one" the running hour from
    // 11:00 to 12:00 lies within 9:00 to 13:00, so its share is 0.
    const QList<Case> cases = {
        { "empty", {}, at(5, 0), { 0, 0, 0, std::nullopt } },
        { "duplicates",
          { { at(4, 10), at(4, 11) }, { at(4, 10), at(4, 11) } },
          at(4, 0),
          { hourSeconds, hourSeconds, hourSeconds, {} } },
        { "two overlapping",
          { { at(4, 10), at(4, 11) }, { at(4, 10, 30), at(4, 12) } },
          at(4, 0),
          { 2 * hourSeconds, 90 * 60, 2 * hourSeconds, {} } },
        // Covered by the union of the longer ones: 14 hours, not 10 + 2 + 0.
        { "three overlapping",
          { { at(4, 0), at(4, 10) }, { at(4, 5), at(4, 12) }, { at(4, 8), at(4, 14) } },
          at(4, 0),
          { 14 * hourSeconds, 6 * hourSeconds, 14 * hourSeconds, {} } },
        { "inside another",
          { { at(4, 9), at(4, 17) }, { at(4, 10), at(4, 11) } },
          at(4, 0),
          { 8 * hourSeconds, 8 * hourSeconds, 8 * hourSeconds, {} } },
        { "running to now",
          { { at(5, 11), std::nullopt }, { at(5, 8), at(5, 9) } },
          at(5, 0),
          { 2 * hourSeconds, hourSeconds, 2 * hourSeconds, hourSeconds } },
        { "running inside a longer one",
          { { at(5, 9), at(5, 13) }, { at(5, 11), std::nullopt } },
          at(5, 0),
          { 4 * hourSeconds, 4 * hourSeconds, 4 * hourSeconds, 0 } },
        // Counted on the day it started, in full.
        { "past midnight, its day",
          { { at(4, 23), at(5, 1) } },
          at(4, 0),
          { 2 * hourSeconds, 2 * hourSeconds, 2 * hourSeconds, {} } },
        { "past midnight, next day", { { at(4, 23), at(5, 1) } }, at(5, 0), { 0, 0, 2 * hourSeconds, {} } },
        // The clocks go forward at 2:00 on 31 March: 23:00 to 4:00 is four hours.
        { "over the change to summer time",
          { { at(30, 23), at(31, 4) } },
          at(30, 0),
          { 4 * hourSeconds, 4 * hourSeconds, 4 * hourSeconds, {} } },
        // The session that ended last; at the same end the longer one.
        { "last session",
          { { at(4, 8), at(4, 11) }, { at(4, 12), at(4, 13) } },
          at(4, 0),
          { 4 * hourSeconds, hourSeconds, 4 * hourSeconds, {} } },
        { "last session, same end",
          { { at(4, 12), at(4, 13) }, { at(4, 10), at(4, 13) } },
          at(4, 0),
          { 3 * hourSeconds, 3 * hourSeconds, 3 * hourSeconds, {} } },
    };
    for (const Case &c : cases) {
        QList<QVTiming> timings;
        for (const auto &[start, stop] : c.periods)
            timings.append(timing(QStringLiteral("t"), start, stop, timings.size() + 1));
        // The callback has to run once for each timing, including duplicates and covered ones that
        // add nothing to the sum.
        int handled = 0;
        const TimingsDurationResult result = TimingsDurationCalculator().calc(
            c.day, timings, [&](int, const QVTiming &, qint64, qint64) { ++handled; });
        EXPECT_EQ(result, c.expected) << c.name << ": today " << result.todayDuration << ", last "
                                      << result.lastSessionDuration << ", total " << result.totalDuration;
        EXPECT_EQ(handled, timings.size()) << c.name;
    }
    // The expectations above do not end the test when they fail, so this line is reached after a
    // mismatch too.
    Clock::reset();
}

// The last argument names the object whose own sessions count as the last session; the sums still
// take in the timings of its children.
TEST(TimingsDurationCalculatorTest, LastSessionOfTheMainObjectOnly)
{
    Clock::setFixed(at(5, 12));
    // The task ends later than the project, at 11:00, so without the restriction the last session
    // would be its 90 minutes instead of the project's hour.
    const QList<QVTiming> timings = { timing(QStringLiteral("project"), at(5, 8), at(5, 9), 1),
                                      timing(QStringLiteral("task"), at(5, 9, 30), at(5, 11), 2) };
    const TimingsDurationResult result =
        TimingsDurationCalculator().calc(at(5, 0), timings, {}, QStringLiteral("project"));
    EXPECT_EQ(result.todayDuration, 150 * 60); // every parent
    EXPECT_EQ(result.lastSessionDuration, hourSeconds); // the project's own session
    // With no timing of the project itself the last session is 0 and does not fall back to the
    // child's.
    const TimingsDurationResult onlyChildren =
        TimingsDurationCalculator().calc(at(5, 0), { timings.at(1) }, {}, QStringLiteral("project"));
    EXPECT_EQ(onlyChildren.lastSessionDuration, 0);
    Clock::reset();
}

TEST(TimingFormatterTest, HoursMinutesSeconds)
{
    const TimingFormatter formatter;
    // Hours are neither wrapped at a day nor cut to two digits: 359999 is 99 hours, 59 minutes and
    // 59 seconds, and one second more needs a third digit. A negative duration is shown as zero.
    const QList<std::pair<qint64, QString>> cases = { { 0, "00:00:00" },
                                                      { 3725, "01:02:05" },
                                                      { 359999, "99:59:59" },
                                                      { 360000, "100:00:00" },
                                                      { -5, "00:00:00" } };
    for (const auto &[seconds, text] : cases)
        EXPECT_EQ(formatter.format(seconds), text) << seconds;
}

namespace {

// Fixed answers keep the titles independent of the machine the test runs on. A first weekday of 0
// means Monday, which is why the week of Thursday 7 March is expected to start on the 4th.
struct FixedDeviceSettings : DeviceSettings
{
    int firstWeekday() const override { return 0; }
    QString shortDateFormat() const override { return QStringLiteral("dd.MM.yyyy"); }
    QString longDateFormat() const override { return QStringLiteral("d MMMM yyyy"); }
    QString timeFormat() const override { return QStringLiteral("HH:mm"); }
};

} // namespace

TEST(TimeTrackerDateFormatterTest, PeriodTitlesInTheApplicationLanguage)
{
    Clock::setFixed(at(5, 12));
    ServiceLocator::instance().registerSingleton<DeviceSettings>(std::make_shared<FixedDeviceSettings>());
    const FixedDeviceSettings settings;
    // Built once, before any language is set, so the formatter has to follow the current locale at
    // each call.
    const TimeTrackerDateFormatter formatter(settings);
    struct Case
    {
        const char *language;
        QDateTime date;
        TimeTrackerViewType type;
        QString expected;
    };
    // Russian needs two forms of the month name, one standing alone in a month title and another
    // after a day number. The day case uses 3 March, two days before the fixed today, because a
    // nearer date would get a relative word in front.
    const QList<Case> cases = {
        { "en", at(5, 9), TimeTrackerViewType::month, "March 2024" },
        { "de", at(5, 9), TimeTrackerViewType::month, "März 2024" },
        { "ru", at(5, 9), TimeTrackerViewType::month, QString::fromUtf8("Март 2024") },
        { "en", at(7, 9), TimeTrackerViewType::week, "4 March - 10 March, 2024" },
        { "ru", at(7, 9), TimeTrackerViewType::week, QString::fromUtf8("4 марта - 10 марта, 2024") },
        { "en", at(3, 9), TimeTrackerViewType::day, "3 March 2024" },
    };
    for (const Case &c : cases) {
        Localization::setLocale(QString::fromLatin1(c.language));
        EXPECT_EQ(formatter.format(c.date, c.type), c.expected) << c.language;
    }
    // Yesterday, today and tomorrow carry the translated relative word first.
    for (const char *language : { "en", "de", "ru" }) {
        Localization::setLocale(QString::fromLatin1(language));
        const QString yesterday = formatter.format(at(4, 9), TimeTrackerViewType::day);
        EXPECT_TRUE(yesterday.startsWith(translate("yesterday_title") + ", ")) << yesterday.toStdString();
        // If the translation were just the key, the prefix check above would still pass, since
        // both sides would contain it.
        EXPECT_NE(translate("yesterday_title"), QStringLiteral("yesterday_title")) << language;
        EXPECT_TRUE(
            formatter.format(at(5, 9), TimeTrackerViewType::day).startsWith(translate("today_title") + ", "));
    }
    Localization::setLocale(QStringLiteral("en"));
    // Taken out again so that tests running later do not find these fixed settings in the shared
    // locator.
    ServiceLocator::instance().unregister<DeviceSettings>();
    Clock::reset();
}

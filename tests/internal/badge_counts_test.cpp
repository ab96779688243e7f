// The daily plan's and the inbox's counts over a real database, and the icon badge made from them.
#include "core/data/repository/event_data_repository.h"
#include "core/data/settings/sp_app_settings.h"
#include "core/domain/model/qv_event.h"
#include "core/domain/model/repetition.h"
#include "core/domain/util/app_icon_badge_manager.h"
#include "core/domain/util/localization_helper.h"
#include "internal/count_sources.h"
#include "support/reads_fixture.h"

using testing_support::await;

#include <climits>

namespace {

// Now is 12:00 on 5 March 2024.
class BadgeCountsTest : public ReadsTest
{
protected:
    // The count sources are made without arguments, so what they read has to be in the service
    // locator before a test asks for them.
    void SetUp() override
    {
        ReadsTest::SetUp();
        await(settings->init());
        ServiceLocator &locator = ServiceLocator::instance();
        locator.registerSingleton<DataSource>(source);
        locator.registerSingleton<AppSettings>(settings);
        locator.registerFactory<EventRepository>(
            [this] { return std::make_shared<EventDataRepository>(source); });
    }
    // Takes the registrations back in reverse order, before the base fixture ends, so the next
    // test cannot find this one's database or settings.
    void TearDown() override
    {
        ServiceLocator &locator = ServiceLocator::instance();
        locator.unregister<EventRepository>();
        locator.unregister<AppSettings>();
        locator.unregister<DataSource>();
        ReadsTest::TearDown();
    }

    // A rule with period 1. Without a number of repetitions the series has no end: a daily one
    // from 1 March still has an occurrence on the 5th, while with 2 repetitions it stops after 2
    // March.
    static QVariant rule(RepetitionType type, int repetitions = 0)
    {
        return *repetitionToString(Repetition(type, 1, repetitions));
    }
    // A task (or project) of the inbox with wall-clock dates and extra columns.
    void dated(const QString &table, const char *uuid, std::optional<QDateTime> start, QDateTime end,
               ColumnMap extra = {})
    {
        // Without a start the column is not written at all, which makes a task with only an end.
        if (start)
            extra.insert(QStringLiteral("start_date"), wallClock(*start));
        extra.insert(QStringLiteral("end_date"), wallClock(end));
        object(table, QString::fromLatin1(uuid), extra);
    }
    // Marks a series as completed on the given day. Which occurrence that closes follows from the
    // date alone.
    void done(const char *uuid, const QDateTime &day)
    {
        QVEvent event;
        event.objectUuid = QString::fromLatin1(uuid);
        event.date = day;
        await(EventDataRepository(source).saveEvent(event));
    }

    std::shared_ptr<SpAppSettings> settings = std::make_shared<SpAppSettings>(folder.path());
};

TEST_F(BadgeCountsTest, TheDailyPlanCountsTodaysTasksAndOccurrencesAndProjectsWhenShown)
{
    const QString task = QStringLiteral("Task");
    dated(task, "past_nine", std::nullopt, at(5, 9)); // overdue at noon the same day
    dated(task, "afternoon", std::nullopt, at(5, 15));
    // Due today and before noon, yet in neither count because of its status.
    dated(task, "cancelled", std::nullopt, at(5, 10), { { QStringLiteral("status"), 2 } });
    // Today's occurrence ran from 9:00 to 10:00 and is still open at noon, so it is overdue. The
    // open days before it do not add to the count.
    dated(task, "daily_open", at(1, 9), at(1, 10),
          { { QStringLiteral("repetition"), rule(RepetitionType::daily) } });
    // Today's occurrence ends at 18:00 and would be the second open task if the event on the 5th
    // did not close it.
    dated(task, "daily_done", at(1, 9), at(1, 18),
          { { QStringLiteral("repetition"), rule(RepetitionType::daily) } });
    done("daily_done", at(5));
    // Two repetitions, on 1 and 2 March, leave nothing for today.
    dated(task, "daily_over", at(1, 9), at(1, 10),
          { { QStringLiteral("repetition"), rule(RepetitionType::daily, 2) } });
    // A monthly occurrence spanning 3 to 5 March, completed on a day inside it.
    dated(task, "monthly_done", at(3, 9, 0, 0, 2), at(5, 18, 0, 0, 2),
          { { QStringLiteral("repetition"), rule(RepetitionType::monthly) } });
    // The 4th is neither the first nor the last day of the occurrence, so a comparison with only
    // its start or its end would miss it.
    done("monthly_done", at(4));
    dated(QStringLiteral("Project"), "project_today", std::nullopt, at(5, 18));

    GetDailyPlanCountUseCase count(dailyPlanCountSources());
    await(settings->setValue(AppSettingKeys::showProjectInDailyPlan, false));
    std::optional<DailyPlanCountResult> result = await(count.call());
    ASSERT_TRUE(result);
    EXPECT_EQ(result->dpOverdueTaskCount, 2); // past_nine, daily_open
    // Only "afternoon", due at 15:00, is left as open and not yet late.
    EXPECT_EQ(result->dpTaskCount, 1);
    // Digits alone, because the other count is not 0.
    EXPECT_EQ(result->overdueTasksTitle, QStringLiteral("2"));
    EXPECT_EQ(result->tasksTitle, LocalizationHelper::tasks(1));
    // The project is in the database already; only the setting keeps it out, and the titles are
    // missing instead of showing a zero.
    EXPECT_EQ(result->overdueProjectCount + result->projectCount, 0);
    EXPECT_FALSE(result->projectsTitle || result->overdueProjectsTitle);

    await(settings->setValue(AppSettingKeys::showProjectInDailyPlan, true));
    // The same use case object sees the new setting, so it is read at each call and not when the
    // object is made.
    result = await(count.call());
    ASSERT_TRUE(result);
    EXPECT_EQ(result->projectCount, 1);
    EXPECT_EQ(result->projectsTitle, LocalizationHelper::projects(1));
    // 2 overdue tasks, 1 other task and 1 project.
    EXPECT_EQ(result->total(), 4);

    // The badge shows the total only while the user wants it.
    AppIconBadgeManager badge([this] { return settings; }, [count]() mutable { return count.call(); });
    // On comes first, so the second pass has to take a badge of 4 back to 0.
    for (const bool enabled : { true, false }) {
        await(settings->setValue(AppSettingKeys::appIconBadgeEnabled, enabled));
        await(badge.updateIconBadge());
        EXPECT_EQ(badge.badgeCount(), enabled ? 4 : 0);
    }
}

TEST_F(BadgeCountsTest, OverdueTitlesAreAPhraseAloneAndDigitsBesideAnotherCount)
{
    const auto phrase = [](qint64 n) { return QStringLiteral("%1 things").arg(n); };
    // No overdue items give no title. With nothing beside them they get the whole phrase, and
    // beside another count just the number.
    const struct
    {
        int overdue;
        int other;
        std::optional<QString> title;
    } cases[] = { { 0, 3, std::nullopt },
                  { 2, 0, QStringLiteral("2 things") },
                  { 2, 1, QStringLiteral("2") } };
    for (const auto &c : cases)
        EXPECT_EQ(GetDailyPlanCountUseCase::overdueTitle(c.overdue, c.other, phrase), c.title) << c.overdue;
    // This test stores nothing, and the answer is then no result at all instead of a result full
    // of zeros.
    EXPECT_FALSE(await(GetDailyPlanCountUseCase(dailyPlanCountSources()).call()));
}

TEST_F(BadgeCountsTest, TheInboxCountLeavesOutFinishedSeriesAndOverdueMeansAnOpenOccurrenceInThePast)
{
    EXPECT_FALSE(await(GetVornBoxCountUseCase(vornBoxCountSources()).call()));

    const QString task = QStringLiteral("Task");
    // Without any date a task cannot be late, so it counts among the others.
    object(task, QStringLiteral("no_dates"));
    dated(task, "late", std::nullopt, at(4, 10));
    dated(task, "later", std::nullopt, at(9, 10));
    dated(task, "cancelled", std::nullopt, at(4, 10), { { QStringLiteral("status"), 2 } });
    // Its three occurrences, 1 to 3 March, are all done in the loop below, so the series appears
    // in neither count.
    dated(task, "series_finished", at(1, 9), at(1, 10),
          { { QStringLiteral("repetition"), rule(RepetitionType::daily, 3) } });
    for (int day : { 1, 2, 3 })
        done("series_finished", at(day));
    // Only 1 March is done; the next open occurrence, on the 2nd, lies in the past and makes the
    // series overdue, counted once.
    dated(task, "series_open", at(1, 9), at(1, 10),
          { { QStringLiteral("repetition"), rule(RepetitionType::daily) } });
    done("series_open", at(1));
    // Its first occurrence is on 8 March, so it is open but not late.
    dated(task, "series_future", at(8, 9), at(8, 10),
          { { QStringLiteral("repetition"), rule(RepetitionType::daily) } });
    // Received with a period that puts its second occurrence past the calendar: done once, it is over.
    dated(task, "series_past_calendar", at(1, 9), at(1, 10),
          { { QStringLiteral("repetition"),
              *repetitionToString(Repetition(RepetitionType::yearly, INT_MAX)) } });
    done("series_past_calendar", at(1));

    const std::optional<VornBoxCountResult> result =
        await(GetVornBoxCountUseCase(vornBoxCountSources()).call());
    ASSERT_TRUE(result);
    EXPECT_EQ(result->overdueTaskCount, 2); // late, series_open
    EXPECT_EQ(result->taskCount, 3); // no_dates, later, series_future
    EXPECT_EQ(result->overdueTasksTitle, QStringLiteral("2"));
    EXPECT_EQ(result->tasksTitle, LocalizationHelper::tasks(3));
}

} // namespace

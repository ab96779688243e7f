#include "features/activities/activities_bloc.h"
#include "features/activities/activities_body.h"
#include "features/activities/activities_screen.h"
#include "features/activities/get_activity_list_use_case.h"
#include "internal/data_source_activity_reads.h"
#include "support/daily_plan_fixture.h"

#include <QtCore/QDir>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>

namespace {

class ActivitiesTest : public DailyPlanTest
{
protected:
    ActivitiesServices services()
    {
        ActivitiesServices result;
        result.reads = std::make_shared<DataSourceActivityReads>(source);
        result.dayTitle = [](const QDateTime &date) { return date.toString(QStringLiteral("yyyy-MM-dd")); };
        result.timeTitle = [](const QDateTime &date) { return date.toString(QStringLiteral("H:mm")); };
        result.now = [] { return now(); };
        return result;
    }
    ListInfo firstPage(GetActivityListUseCase &useCase) { return testing_support::await(useCase.get()); }
    std::unique_ptr<GetActivityListUseCase> useCase()
    {
        const ActivitiesServices s = services();
        return std::make_unique<GetActivityListUseCase>(s.reads, s.dayTitle, now());
    }
    static ColumnMap with(ColumnMap map, const QString &key, const QVariant &value)
    {
        map.insert(key, value);
        return map;
    }
};

} // namespace

TEST_F(ActivitiesTest, OccurrencesOfARecurringTaskAreEntriesOfTheirOwn)
{
    recurring(QStringLiteral("series"), { at(1, 9), at(1, 10) }, Repetition(RepetitionType::daily));
    for (int day : { 1, 2, 4 })
        event(QStringLiteral("series"), QVEventType::completed, at(day));
    event(QStringLiteral("series"), QVEventType::skipped, at(3));
    task(QStringLiteral("one-off"), completedAt(at(5, 14, 5)));
    task(QStringLiteral("tomorrow"), completedAt(at(6, 9)));
    task(QStringLiteral("deleted"), with(completedAt(at(5, 8)), "state", 1));
    event(QStringLiteral("deleted"), QVEventType::completed, at(5));

    auto log = useCase();
    const ListInfo info = firstPage(*log);
    QStringList sentences;
    for (const ListItemRef &row : info.items)
        sentences.append(row->uuid + QLatin1Char(':') + ActivitiesBody::sentenceKey(*row));
    EXPECT_EQ(sentences,
              (QStringList { "one-off:you_completed_task", "series:you_completed_recurring_task",
                             "series:you_skipped_recurring_task", "series:you_completed_recurring_task",
                             "series:you_completed_recurring_task" }));
    ASSERT_EQ(info.sections.size(), 5);
    EXPECT_EQ(info.sections[0].title, QStringLiteral("2024-03-05"));
    EXPECT_EQ(info.sections[4].startIndex, 4);
}

TEST_F(ActivitiesTest, ThirtyEntriesComeAsTwentyFiveAndFive)
{
    for (int i = 0; i < 30; ++i)
        task(QStringLiteral("t%1").arg(i, 2, 10, QLatin1Char('0')), completedAt(at(5, 8)));
    object(QStringLiteral("Project"), QStringLiteral("no date"), { { "state", 2 } });

    ActivitiesBloc bloc(services());
    bloc.add(ActivitiesRequestDataEvent {});
    ASSERT_TRUE(testing_support::waitUntil([&] { return !bloc.isBusy(); }));
    EXPECT_EQ(bloc.state().items.size(), 25);
    bloc.add(ActivitiesLoadMoreDataEvent {});
    bloc.add(ActivitiesLoadMoreDataEvent {});
    ASSERT_TRUE(testing_support::waitUntil([&] { return !bloc.isBusy(); }));
    ASSERT_EQ(bloc.state().items.size(), 30);
    QSet<QString> seen;
    for (const ListItemRef &row : bloc.state().items)
        seen.insert(row->uuid);
    EXPECT_EQ(seen.size(), 30);
}

TEST_F(ActivitiesTest, ScreenShowsTimeBadgesAndThePlaceholder)
{
    {
        ActivitiesScreen screen(services());
        screen.resize(640, 480);
        screen.show();
        ASSERT_TRUE(testing_support::waitUntil([&] {
            return screen.findChild<QLabel *>(QStringLiteral("ActivitiesPlaceholderText")) != nullptr;
        }));
    }
    recurring(QStringLiteral("Water the plants"), { at(1, 9), at(1, 10) }, Repetition(RepetitionType::daily));
    event(QStringLiteral("Water the plants"), QVEventType::completed, at(4));
    event(QStringLiteral("Water the plants"), QVEventType::skipped, at(3));
    task(QStringLiteral("Send the report"), completedAt(at(5, 14, 5)));
    object(QStringLiteral("Project"), QStringLiteral("Move house"),
           { { "state", 2 }, { "completion_date", wallClock(at(4, 18, 30)) } });

    ActivitiesScreen screen(services());
    screen.resize(640, 560);
    screen.show();
    ASSERT_TRUE(testing_support::waitUntil(
        [&] { return screen.findChild<QLabel *>(QStringLiteral("ActivityCompletionTime")) != nullptr; }));
    QStringList badges;
    for (QLabel *label : screen.findChildren<QLabel *>(QStringLiteral("ActivityCompletionTime")))
        badges.append(label->text());
    badges.sort();
    EXPECT_EQ(badges, (QStringList { "14:05", "18:30" })); // the recurring rows have none
    QTest::qWait(1000);
    EXPECT_TRUE(screen.grab().save(
        QDir(testing_support::screenshotFolder()).filePath(QStringLiteral("activities.png"))));
}

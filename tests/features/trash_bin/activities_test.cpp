/*
 * Checks the log of completed and skipped work at three levels: the use case that builds a page of
 * rows, the bloc that appends further pages, and the screen with its placeholder. Tests write rows
 * into the tables through the fixture and read them back through DataSourceActivityReads on the
 * same source. Whatever a bloc or screen is to show must be stored before it is created. Dates
 * pass through plain formatting lambdas, so titles and times can be compared as fixed text.
 */
#include "core/common/localization/localization.h"
#include "core/data/datasource/data_source_activity_reads.h"
#include "core/presentation/theme/app_themes.h"
#include "core/presentation/theme/theme_holder.h"
#include "features/activities/activities_bloc.h"
#include "features/activities/activities_body.h"
#include "features/activities/activities_placeholder.h"
#include "features/activities/activities_screen.h"
#include "features/activities/get_activity_list_use_case.h"
#include "internal/object_list_wiring.h"
#include "support/daily_plan_fixture.h"

#include <QtCore/QDir>
#include <QtSvg/QSvgRenderer>
#include <QtSvgWidgets/QSvgWidget>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>

namespace {

class ActivitiesTest : public DailyPlanTest
{
protected:
    ActivitiesDependencies services()
    {
        // The day title is the bare date, so the expected sections depend neither on the language
        // nor on which day counts as today.
        return { .reads = std::make_shared<DataSourceActivityReads>(source),
                 .rows = ObjectListWiring::rows(),
                 .dayTitle =
                     [](const QDateTime &date) { return date.toString(QStringLiteral("yyyy-MM-dd")); },
                 .timeTitle = [](const QDateTime &date) { return date.toString(QStringLiteral("H:mm")); },
                 .now = [] { return now(); } };
    }
    ListInfo firstPage(GetActivityListUseCase &useCase) { return testing_support::await(useCase.get()); }
    // The use case gets now() as a value when it is made, so a test has to set its clock before
    // calling this.
    std::unique_ptr<GetActivityListUseCase> useCase()
    {
        const ActivitiesDependencies s = services();
        return std::make_unique<GetActivityListUseCase>(s.reads, s.dayTitle, now(), s.rows);
    }
    // Takes the map by value and returns it, so a column can be added inline to the result of
    // completedAt().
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
    // Days 1, 2 and 4 are completed and day 3 is skipped. That gives the series four entries,
    // listed newest first below the one-off task of the 5th.
    for (int day : { 1, 2, 4 })
        event(QStringLiteral("series"), QVEventType::completed, at(day));
    event(QStringLiteral("series"), QVEventType::skipped, at(3));
    task(QStringLiteral("one-off"), completedAt(at(5, 14, 5)));
    // Lies after now(), noon on the 5th, and so must not appear in the log.
    task(QStringLiteral("tomorrow"), completedAt(at(6, 9)));
    // State 1 means deleted: neither the completion date nor the event below may bring this task
    // into the log.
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
    // Five entries on five different days make sections of one row each, so the last one starts at
    // index 4.
    ASSERT_EQ(info.sections.size(), 5);
    EXPECT_EQ(info.sections[0].title, QStringLiteral("2024-03-05"));
    EXPECT_EQ(info.sections[4].startIndex, 4);
}

TEST_F(ActivitiesTest, ThirtyEntriesComeAsTwentyFiveAndFive)
{
    for (int i = 0; i < 30; ++i)
        task(QStringLiteral("t%1").arg(i, 2, 10, QLatin1Char('0')), completedAt(at(5, 8)));
    // Completed (state 2) but without a completion date: it must not turn up as a 31st entry.
    object(QStringLiteral("Project"), QStringLiteral("no date"), { { "state", 2 } });

    ActivitiesBloc bloc(services());
    bloc.add(ActivitiesRequestDataEvent {});
    ASSERT_TRUE(testing_support::waitUntil([&] { return !bloc.isBusy(); }));
    EXPECT_EQ(bloc.state().items.size(), 25);
    bloc.add(ActivitiesLoadMoreDataEvent {});
    // Asked for twice in a row without waiting; the five remaining rows must still be added once.
    bloc.add(ActivitiesLoadMoreDataEvent {});
    ASSERT_TRUE(testing_support::waitUntil([&] { return !bloc.isBusy(); }));
    ASSERT_EQ(bloc.state().items.size(), 30);
    // A set drops duplicates, so 30 uuids at the end prove that the second page repeated no row of
    // the first.
    QSet<QString> seen;
    for (const ListItemRef &row : bloc.state().items)
        seen.insert(row->uuid);
    EXPECT_EQ(seen.size(), 30);
}

TEST_F(ActivitiesTest, ScreenShowsTimeBadgesAndThePlaceholder)
{
    {
        // The log is still empty here. The block destroys this screen before the rows for the
        // second one are stored.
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
    // Projects have entries too; the date is written with wallClock(), and the badge must show the
    // same 18:30.
    object(QStringLiteral("Project"), QStringLiteral("Move house"),
           { { "state", 2 }, { "completion_date", wallClock(at(4, 18, 30)) } });

    ActivitiesScreen screen(services());
    screen.resize(640, 560);
    screen.show();
    // Waits for a badge and not for the bloc, since the labels are what is read next.
    ASSERT_TRUE(testing_support::waitUntil(
        [&] { return screen.findChild<QLabel *>(QStringLiteral("ActivityCompletionTime")) != nullptr; }));
    QStringList badges;
    for (QLabel *label : screen.findChildren<QLabel *>(QStringLiteral("ActivityCompletionTime")))
        badges.append(label->text());
    // Sorted, so that the order in which the labels are found does not matter.
    badges.sort();
    EXPECT_EQ(badges, (QStringList { "14:05", "18:30" })); // the recurring rows have none
    // Gives the list's cross-fade time to end before the picture is taken.
    QTest::qWait(1000);
    EXPECT_TRUE(screen.grab().save(
        QDir(testing_support::screenshotFolder()).filePath(QStringLiteral("activities.png"))));
}

// The empty log in German, in both themes: the two lines show whole (descenders included) at 80%
// of the width, and the theme's picture, shipped with the program, sits 32 below them.
TEST_F(ActivitiesTest, ThePlaceholderShowsItsWholeTextAndThePictureOfTheTheme)
{
    Localization::setLocale(QStringLiteral("de"));
    ThemeHolder theme;
    for (const bool dark : { true, false }) {
        // Both passes run the same checks, so a failure has to name its theme.
        SCOPED_TRACE(dark ? "dark" : "light");
        theme.setTheme(dark ? AppThemes::dark() : AppThemes::light());
        ActivitiesScreen screen(services());
        theme.carry(&screen);
        screen.resize(360, 600);
        screen.show();
        // Filled inside the wait, since findChild() returns null until the placeholder exists;
        // after the assertion it is set and visible.
        ActivitiesPlaceholder *placeholder = nullptr;
        ASSERT_TRUE(testing_support::waitUntil([&] {
            placeholder = screen.findChild<ActivitiesPlaceholder *>();
            return placeholder && placeholder->isVisible();
        }));
        // Lets the layout settle before sizes and positions are measured.
        QTest::qWait(50);
        const QLabel *text = placeholder->text();
        EXPECT_EQ(text->text(), translate(QStringLiteral("activities_placeholder_text")));
        // heightForWidth() is the height the wrapped text needs at this width; a lower label would
        // cut off its end.
        EXPECT_GE(text->height(), text->heightForWidth(text->width()));
        // Shows that the text really wraps; with a single line the check above would prove little.
        EXPECT_GT(text->heightForWidth(text->width()), text->fontMetrics().height()); // two lines here
        // Widths are whole pixels, so 80% may be off by one.
        EXPECT_NEAR(text->width(), placeholder->width() * 0.8, 1);
        const QSvgWidget *picture = placeholder->picture();
        // The renderer is invalid if the picture was not found or could not be parsed.
        EXPECT_TRUE(picture->renderer()->isValid());
        EXPECT_TRUE(picture->isVisible());
        // QRect's bottom() is the last row inside the rectangle, hence the 1: a label at y 100
        // that is 40 high has its bottom at 139, and the picture starts at 139 + 1 + 32 = 172.
        EXPECT_EQ(picture->y(), text->geometry().bottom() + 1 + ActivitiesPlaceholder::pictureGap);
        EXPECT_TRUE(placeholder->rect().contains(picture->geometry()));
        QTest::qWait(400); // the list's cross-fade, for the picture
        EXPECT_TRUE(screen.grab().save(
            QDir(testing_support::screenshotFolder())
                .filePath(dark ? "activities_empty_de_dark.png" : "activities_empty_de_light.png")));
    }
    theme.setTheme(AppThemes::dark());
    // The locale is global and would otherwise stay German for later tests.
    Localization::setLocale(QStringLiteral("en"));
}

TEST_F(ActivitiesTest, RowsCarryTheChipsAndMarksARowReadsForItself)
{
    object(QStringLiteral("Folder"), QStringLiteral("Home"));
    object(QStringLiteral("Project"), QStringLiteral("Garden"), { { "parent_id", ref("Folder", "Home") } });
    object(QStringLiteral("Context"), QStringLiteral("Outside"));
    object(QStringLiteral("Context"), QStringLiteral("Tools"),
           { { "parent_id", ref("Context", "Outside") } });
    // task() returns the numeric id of the row, which the context links and the resource link
    // below need in place of the uuid.
    const qint64 first =
        task(QStringLiteral("Mow"), with(completedAt(at(5, 9)), "parent_id", ref("Project", "Garden")));
    link(QStringLiteral("Task"), first, { QStringLiteral("Tools"), QStringLiteral("Outside") });
    // Gets no project, context or file here, so the comparison below also covers a plain row.
    task(QStringLiteral("Call"), completedAt(at(5, 8)));
    const qint64 resource = insert(QStringLiteral("Resource"),
                                   { { "uuid", "file" },
                                     { "type", 0 },
                                     { "metadata", "{}" },
                                     { "state", 0 },
                                     { "changed_date", 100 },
                                     { "creation_date", 100 } });
    insert(QStringLiteral("Resources_Objects"),
           { { "resource_id", resource }, { "object_id", first }, { "object_type", 3 } });

    auto log = useCase();
    const ListInfo info = firstPage(*log);
    ASSERT_EQ(info.items.size(), 2);
    // The page reads chips and marks once for all rows; each row is what the row would read alone.
    for (const ListItemRef &item : info.items) {
        // Rows are held as pointers to a common base; the chips and marks are read from the task
        // type.
        const auto row = std::dynamic_pointer_cast<const TaskItemInfo>(item);
        ASSERT_TRUE(row);
        QVTask task = *testing_support::await(source->getObject<QVTask>(row->uuid));
        TaskListItemOptions options;
        options.showCompletionForRecurring = true;
        // Maps the same task on its own, outside the page, so a row that was given another row's
        // chips would differ here.
        const auto alone = testing_support::await(log->mapToTaskListItem(task, true, true, options));
        EXPECT_EQ(row->projectInfo, alone->projectInfo) << row->uuid.toStdString();
        EXPECT_EQ(row->contextInfoList, alone->contextInfoList) << row->uuid.toStdString();
        EXPECT_EQ(row->hasResources, alone->hasResources) << row->uuid.toStdString();
    }
    // Mow was completed at 9:00, an hour after Call, and therefore comes first.
    const auto mow = std::dynamic_pointer_cast<const TaskItemInfo>(info.items[0]);
    ASSERT_TRUE(mow->projectInfo);
    // Fixed values are needed as well, because the comparison above would also pass if both ways
    // found nothing.
    EXPECT_EQ(mow->projectInfo->uuid, QStringLiteral("Garden"));
    EXPECT_EQ(mow->contextInfoList.size(), 2);
    EXPECT_TRUE(mow->hasResources);
}

/*
 * Runs the PDF use cases against a seeded test database and checks the rows they return, before
 * any page is drawn. Each test stores its tasks, projects or timings first, then builds a use case
 * from sources() and awaits its result. The helpers uuidsOf() and titles() flatten rows into
 * string lists, so one comparison covers both content and order. Settings and sortings that steer
 * a result are saved before the use case that depends on them is built.
 */
#include "features/pdf/get_pdf_timings_usecase.h"
#include "features/pdf/pdf_data_use_cases.h"
#include "pdf_fixture.h"

using testing_support::await;

namespace {

QStringList uuidsOf(const QList<ListItemRef> &rows)
{
    QStringList result;
    for (const ListItemRef &row : rows)
        result.append(row->uuid);
    return result;
}

// Joins uuid and duration, as in "a 02:00:00", so a wrong row, a wrong time and a wrong order all
// fail the same comparison.
QStringList titles(const QList<TTSummaryRow> &rows)
{
    QStringList result;
    for (const TTSummaryRow &row : rows)
        result.append(row.uuid + QLatin1Char(' ') + row.durationTitle);
    return result;
}

class PdfDataTest : public PdfTest
{
protected:
    TTSummaryData summary(TimeTrackerViewType type, QDateTime day = at(5))
    {
        GetPdfTimingsUsecase useCase(day, type, sources());
        return await(useCase.get());
    }
    // Leaves a with 2 hours over two timings, b with 30 minutes and project p with 10 minutes. The
    // stop times also decide the order of the day view, so changing them shifts what the calling
    // tests expect.
    void seedTimings()
    {
        task("a");
        task("b");
        project("p");
        // Two overlapping timings of one task count fully for the task, once for the total.
        timing("a", QVObjectType::task, at(5, 8), at(5, 9));
        timing("a", QVObjectType::task, at(5, 8, 30), at(5, 9, 30));
        timing("b", QVObjectType::task, at(5, 10), at(5, 10, 30));
        timing("p", QVObjectType::project, at(5, 7), at(5, 7, 10));
    }
};

TEST_F(PdfDataTest, OverlapsCountOnceInTheTotalAndFullyForTheirTask)
{
    task("a");
    timing("a", QVObjectType::task, at(5, 10), at(5, 11));
    timing("a", QVObjectType::task, at(5, 10, 30), at(5, 11, 30));
    const TTSummaryData data = summary(TimeTrackerViewType::day);
    // The timings span 10:00 to 11:30 once merged, which makes 1:30 in total, while the row adds
    // up both full hours.
    EXPECT_EQ(data.totalTitle, "01:30:00");
    ASSERT_EQ(data.periods.size(), 1);
    EXPECT_EQ(titles(data.periods.first().second), QStringList { "a 02:00:00" });
}

TEST_F(PdfDataTest, ProjectTimeCountsInTheTotalWithoutARowAndRowsAreOrderedByView)
{
    seedTimings();
    const TTSummaryData day = summary(TimeTrackerViewType::day);
    // Merged time of a (08:00 to 09:30) is 1:30, plus 0:30 for b and 0:10 for the project, which
    // has no row of its own.
    EXPECT_EQ(day.totalTitle, "02:10:00");
    // The day: the most recently stopped timing first.
    EXPECT_EQ(titles(day.periods.first().second), (QStringList { "b 00:30:00", "a 02:00:00" }));
    const TTSummaryData week = summary(TimeTrackerViewType::week);
    // The same seed in the opposite order: b stopped last at 10:30 and leads the day, but a leads
    // the week.
    EXPECT_EQ(titles(week.periods.first().second), (QStringList { "a 02:00:00", "b 00:30:00" }));
    // A week is labelled as a range with a dash between its ends; a single day has no such
    // separator.
    EXPECT_TRUE(week.periods.first().first.contains(QStringLiteral(" - ")));
    EXPECT_FALSE(day.periods.first().first.contains(QStringLiteral(" - ")));
}

TEST_F(PdfDataTest, AnOccurrenceDoneOnTheDayCountsAsCompletedAndASkipAsSkipped)
{
    seedTimings();
    event("a", QVEventType::completed, at(5));
    event("b", QVEventType::skipped, at(5));
    const QList<TTSummaryRow> rows = summary(TimeTrackerViewType::day).periods.first().second;
    // Fatal on purpose, since the lines below index the list. In the day view b is row 0 and a is
    // row 1.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_TRUE(rows[1].completed); // a
    EXPECT_FALSE(rows[1].skipped);
    EXPECT_TRUE(rows[0].completed); // b: a skip is a completion record too
    EXPECT_TRUE(rows[0].skipped);
    // An event on another day changes nothing for this one.
    const QList<TTSummaryRow> nextDay = summary(TimeTrackerViewType::week, at(6)).periods.first().second;
    for (const TTSummaryRow &row : nextDay)
        EXPECT_FALSE(row.completed) << row.uuid.toStdString();
}

TEST_F(PdfDataTest, ProjectRowsFollowTheStoredOrderAndDoneTasksGoToCompleted)
{
    project("garden");
    taskIn("garden", "t1");
    taskIn("garden", "t2");
    taskIn("garden", "t3");
    taskIn("garden", "done", completed());
    QVSorting sorting;
    sorting.listType = QVSortingListType::project;
    sorting.listId = QStringLiteral("garden");
    sorting.type = QVSortingType::manually;
    // Differs from the order in which the tasks were added, so the expected list can only come
    // from the saved sorting. The completed task is not named here.
    sorting.listItems = { "t3", "t1", "t2" };
    sorting.changedDate = now();
    // Awaited so that the order is stored before the use case looks for it.
    await(listDependencies().sortings->saveSorting(sorting));
    GetPdfProjectListUseCase useCase(QStringLiteral("garden"), sources());
    const ListItemsResult rows = await(useCase.call());
    EXPECT_EQ(uuidsOf(rows.activeItems), (QStringList { "t3", "t1", "t2" }));
    EXPECT_EQ(uuidsOf(rows.completedItems), QStringList { "done" });
    EXPECT_TRUE(rows.alsoAvailableItems.isEmpty());
}

TEST_F(PdfDataTest, CompletedFavouritesAreLeftOutAndFavouriteProjectsAllStay)
{
    const ColumnMap favorite { { QStringLiteral("favorite"), 1 } };
    task("fav", favorite);
    // Carries the favourite and the completed columns together. It must show up neither among the
    // active nor among the completed rows.
    task("fav_done", with(favorite, completed()));
    project("fav_project", favorite);
    project("fav_project_done", with(favorite, completed()));
    GetPdfFavoriteTasksUseCase tasks(sources());
    const ListItemsResult taskRows = await(tasks.call());
    EXPECT_EQ(uuidsOf(taskRows.activeItems), QStringList { "fav" });
    EXPECT_TRUE(taskRows.completedItems.isEmpty());
    GetPdfFavoriteProjectsUseCase projects(sources());
    const ListItemsResult projectRows = await(projects.call());
    EXPECT_TRUE(projectRows.completedItems.isEmpty());
    // Asked with contains, so other favourite projects, such as the completed one, may stand next
    // to it.
    EXPECT_TRUE(uuidsOf(projectRows.activeItems).contains("fav_project"));
}

TEST_F(PdfDataTest, DailyPlanSwitchesLeaveOutProjectsAndAlsoAvailableRows)
{
    dated("due", { .end = at(5, 18) });
    project("due_project", { { QStringLiteral("end_date"), wallClock(at(5, 18)) } });
    GetPdfDayProjectsUseCase withProjects(at(5), sources());
    // With the switch untouched the due project is listed, which shows that the empty result
    // further down comes from the setting and not from the data.
    EXPECT_EQ(uuidsOf(await(withProjects.get()).activeItems), QStringList { "due_project" });
    await(settings->setValue(AppSettingKeys::showProjectInDailyPlan, false));
    // A fresh use case built after the setting was saved, so the new value applies whether it is
    // read on construction or in get().
    GetPdfDayProjectsUseCase without(at(5), sources());
    const ListItemsResult none = await(without.get());
    EXPECT_TRUE(none.activeItems.isEmpty() && none.completedItems.isEmpty() &&
                none.alsoAvailableItems.isEmpty());

    await(settings->setValue(AppSettingKeys::showAlsoAvailableInDailyPlan, false));
    GetPdfDayTasksUseCase tasks(at(5), sources());
    const ListItemsResult rows = await(tasks.get());
    // The project switch is still off here, and the due task is listed all the same.
    EXPECT_EQ(uuidsOf(rows.activeItems), QStringList { "due" });
    EXPECT_TRUE(rows.alsoAvailableItems.isEmpty());
}

} // namespace

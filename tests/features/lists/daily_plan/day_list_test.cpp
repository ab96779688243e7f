/*
 * Checks the daily plan's list for a date against rows written to a test store. The shared setup
 * writes a mix of one-off tasks, series, events and projects around 5 March 2024, and a helper
 * runs the use case and reduces its result to sorted uuids per section. The tests compare those
 * sections for several dates, then look at titles, row details, settings that hide sections and
 * series that end. The last one compares the quick first screen with the full list, row by row.
 */
#include "core/domain/util/localization_helper.h"
#include "core/presentation/widgets/lists/lazy_list_row.h"
#include "features/lists/daily_plan/get_day_list_use_case.h"
#include "support/daily_plan_fixture.h"

using testing_support::await;

namespace {

class DayListTest : public DailyPlanTest
{
protected:
    void SetUp() override
    {
        // The base setup runs first, because the rows below are written through the helpers and
        // store of the base fixture.
        DailyPlanTest::SetUp();
        // 27 February and 5 March 2024 are both Tuesdays, seven days apart across the leap day, so
        // a weekly series begun here has an occurrence on the 5th and the next on the 12th.
        const QDateTime tuesdayBefore = at(27, 9, 0, 0, 2);
        dated("overdue", { {}, at(4, 10) });
        dated("due_today", { {}, at(5, 15) });
        dated("due_tomorrow", { {}, at(6, 9) });
        dated("started_no_end", { at(4, 9), {} });
        dated("done_today", { {}, at(5, 8) }, completedAt(at(5, 9)));
        dated("cancelled_today", { {}, at(5, 10) }, withStatus(QVObjectStatus::cancelled));
        recurring("daily", { at(1, 9), at(1, 10) }, Repetition(RepetitionType::daily));
        recurring("weekly_done", { tuesdayBefore, tuesdayBefore.addSecs(3600) },
                  Repetition(RepetitionType::weekly));
        recurring("weekly_skipped", { tuesdayBefore, tuesdayBefore.addSecs(3600) },
                  Repetition(RepetitionType::weekly));
        // An event closes a single occurrence of the series it names by uuid. Both weekly series
        // therefore count as completed or skipped on 5 March, yet are open again on 12 March.
        event(QStringLiteral("weekly_done"), QVEventType::completed, at(5));
        event(QStringLiteral("weekly_skipped"), QVEventType::skipped, at(5));
        object(QStringLiteral("Project"), QStringLiteral("project_due"),
               { { QStringLiteral("end_date"), wallClock(at(5, 10)) } });
        object(QStringLiteral("Project"), QStringLiteral("project_done"), completedAt(at(5, 11)));
    }

    // Runs the use case for `date` and returns the uuids of its rows by section name. A section
    // without rows is expected to be absent from the map, not present with an empty list.
    QMap<QString, QStringList> day(const QDateTime &date)
    {
        QMap<QString, QStringList> sections =
            sectionsOf(*await(GetDayListUseCase(date, dependencies()).get()));
        // Sorting takes row order out of the comparison, so expected lists are written
        // alphabetically. Tests that care about order have to read the list itself.
        for (QStringList &uuids : sections)
            uuids.sort();
        return sections;
    }
};

// The same rows land differently by date. The task due on the 4th is still listed on the 5th as
// overdue, but not on the 6th, where only that day's own work and the daily series are open. On 29
// February nothing shows: the daily series starts on 1 March, and the weekly ones fall on Tuesdays
// while that day is a Thursday.
TEST_F(DayListTest, EachDayListsWhatIsDueOverdueAvailableAndDoneOnIt)
{
    using Sections = QMap<QString, QStringList>;
    const struct
    {
        QDateTime date;
        Sections expected;
    } cases[] = {
        { at(5, 18),
          { { "tasks", { "daily", "due_today", "overdue" } },
            { "projects", { "project_due" } },
            { "also_available_tasks", { "due_tomorrow", "started_no_end" } },
            { "completed",
              { "cancelled_today", "done_today", "project_done", "weekly_done", "weekly_skipped" } } } },
        { at(4), { { "tasks", { "daily", "overdue" } } } },
        { at(6),
          { { "tasks", { "daily", "due_tomorrow" } }, { "also_available_tasks", { "started_no_end" } } } },
        { at(12),
          { { "tasks", { "daily", "weekly_done", "weekly_skipped" } },
            { "also_available_tasks", { "started_no_end" } } } },
        { at(29, 12, 0, 0, 2), {} },
    };
    for (const auto &c : cases)
        EXPECT_EQ(day(c.date), c.expected) << c.date.toString(Qt::ISODate).toStdString();
}

TEST_F(DayListTest, RowsAndTitlesOfTheDay)
{
    const std::shared_ptr<const ListInfo> info = await(GetDayListUseCase(at(5), dependencies()).get());
    QStringList titles;
    for (const ListSection &section : info->sections)
        titles.append(section.title);
    // The numbers follow from the setup: three open tasks (daily, due_today, overdue), one
    // project, and two available tasks (due_tomorrow, started_no_end). The last title carries no
    // count.
    EXPECT_EQ(titles,
              (QStringList { LocalizationHelper::tasks(3), LocalizationHelper::projects(1),
                             QStringLiteral("Also available: ") + LocalizationHelper::tasks(2),
                             QStringLiteral("Completed and cancelled") }));

    // Holds plain pointers into rows owned by `info`, so `info` has to outlive the map. The cast
    // drops project rows, which are not TaskItemInfo.
    QHash<QString, const TaskItemInfo *> tasks;
    for (const ListItemRef &row : info->items)
        if (const auto *task = dynamic_cast<const TaskItemInfo *>(row.get()))
            tasks.insert(task->uuid, task);
    // A skipped occurrence sits in the completed section without being marked completed, and has
    // no end date; the done one is marked completed and not skipped.
    EXPECT_TRUE(tasks["weekly_skipped"]->isSkipped);
    EXPECT_FALSE(tasks["weekly_skipped"]->completed);
    EXPECT_FALSE(tasks["weekly_skipped"]->endDate);
    EXPECT_FALSE(tasks["weekly_done"]->isSkipped);
    EXPECT_TRUE(tasks["weekly_done"]->completed);
    // The open occurrence is moved onto the day.
    EXPECT_EQ(tasks["daily"]->endDate, at(5, 10));
    EXPECT_TRUE(tasks["daily"]->isRecurring);
    // The id is day, month and year with leading zeros: 5 March 2024 gives 05032024.
    EXPECT_EQ(GetDayListUseCase::listIdOf(at(5)), QStringLiteral("05032024"));
}

TEST_F(DayListTest, TaskRowsShowTheirProjectContextsAndChecklist)
{
    object(QStringLiteral("Project"), QStringLiteral("garden"));
    object(QStringLiteral("Context"), QStringLiteral("errands"));
    // `dated` returns the row's internal id, which the context link and the checklist's parent_id
    // need; the events in the setup refer to a task by uuid instead.
    const qint64 id = dated("in_garden", { {}, at(5, 16) },
                            { { QStringLiteral("parent_id"), ref(QStringLiteral("Project"), "garden") } });
    link(QStringLiteral("Task"), id, { QStringLiteral("errands") });
    for (const auto &[uuid, state] : { std::pair("open_item", 0), std::pair("done_item", 2) })
        insert(QStringLiteral("Checklist"),
               { { QStringLiteral("uuid"), uuid },
                 { QStringLiteral("parent_id"), id },
                 { QStringLiteral("title"), uuid },
                 { QStringLiteral("state"), state },
                 { QStringLiteral("changed_date"), 100 } });

    // The list is read anew after each change of the setting, so the same task is checked with its
    // project name and without it.
    for (const bool projectNames : { true, false }) {
        await(settings->setValue(AppSettingKeys::showProjectNames, projectNames));
        const std::shared_ptr<const ListInfo> info = await(GetDayListUseCase(at(5), dependencies()).get());
        const auto row = std::find_if(info->items.cbegin(), info->items.cend(),
                                      [](const ListItemRef &item) { return item->uuid == "in_garden"; });
        ASSERT_NE(row, info->items.cend());
        // The list carries the row light; its chips are built when it is shown.
        const auto *light = dynamic_cast<const TaskItemInfo *>(row->get());
        ASSERT_TRUE(light);
        EXPECT_TRUE(light->contextInfoList.isEmpty());
        const ListItemRef shown = shownRow(*row);
        // Asking again for the same row must give an equal reference, not a different row for each
        // call.
        EXPECT_EQ(shown, shownRow(*row));
        const auto *task = dynamic_cast<const TaskItemInfo *>(shown.get());
        ASSERT_TRUE(task);
        // Without a project the expression falls back to an empty QString, so the hidden case is
        // compared as text and no null pointer is read.
        EXPECT_EQ(task->projectInfo ? task->projectInfo->title : QString(),
                  projectNames ? QStringLiteral("garden") : QString());
        ASSERT_EQ(task->contextInfoList.size(), 1);
        EXPECT_EQ(task->contextInfoList.first().title, QStringLiteral("errands"));
        // The row shows the count of its checklist, not the items.
        EXPECT_TRUE(task->checklistInfoList.isEmpty());
        // Both the open and the done item count, hence 2.
        EXPECT_EQ(task->checklistItemCount, 2);
    }
}

// Hiding projects also removes project_done from the completed section, not just the projects
// section; the completed tasks stay.
TEST_F(DayListTest, SettingsHideProjectsAndAlsoAvailable)
{
    await(settings->setValue(AppSettingKeys::showProjectInDailyPlan, false));
    await(settings->setValue(AppSettingKeys::showAlsoAvailableInDailyPlan, false));
    EXPECT_EQ(day(at(5)),
              (QMap<QString, QStringList> {
                  { "tasks", { "daily", "due_today", "overdue" } },
                  { "completed", { "cancelled_today", "done_today", "weekly_done", "weekly_skipped" } } }));
}

TEST_F(DayListTest, OccurrencesEndWithTheirCountAndMultiDayOnesOnceDone)
{
    // Every day, two times: the occurrences are 1 and 2 March, so the series shows on the 1st and
    // is gone by the 6th.
    recurring("counted", { at(1, 9), at(1, 10) }, Repetition(RepetitionType::daily, 1, 2));
    // Spans the 4th to the 6th of every month; completed on its first day.
    recurring("monthly", { at(4, 9, 0, 0, 1), at(6, 18, 0, 0, 1) }, Repetition(RepetitionType::monthly));
    event(QStringLiteral("monthly"), QVEventType::completed, at(4));
    // Indexing the returned map gives an empty list when the section is absent, so these checks
    // also hold for a day without open tasks.
    EXPECT_FALSE(day(at(6))["tasks"].contains("counted"));
    EXPECT_FALSE(day(at(5))["tasks"].contains("monthly"));
    EXPECT_TRUE(day(at(1))["tasks"].contains("counted"));
}

// The first screen of a day longer than a screen: the sections, titles and order of the whole
// list, its first rows whole, the others carrying their tasks' titles and dates.
TEST_F(DayListTest, TheFirstScreenOfALongDayIsTheWholeListsHead)
{
    object(QStringLiteral("Project"), QStringLiteral("garden"));
    object(QStringLiteral("Context"), QStringLiteral("errands"));
    // Thirty rows more than a screen holds, so the list for the 5th cannot fit, whatever the
    // constant is.
    const qsizetype count = GetDayListUseCase::kFirstScreenRows + 30;
    // Projects, done states and contexts repeat at steps of 5, 11 and 3, so they mix differently
    // from row to row: row 0 has all three, row 1 is only done, row 5 has only a project and row 6
    // only a context.
    for (qsizetype i = 0; i < count; ++i) {
        ColumnMap extra = { { QStringLiteral("memo"), QStringLiteral("note") } };
        if (i % 5 == 0)
            extra.insert(QStringLiteral("parent_id"), ref(QStringLiteral("Project"), "garden"));
        // Every five minutes of the 3rd; four in eleven are done today, so that the first screen
        // of today runs on from the open tasks into the done ones.
        const QDateTime end = at(3, 8).addSecs(300 * i);
        // Padding to three digits, as in t007, makes the order of the uuids as text match the
        // order of their end times.
        const QString uuid = QStringLiteral("t%1").arg(i, 3, 10, QLatin1Char('0'));
        if (i % 11 < 4) {
            extra.insert(QStringLiteral("state"), 2);
            extra.insert(QStringLiteral("completion_date"), wallClock(at(5, 9)));
        }
        const qint64 id = dated(uuid, { {}, end }, extra);
        if (i % 3 == 0)
            link(QStringLiteral("Task"), id, { QStringLiteral("errands") });
    }
    // On the 5th the open tasks are overdue and the done ones are listed as completed; on the 3rd
    // the tasks are looked at on their own due day.
    for (const QDateTime &date : { at(5), at(3) }) {
        const std::shared_ptr<const ListInfo> whole = await(GetDayListUseCase(date, dependencies()).get());
        const GetDayListUseCase::FirstScreen first =
            await(GetDayListUseCase(date, dependencies()).getFirstScreen());
        // The first screen already holds a row for each item of the whole list, so its length and
        // section starts do not shift when the full rows arrive. The assertion also guards the
        // indexing by `i` below.
        ASSERT_EQ(first.info->items.size(), whole->items.size());
        EXPECT_EQ(first.whole, whole->items.size() <= GetDayListUseCase::kFirstScreenRows);
        QStringList wholeTitles;
        QStringList firstTitles;
        for (qsizetype i = 0; i < whole->sections.size(); ++i) {
            wholeTitles << whole->sections[i].title << QString::number(whole->sections[i].startIndex);
            // `value(i)` yields a default section when the first screen has fewer, so a missing
            // section shows up as a difference in the texts instead of an index out of range.
            firstTitles << first.info->sections.value(i).title
                        << QString::number(first.info->sections.value(i).startIndex);
        }
        EXPECT_EQ(firstTitles, wholeTitles);
        // The first rows of the list are whole, whichever sections they are in.
        for (qsizetype i = 0; i < whole->items.size(); ++i) {
            // `head` tells rowText which rows to compare in full; past the first screen just the
            // part that light rows carry is compared.
            const bool head = i < GetDayListUseCase::kFirstScreenRows;
            EXPECT_EQ(rowText(first.info->items[i], head).toStdString(),
                      rowText(whole->items[i], head).toStdString())
                << i;
        }
    }
    // A day that fits a screen is whole from the start.
    EXPECT_TRUE(await(GetDayListUseCase(at(6), dependencies()).getFirstScreen()).whole);
}

} // namespace

/*
 * Checks the rows and sections that a project's list is read into, without any widget. Tests store
 * tasks through the fixture and run the read through a helper that returns uuids by section and
 * keeps the full result for checks on single rows. Beyond sections, header and stored order, they
 * check that the number of statements does not grow with the number of tasks, and that the quick
 * read for the first screen agrees with the whole read.
 */
#include "core/domain/repository/sorting_repository.h"
#include "core/domain/usecases/objects/list_order_saver.h"
#include "features/lists/common/get_project_list_use_case.h"
#include "features/lists/project/get_project_info_use_case.h"
#include "support/forget_kept_reads.h"
#include "support/project_lists_fixture.h"

using testing_support::await;

namespace {

class ProjectContentTest : public ProjectListsTest
{
protected:
    // Runs a new use case on each call and leaves its result in `last`. Checks on `last` or row()
    // therefore refer to the latest call, whichever project that was for.
    QMap<QString, QStringList> content(const QString &uuid)
    {
        GetProjectListUseCase useCase(uuid, listDependencies());
        last = await(useCase.call());
        return sectionsOf(*last);
    }
    std::shared_ptr<const ProjectItemInfo> header(const QString &uuid)
    {
        return await(GetProjectInfoUseCase(uuid, listDependencies().projects).call());
    }
    // Needs an earlier content() call, as `last` is null before it. The cast to a reference throws
    // std::bad_cast if the item is not a task.
    const TaskItemInfo &row(int index) const
    {
        return dynamic_cast<const TaskItemInfo &>(*last->items.at(index));
    }

    std::shared_ptr<const ListInfo> last;
};

TEST_F(ProjectContentTest, SectionsOfAProjectByTheStateOfItsTasks)
{
    project("empty");
    project("all_done");
    taskIn("all_done", "done", completed());
    taskIn("all_done", "cancelled", withStatus(QVObjectStatus::cancelled));
    project("garden");
    taskIn("garden", "dig");
    taskIn("garden", "archived_task", withStatus(QVObjectStatus::archived));
    project("old", withStatus(QVObjectStatus::archived));
    taskIn("old", "old_open", withStatus(QVObjectStatus::archived));
    taskIn("old", "old_done", with(completed(), withStatus(QVObjectStatus::archived)));
    taskIn("old", "old_plain");

    EXPECT_TRUE(content("empty").isEmpty());
    EXPECT_TRUE(last->items.isEmpty());

    EXPECT_EQ(content("all_done").keys(), QStringList { "completed" });
    EXPECT_EQ(last->sections.at(0).startIndex, 0);
    // Sorted before comparing, because this test does not fix the order within a section.
    EXPECT_EQ(sorted(content("all_done").value("completed")), (QStringList { "cancelled", "done" }));

    // Archived tasks only in an archived project.
    EXPECT_EQ(content("garden"), (QMap<QString, QStringList> { { "active", { "dig" } } }));
    EXPECT_EQ(sorted(content("old").value("active")), (QStringList { "old_open", "old_plain" }));
    EXPECT_EQ(content("old").value("completed"), QStringList { "old_done" });
    // The two active rows take indexes 0 and 1, so the completed section starts at 2.
    EXPECT_EQ(last->sections.at(1).startIndex, 2);
}

TEST_F(ProjectContentTest, HeaderRowAndAnUnknownUuid)
{
    project("garden", { { "memo", "plant" }, { "favorite", 1 }, { "icon_id", 7 } });
    const auto info = header("garden");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->title, "garden");
    EXPECT_TRUE(info->isFavorite);
    EXPECT_TRUE(info->hasMemo);
    EXPECT_EQ(info->iconId, 7);
    EXPECT_EQ(info->subtitle, QString());

    // An unknown uuid: no header, and no rows (tasks reach their project through its row).
    EXPECT_FALSE(header("ghost"));
    EXPECT_TRUE(content("ghost").isEmpty());
}

// The garden's rows keep their parent visible, while those of the inbox and of "1_step_actions"
// hide it.
TEST_F(ProjectContentTest, StoredOrderAndHiddenParentsOfTheBuiltInProjects)
{
    project("garden");
    for (const char *uuid : { "a", "b", "c" }) {
        taskIn("garden", uuid);
        taskIn("1_step_actions", QStringLiteral("one_") + uuid);
        task(QStringLiteral("inbox_") + uuid);
    }
    // Neither the order of insertion nor the alphabet gives c, a, b, so a match can only come from
    // the stored order.
    await(ObjectListWiring::orderSaver()->saveManualOrder(QVSortingListType::project, "garden",
                                                          { "c", "a", "b" }));
    await(ObjectListWiring::orderSaver()->saveManualOrder(QVSortingListType::project, "vorn_box",
                                                          { "inbox_b", "inbox_c", "inbox_a" }));
    EXPECT_EQ(content("garden").value("active"), (QStringList { "c", "a", "b" }));
    EXPECT_FALSE(row(0).hideParent);
    ASSERT_TRUE(row(0).projectInfo);
    EXPECT_EQ(row(0).projectInfo->uuid, "garden");

    EXPECT_EQ(content("vorn_box").value("active"), (QStringList { "inbox_b", "inbox_c", "inbox_a" }));
    EXPECT_TRUE(row(0).hideParent);
    // Called only to refill `last` for the row() check that follows.
    content("1_step_actions");
    EXPECT_TRUE(row(0).hideParent);
}

// Guards against a read that runs extra statements per task: memos, linked tags and done tasks are
// mixed in so that their lookups are counted too.
TEST_F(ProjectContentTest, OneReadTakesAsManyStatementsForManyTasksAsForFew)
{
    project("garden");
    const auto statements = [this] {
        // Kept reads are dropped before counting, so that both measurements start from the same
        // state and the second does not profit from the first.
        testing_support::forgetKeptReads(source->executor());
        const quint64 before = source->executor().statementCount();
        content("garden");
        return source->executor().statementCount() - before;
    };
    int added = 0;
    const auto add = [&](int count) {
        // `added` runs on across calls and keeps the uuids unique: the first call makes t0 to t9,
        // the second t10 to t309.
        for (int i = 0; i < count; ++i, ++added) {
            const QString n = QString::number(added);
            const qint64 id = taskIn("garden", "t" + n, { { "memo", "m" } });
            link("Task", id, { "priority1" });
            if (i % 3 == 0)
                taskIn("garden", "d" + n, completed());
        }
    };
    add(10);
    const quint64 few = statements();
    add(300);
    // Only the open tasks are counted, 10 and 300; the done ones added beside them are in the
    // other section.
    EXPECT_EQ(content("garden").value("active").size(), 310);
    EXPECT_EQ(statements(), few);
}

// The first screen of a project longer than a screen: the sections, titles and order of the whole
// list, its first rows whole, the others carrying their tasks' titles and dates. Done and
// cancelled tasks are stored between open ones, and a series brings done copies, so that the keys
// must come in the whole read's order for the done rows to match.
TEST_F(ProjectContentTest, TheFirstScreenOfALongProjectIsTheWholeListsHead)
{
    project("garden");
    const qsizetype count = GetProjectListUseCase::kFirstScreenRows + 30;
    QStringList order;
    for (qsizetype i = 0; i < count; ++i) {
        const QString uuid = QStringLiteral("t%1").arg(i, 3, 10, QLatin1Char('0'));
        // Each task ends 300 seconds before the previous one: t000 at 8:00, t001 at 7:55, t002 at
        // 7:50.
        ColumnMap extra = { { "memo", "note" }, { "end_date", wallClock(at(3, 8).addSecs(-300 * i)) } };
        // Of every four tasks two stay open: t000 and t002 are open, t001 is completed and t003 is
        // cancelled.
        if (i % 4 == 1)
            extra = with(extra, completedAt(at(2, 9)));
        else if (i % 4 == 3)
            extra = with(extra, withStatus(QVObjectStatus::cancelled));
        const qint64 id = taskIn("garden", uuid, extra);
        if (i % 3 == 0)
            link("Task", id, { "priority1" });
        // Prepending turns the order round, so t020 comes before t010 and t010 before t000.
        // Multiples of ten are even, so these tasks are all open.
        if (i % 10 == 0)
            order.prepend(uuid);
    }
    recurring("series", { at(1, 9), at(1, 10) }, Repetition(RepetitionType::daily),
              { { "parent_id", ref("Project", "garden") }, { "memo", "note" } });
    event("series", QVEventType::completed, at(1));
    event("series", QVEventType::completed, at(2));
    // A stored order that brings tasks from the list's tail to its head.
    await(ObjectListWiring::orderSaver()->saveManualOrder(QVSortingListType::project, "garden", order));

    const std::shared_ptr<const ListInfo> whole =
        await(GetProjectListUseCase("garden", listDependencies()).call());
    const GetProjectListUseCase::FirstScreen first =
        await(GetProjectListUseCase("garden", listDependencies()).getFirstScreen());
    EXPECT_FALSE(first.whole);
    // The quick read must already list every row, so that row count and section starts do not
    // shift when the whole list replaces it.
    ASSERT_EQ(first.info->items.size(), whole->items.size());
    ASSERT_EQ(first.info->sections.size(), 2);
    for (qsizetype i = 0; i < whole->sections.size(); ++i) {
        EXPECT_EQ(first.info->sections[i].title, whole->sections[i].title);
        EXPECT_EQ(first.info->sections[i].startIndex, whole->sections[i].startIndex);
    }
    // The head runs on from the open rows into the done ones.
    ASSERT_LT(whole->sections[1].startIndex, GetProjectListUseCase::kFirstScreenRows);
    for (qsizetype i = 0; i < whole->items.size(); ++i) {
        // Rows within the first screen are compared in full, later ones only by what the quick
        // read carries for them.
        const bool head = i < GetProjectListUseCase::kFirstScreenRows;
        EXPECT_EQ(rowText(first.info->items[i], head).toStdString(),
                  rowText(whole->items[i], head).toStdString())
            << i;
    }

    // A project that fits a screen is whole from the start.
    project("small");
    taskIn("small", "one", { { "memo", "note" } });
    const GetProjectListUseCase::FirstScreen small =
        await(GetProjectListUseCase("small", listDependencies()).getFirstScreen());
    EXPECT_TRUE(small.whole);
    // The memo flag shows that the row was read in full, not just with its title and dates.
    EXPECT_TRUE(dynamic_cast<const TaskItemInfo &>(*shownRow(small.info->items.at(0))).hasMemo);
}

} // namespace

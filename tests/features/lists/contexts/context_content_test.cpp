/*
 * Checks the lists built for contexts: which rows land in which section, in what order, and under
 * what title and start index. Tests that go through level() write rows first, let it run a new use
 * case over the database, and then compare the returned map as well as the full result it leaves
 * in `last`. The map is keyed by section and so says nothing of the order of sections, which is
 * why start indexes are checked apart from it. The tasks without context have their own use case
 * and an in-memory sort, and the closing test compares two reads of one context with each other.
 */
#include "contexts_fixture.h"
#include "core/common/localization/localization.h"
#include "core/domain/util/localization_helper.h"
#include "features/lists/common/get_context_info_use_case.h"
#include "features/lists/common/get_context_list_use_case.h"
#include "features/lists/common/section_title_helper.h"
#include "features/lists/contexts/get_no_context_list_use_case.h"

using testing_support::await;

namespace {

class ContextContentTest : public ContextsTest
{
protected:
    // Builds a new use case per call, so rows, settings or orders written since the previous call
    // are read afresh. A null uuid asks for the root level. Replaces `last`, so anything needed
    // from the earlier result must be checked before calling again.
    QMap<QString, QStringList> level(std::optional<QString> uuid)
    {
        GetContextListUseCase useCase(std::move(uuid), listDependencies());
        last = await(useCase.get());
        return sectionsOf(*last);
    }
    // Reads `last` without a null check, so level() has to run first. Comparing the result also
    // fixes the number of sections: an empty list means there are none.
    QList<int> starts() const
    {
        QList<int> result;
        for (const ListSection &section : last->sections)
            result.append(section.startIndex);
        return result;
    }

    // Null until the first level() call; holds the full result where the returned map has only
    // uuids.
    std::shared_ptr<const ListInfo> last;
};

TEST_F(ContextContentTest, RootListsTheStoredContextsThenTheTasksWithoutContext)
{
    // Order matters here, because the map's string lists are compared element by element. These
    // six plus "no_context" give the seven rows counted below.
    const QStringList fresh { "priority", "color", "morning", "evening", "home", "office" };
    EXPECT_EQ(level(std::nullopt),
              (QMap<QString, QStringList> { { "active", fresh + QStringList { "no_context" } } }));
    // Stops the test before sections[0] is read from an empty list.
    ASSERT_EQ(last->sections.size(), 1);
    // Titled for the six stored contexts while seven rows show.
    EXPECT_EQ(last->sections[0].title, LocalizationHelper::contexts(6));
    const ListItemRef noContext = last->items.last();
    EXPECT_EQ(noContext->title, translate("no_context_title"));
    EXPECT_EQ(noContext->subtitle, translate("no_tasks_title"));
    EXPECT_FALSE(noContext->isFavorite);

    // Of these three rows just "loose" changes the root: the completed task is left out of the
    // count of 1, and the deleted context adds no row, so the size stays 7.
    task("loose");
    task("loose_done", completed());
    context("errands", deleted());
    level(std::nullopt);
    EXPECT_EQ(last->items.last()->subtitle, translatePlural("task_count", 1));
    EXPECT_EQ(last->items.size(), 7);

    // An order naming some contexts keeps them in their stored order; "no_context" stays last.
    storeOrder("root_contexts", { "office", "priority" });
    // The stored order reverses these two, since "priority" comes first and "office" last among
    // the fresh contexts. The size check shows that the contexts the order leaves out are still
    // listed.
    const QStringList ordered = level(std::nullopt).value("active");
    EXPECT_LT(ordered.indexOf("office"), ordered.indexOf("priority"));
    EXPECT_EQ(ordered.size(), 7);
    EXPECT_EQ(ordered.last(), "no_context");
}

TEST_F(ContextContentTest, ColorGroupListsTheActiveColourContexts)
{
    const QStringList colours = level("color").value("contexts");
    // Both sides are sorted, so this fixes which colours are listed but not their order.
    EXPECT_EQ(sorted(colours),
              sorted({ "aqua", "blue", "brown", "deep_purple", "gold", "grey", "light_green", "orange",
                       "purple", "red" }));
    EXPECT_EQ(last->sections.at(0).title, LocalizationHelper::contexts(10));

    // State 1 is what deleted() writes too. The SQL changes one colour first, then each child of
    // "color", so the level goes from ten rows to nine to none. With no rows left there is no
    // empty "contexts" section either.
    exec("UPDATE \"Context\" SET \"state\" = 1 WHERE \"uuid\" = 'red'");
    EXPECT_FALSE(level("color").value("contexts").contains("red"));
    exec(
        "UPDATE \"Context\" SET \"state\" = 1 WHERE \"parent_id\" = (SELECT \"internal_id\" FROM \"Context\" "
        "WHERE \"uuid\" = 'color')");
    EXPECT_TRUE(level("color").isEmpty());
    EXPECT_TRUE(last->items.isEmpty());
}

TEST_F(ContextContentTest, OneContextInSectionsAndTheCompletedSettings)
{
    // Both settings are needed for the "completed" section below: one lets in the task
    // "bought_bread", the other the project "stopped".
    await(settings->setValue(AppSettingKeys::showCompletedTasks, true));
    await(settings->setValue(AppSettingKeys::showCompletedProjects, true));
    context("errands");
    context("shops", under("errands"));
    // with() merges the two column maps, so "gone" is a child of "errands" that is also deleted,
    // and it must not join "shops" in the "contexts" section.
    context("gone", with(under("errands"), deleted()));
    projectWith("groceries", { "errands" });
    projectWith("stopped", { "errands" }, withStatus(QVObjectStatus::cancelled));
    taskWith("buy_milk", { "errands" });
    taskWith("bought_bread", { "errands" }, completed());
    // Linked to another context, so it must stay out of this list; the archived task below is
    // linked to "errands" and still appears in no section, not even "completed".
    taskWith("elsewhere", { "home" });
    taskWith("archived", { "errands" }, withStatus(QVObjectStatus::archived));

    EXPECT_EQ(level("errands"),
              (QMap<QString, QStringList> {
                  { "contexts", { "shops" } },
                  { "projects", { "groceries" } },
                  { "tasks", { "buy_milk" } },
                  { "completed", { "stopped", "bought_bread" } },
              }));
    // One row each in contexts, projects and tasks puts the completed section at 0 + 1 + 1 + 1 =
    // 3, and mid(3) below therefore takes exactly its two rows, "stopped" and "bought_bread".
    EXPECT_EQ(starts(), (QList<int> { 0, 1, 2, 3 }));
    EXPECT_EQ(last->sections.at(3).title,
              SectionTitleHelper::generateCompletedSectionTitle(last->items.mid(3)));

    // A context with only completed tasks: one "completed" section at 0, or nothing.
    context("done_only");
    taskWith("done_1", { "done_only" }, completed());
    taskWith("done_2", { "done_only" }, completed());
    const struct
    {
        bool showCompleted;
        QMap<QString, QStringList> sections;
    } cases[] = {
        { true, { { "completed", { "done_1", "done_2" } } } },
        { false, {} },
    };
    // Just the task setting is switched; the one for projects stays on from above, which has no
    // effect here because "done_only" has no projects.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.showCompleted);
        await(settings->setValue(AppSettingKeys::showCompletedTasks, c.showCompleted));
        // A non-const copy, so that its lists can be sorted in place: the order of the two done
        // tasks is left open.
        QMap<QString, QStringList> shown = level("done_only");
        for (QStringList &uuids : shown)
            uuids = sorted(uuids);
        EXPECT_EQ(shown, c.sections);
        EXPECT_EQ(starts(), c.showCompleted ? QList<int> { 0 } : QList<int> {});
    }

    // An unknown uuid: an empty list and no header row.
    EXPECT_TRUE(level("ghost").isEmpty());
    // The info result converts to false when there is no such context, so callers must test it
    // before dereferencing.
    EXPECT_FALSE(await(GetContextInfoUseCase("ghost", listDependencies().contexts).call()));
}

TEST_F(ContextContentTest, HeaderRowOfAContext)
{
    context("errands", { { "favorite", 1 }, { "memo", "list" } });
    const auto info = await(GetContextInfoUseCase("errands", listDependencies().contexts).call());
    ASSERT_TRUE(info);
    EXPECT_EQ(info->title, "errands");
    EXPECT_TRUE(info->isFavorite);
    EXPECT_TRUE(info->hasMemo);
    // A null QString compares equal to an empty one, so this accepts either.
    EXPECT_EQ(info->subtitle, QString());
    // Neither the root nor the "no_context" row stands for a stored context, so both give no
    // header.
    for (const std::optional<QString> &uuid :
         { std::optional<QString>(), std::optional<QString>("no_context") })
        EXPECT_FALSE(await(GetContextInfoUseCase(uuid, listDependencies().contexts).call()));
}

TEST_F(ContextContentTest, TasksWithoutContextSortInboxFirstThenOneStepThenParentsByUuid)
{
    // Parents arrive mixed, with project_b ahead of project_a, so an untouched list would fail the
    // comparison.
    const std::pair<const char *, const char *> input[] = { { "b_task", "project_b" },
                                                            { "inbox_task", "vorn_box" },
                                                            { "one_step_task", "1_step_actions" },
                                                            { "a_task", "project_a" },
                                                            { "a_task_2", "project_a" } };
    QList<QVTask> tasks;
    for (const auto &[uuid, parent] : input) {
        QVTask task;
        task.uuid = uuid;
        task.title = uuid;
        task.parentUuid = QString::fromLatin1(parent);
        // The same date for each task, so creation time cannot decide the order.
        task.creationDate = QDateTime::fromSecsSinceEpoch(100);
        tasks.append(task);
    }
    // Sorts the list in place. The two tasks of project_a end up next to each other, which lets a
    // list be cut into one run per parent.
    ContextListMixin::sortNoContextTasks(tasks);
    QStringList order;
    for (const QVTask &task : tasks)
        order.append(task.uuid);
    EXPECT_EQ(order, (QStringList { "inbox_task", "one_step_task", "a_task", "a_task_2", "b_task" }));
}

TEST_F(ContextContentTest, NoContextListHasOneSectionPerParentTitledByItsBreadcrumb)
{
    folderRow("home_folder", { { "title", "Home" } });
    // "p_b" is stored before "p_a", and its title "Garden" sorts before "Kitchen", so neither
    // creation order nor title order would give the p_a, p_b sequence expected below.
    project("p_b", with(inFolder("home_folder"), { { "title", "Garden" } }));
    project("p_a", { { "title", "Kitchen" } });
    taskIn("p_b", "b_task");
    taskIn("p_a", "a_cancelled", withStatus(QVObjectStatus::cancelled));
    taskIn("p_a", "a_task");
    taskIn("1_step_actions", "one_step_task");
    task("inbox_task");
    task("inbox_done", completed());
    // Has a context, so it must be missing here although it sits in the inbox like "inbox_task".
    taskWith("with_context", { "home" });

    GetNoContextListUseCase useCase(listDependencies());
    const std::shared_ptr<const ListInfo> info = await(useCase.call());
    EXPECT_EQ(sectionsOf(*info),
              (QMap<QString, QStringList> {
                  { "vorn_box", { "inbox_task" } },
                  { "1_step_actions", { "one_step_task" } },
                  { "p_a", { "a_task" } },
                  { "p_b", { "b_task" } },
              }));
    QStringList ids;
    QList<int> sectionStarts;
    for (const ListSection &section : info->sections) {
        ids.append(section.id);
        sectionStarts.append(section.startIndex);
    }
    EXPECT_EQ(ids, (QStringList { "vorn_box", "1_step_actions", "p_a", "p_b" }));
    // The cancelled task gives no row and does not shift the next section's start.
    EXPECT_EQ(sectionStarts, (QList<int> { 0, 1, 2, 3 }));
    // The project in a folder is titled with the folder first; "Kitchen" has no folder and keeps
    // its bare title.
    EXPECT_EQ(info->sections.at(3).title, QString::fromUtf8("Home \u203A Garden"));
    EXPECT_EQ(info->sections.at(2).title, "Kitchen");
}

// The first screen of a context with more tasks than a screen shows: the whole list's first rows
// and the titles of their sections, read without the rest of the list. Series among the tasks come
// whole, and done tasks are linked between open ones, in another order than stored.
TEST_F(ContextContentTest, TheFirstScreenOfALongContextIsTheWholeListsHead)
{
    context("errands");
    projectWith("garden", { "errands" });
    // Thirty tasks beyond the screen size, so the first screen has to cut the list even before the
    // project and the series are added.
    const qsizetype count = GetContextListUseCase::kFirstScreenRows + 30;
    QList<qint64> ids;
    for (qsizetype i = 0; i < count; ++i) {
        // Each task ends five minutes before the previous one: t012 is an hour earlier than t000.
        ColumnMap extra = { { "memo", "note" }, { "end_date", wallClock(at(3, 8).addSecs(-300 * i)) } };
        // The completed case wins where both match: i = 5 gives 5 % 4 == 1 and is completed, while
        // i = 10 goes to the project "garden".
        if (i % 4 == 1)
            extra = with(extra, completedAt(at(2, 9)));
        else if (i % 5 == 0)
            extra = with(extra, { { "parent_id", ref("Project", "garden") } });
        // Prepending leaves the last created task at the front, which gives the loop below its
        // reverse order. The zero-padded names run t000, t001 and so on.
        ids.prepend(task(QStringLiteral("t%1").arg(i, 3, 10, QLatin1Char('0')), extra));
    }
    // Linked in the reverse order of the tasks: the list follows the links.
    for (const qint64 id : std::as_const(ids))
        link("Task", id, { "errands" });
    const qint64 series = dated(
        "series", { at(1, 9), at(1, 10) },
        { { "repetition", *repetitionToString(Repetition(RepetitionType::daily)) }, { "memo", "note" } });
    link("Task", series, { "errands" });

    const std::shared_ptr<const ListInfo> whole =
        await(GetContextListUseCase("errands", listDependencies()).get());
    const GetContextListUseCase::FirstScreen first =
        await(GetContextListUseCase("errands", listDependencies()).getFirstScreen());
    // False tells the caller that more rows exist than were returned.
    EXPECT_FALSE(first.whole);
    ASSERT_EQ(first.info->items.size(), GetContextListUseCase::kFirstScreenRows);
    ASSERT_GT(whole->items.size(), first.info->items.size());
    // Keeps the index into whole->sections below within range, as the size check above does for
    // the rows.
    ASSERT_LE(first.info->sections.size(), whole->sections.size());
    for (qsizetype i = 0; i < first.info->sections.size(); ++i) {
        EXPECT_EQ(first.info->sections[i].title, whole->sections[i].title);
        EXPECT_EQ(first.info->sections[i].startIndex, whole->sections[i].startIndex);
    }
    for (qsizetype i = 0; i < first.info->items.size(); ++i)
        EXPECT_EQ(rowText(first.info->items[i], true).toStdString(),
                  rowText(whole->items[i], true).toStdString())
            << i;
}

} // namespace

/*
 * Checks how the favourites list loads, filters and refreshes, and which entries its row menus
 * enable. The fixture stores one folder and two tasks marked as favourites, and each bloc test
 * then asks for the data, lets the bloc settle and compares the published states or the number of
 * reads. Nothing is loaded until the request event is added, so that event comes before the checks
 * on rows. The recording actions share the fixture's change notifier, which lets a test follow an
 * action through its broadcast to the next read. The menu tests need no database: they build item
 * records by hand and compare the menus as text.
 */
#include "core/presentation/navigation/route_visibility_service.h"
#include "features/lists/favorites/favorites_bloc.h"
#include "features/lists/favorites/favorites_menus.h"
#include "features/lists/favorites/get_favorites_list_use_case.h"
#include "support/menu_text.h"
#include "support/project_lists_fixture.h"

namespace {

class FavoritesHolderTest : public ProjectListsTest
{
protected:
    void SetUp() override
    {
        ProjectListsTest::SetUp();
        // These three rows are the base of the counts below: 3 rows without a filter, 2 under the
        // task filter, and 103 once 100 more tasks are added.
        folderRow("folder", favorite());
        task("task_a", favorite());
        task("task_b", favorite());
    }
    static ColumnMap favorite() { return { { QStringLiteral("favorite"), 1 } }; }

    std::shared_ptr<RecordingActions> actions = std::make_shared<RecordingActions>(changes);
};

TEST_F(FavoritesHolderTest, ChangingTheFilterPublishesTheFilterFirstThenItsRows)
{
    FavoritesBloc bloc(listDependencies(), actions);
    bloc.add(FavoritesRequestDataEvent {});
    settle(bloc);
    ASSERT_EQ(bloc.state().items.size(), 3);
    // Kept to prove that the first state after the filter change still carries the old, unfiltered
    // rows.
    const QList<ListItemRef> allRows = bloc.state().items;

    QList<FavoritesState> published;
    // Listening starts only after the first load has settled, so the list holds just the states
    // caused by the filter change.
    bloc.listen(&bloc, [&](const FavoritesState &state) { published.append(state); });
    bloc.add(FavoritesChangeListTypeEvent { FavoriteListType::task });
    settle(bloc);
    ASSERT_EQ(published.size(), 2);
    EXPECT_EQ(published[0].listType, FavoriteListType::task);
    EXPECT_EQ(published[0].items, allRows);
    EXPECT_EQ(published[1].listType, FavoriteListType::task);
    ASSERT_EQ(published[1].sections.size(), 1);
    EXPECT_EQ(published[1].sections[0].id, "tasks");
    // The folder drops out under the task filter, which leaves task_a and task_b.
    EXPECT_EQ(published[1].items.size(), 2);
    EXPECT_EQ(toString(FavoritesEvent(FavoritesChangeListTypeEvent { FavoriteListType::task })),
              "FavoritesEvent.changeListType(type: FavoriteListType.task)");
}

TEST_F(FavoritesHolderTest, ReReadsOnEveryChangeAlsoWhileHidden)
{
    FavoritesBloc bloc(listDependencies(), actions);
    bloc.add(FavoritesRequestDataEvent {});
    settle(bloc);
    // Another route is shown: the favourites still read. The first change of a burst starts a read
    // at once; the others merge into one more.
    visibility->routeChanged("/daily_plan");
    task("task_c", favorite());
    // Counted after the first load, so the difference below covers the burst alone. Three
    // notifications give 2 reads: one for the first, one for the other two together.
    const int reads = bloc.readCount();
    for (QVObjectType type : { QVObjectType::task, QVObjectType::sorting, QVObjectType::event })
        changes->notify(DataChange(type));
    settle(bloc);
    EXPECT_EQ(bloc.readCount() - reads, 2);
    // The folder and three tasks: task_c was stored after the first load and appears only through
    // the re-read.
    EXPECT_EQ(bloc.state().items.size(), 4);

    // An action's own broadcast leads to the one re-read.
    const int beforeAction = bloc.readCount();
    bloc.add(FavoritesToggleFavoriteEvent { bloc.state().items.last() });
    settle(bloc);
    // The uuid is taken from the state after the re-read, so this check relies on the toggled row
    // still being the last one.
    EXPECT_EQ(actions->calls.last(), "favorite " + bloc.state().items.last()->uuid);
    EXPECT_EQ(bloc.readCount() - beforeAction, 1);
}

// More favourites than a screen: the first screen is published at once, then the whole list in
// its place, with the same first rows and the section titled by all its rows.
TEST_F(FavoritesHolderTest, OpensWithItsFirstScreenThenTheWholeList)
{
    // The list must be longer than kFirstScreenRows, otherwise there would be no shorter first
    // state to compare with the whole one.
    for (int i = 0; i < 100; ++i)
        task(QStringLiteral("many_%1").arg(i), favorite());
    FavoritesBloc bloc(listDependencies(), actions);
    QList<FavoritesState> published;
    // Attached before the request, because the short first state is replaced by the whole list and
    // would be missed by a look at the final state.
    bloc.listen(&bloc, [&](const FavoritesState &state) { published.append(state); });
    bloc.add(FavoritesRequestDataEvent {});
    settle(bloc);
    ASSERT_EQ(published.size(), 2);
    // Both are references into the list of published states, so nothing may be appended to it
    // while they are in use.
    const FavoritesState &first = published[0];
    const FavoritesState &whole = published[1];
    ASSERT_EQ(first.items.size(), GetFavoritesListUseCase::kFirstScreenRows);
    ASSERT_EQ(whole.items.size(), 103);
    // Equal sections mean the first screen already has the titles of the full list, so they do not
    // change when the remaining rows arrive.
    EXPECT_EQ(first.sections, whole.sections);
    for (qsizetype i = 0; i < first.items.size(); ++i)
        EXPECT_EQ(rowText(first.items[i], true), rowText(whole.items[i], true)) << i;
}

TEST(FavoritesMenusTest, TheBuiltInProjectsAndTasksKeepTheirEntriesOff)
{
    const FavoritesMenus::Action act = [] {};
    // Each of the eight callbacks is set, so an entry expected to be off is not off for want of
    // one of them.
    const FavoritesMenus::Actions all { act, act, act, act, act, act, act, act };

    // This uuid turns off completing, editing, copying and deleting. The favourite entry stays on,
    // and it offers removal because isFavorite is set.
    ProjectItemInfo oneStep;
    oneStep.uuid = "1_step_actions";
    oneStep.isFavorite = true;
    EXPECT_EQ(menuText(FavoritesMenus::projectMenu(oneStep, all)),
              (QStringList { off("mark_as_complete_title"), off("context_menu_edit_project"), "-",
                             on("remove_from_fav_title"), "-", off("action_copy_project"), "-",
                             off("delete_project_title") }));
    // An ordinary uuid has the same entries switched on. The completed flag changes the first
    // title to its "not complete" form, and isFavorite left unset gives the "add" title.
    ProjectItemInfo garden;
    garden.uuid = "garden";
    garden.completed = true;
    EXPECT_EQ(menuText(FavoritesMenus::projectMenu(garden, all)),
              (QStringList { on("mark_as_not_complete_title"), on("context_menu_edit_project"), "-",
                             on("add_to_fav_title"), "-", on("action_copy_project"), "-",
                             on("delete_project_title") }));

    // The task menu's favourite entry always removes; the export entry is never on; a row of a
    // recurring task has the skip entry.
    TaskItemInfo task;
    task.uuid = "dig";
    task.isRecurring = true;
    EXPECT_EQ(menuText(FavoritesMenus::taskMenu(task, all)),
              (QStringList { on("mark_as_complete_title"), on("skip_repetition_title"),
                             on("context_menu_edit_task"), "-", on("remove_from_fav_title"),
                             on("move_to_other_project"), on("convert_to_project"), off("export_as_pdf"), "-",
                             on("action_copy_task"), "-", on("delete_task_title") }));

    // A folder's menu has no favourite entry at all, while the context below has one that follows
    // its isFavorite flag.
    FolderItemInfo work;
    work.uuid = "work";
    EXPECT_EQ(menuText(FavoritesMenus::folderMenu(work, all)),
              (QStringList { on("context_menu_edit_folder"), "-", off("action_copy_category"), "-",
                             off("delete_folder_title") }));
    ContextItemInfo home;
    home.uuid = "home";
    home.isFavorite = true;
    EXPECT_EQ(menuText(FavoritesMenus::contextMenu(home, all)),
              (QStringList { on("context_menu_edit_context"), "-", on("remove_from_fav_title"), "-",
                             off("action_copy_context"), off("delete_context_title") }));
}

} // namespace

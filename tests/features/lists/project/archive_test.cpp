/*
 * Checks which archived rows each archive filter returns, and how the bloc moves between filters
 * and handles a delete. Both tests start from one seeded tree that mixes archived and open
 * folders, projects and tasks. The first asks the use case directly and compares uuids by section;
 * the second sends events to a bloc, lets it settle, then inspects the states it emitted. Changing
 * a seeded row therefore shifts the expected lists in one test and the row counts in the other.
 */
#include "features/lists/archive/archive_bloc.h"
#include "features/lists/archive/get_archive_list_usecase.h"
#include "support/project_lists_fixture.h"

using testing_support::await;

namespace {

class ArchiveTest : public ProjectListsTest
{
protected:
    void SetUp() override
    {
        ProjectListsTest::SetUp();
        const ColumnMap archived = withStatus(QVObjectStatus::archived);
        folderRow("f_top", archived);
        folderRow("f_nested", with(archived, inFolder("f_top")));
        folderRow("f_plain");
        // Archived under an open folder, so no archived ancestor hides it: it counts as top-most,
        // unlike f_nested.
        folderRow("f_under_plain", with(archived, inFolder("f_plain")));
        project("p_in_archived_folder", with(archived, inFolder("f_top")));
        project("p_loose", archived);
        project("p_open");
        task("t_loose", archived);
        task("t_done", with(archived, completed()));
        taskIn("p_loose", "t_of_archived_project", archived);
        taskIn("p_open", "t_open");
    }
    QMap<QString, QStringList> content(ArchiveListType type)
    {
        GetArchiveListUsecase useCase(listDependencies());
        return sectionsOf(*await(useCase.call(type)));
    }
};

TEST_F(ArchiveTest, EachFilterListsTheTopMostArchivedObjectsOfItsKinds)
{
    using Sections = QMap<QString, QStringList>;
    const Sections all = content(ArchiveListType::all);
    EXPECT_EQ(sorted(all.value("folders")), (QStringList { "f_top", "f_under_plain" }));
    EXPECT_EQ(all.value("projects"), QStringList { "p_loose" });
    // Done rows follow the open ones in the same section.
    EXPECT_EQ(all.value("tasks"), (QStringList { "t_loose", "t_done" }));
    // QMap returns its keys sorted, so this proves that no other section exists, not the order in
    // which sections are shown.
    EXPECT_EQ(all.keys(), (QStringList { "folders", "projects", "tasks" }));

    // Comparing the whole map also rules out a projects or tasks section under this filter.
    EXPECT_EQ(content(ArchiveListType::category), (Sections { { "folders", all.value("folders") } }));
    // With a single kind listed, an archived parent no longer hides a row: p_in_archived_folder
    // appears here although f_top covered it under the all filter.
    EXPECT_EQ(sorted(content(ArchiveListType::project).value("projects")),
              (QStringList { "p_in_archived_folder", "p_loose" }));
    EXPECT_EQ(sorted(content(ArchiveListType::task).value("tasks")),
              (QStringList { "t_done", "t_loose", "t_of_archived_project" }));
}

TEST_F(ArchiveTest, AFilterChangeKeepsTheOldFilterWhileLoadingAndADeletePlaysItsSound)
{
    auto actions = std::make_shared<RecordingActions>(changes);
    auto holder = makeHolder<ArchiveBloc>(listDependencies(), actions);
    ArchiveBloc &bloc = *holder;
    bloc.add(ArchiveRequestDataEvent {});
    settle(bloc);
    // Two folders, one project and two tasks, as the all filter gives above.
    ASSERT_EQ(bloc.state().items.size(), 5);

    // Listening starts after the first load has settled, so the list holds just the states caused
    // by the filter change.
    QList<ArchiveState> states;
    bloc.listen(&bloc, [&](const ArchiveState &state) { states.append(state); });
    bloc.add(ArchiveChangeListTypeEvent { ArchiveListType::task });
    settle(bloc);
    ASSERT_EQ(states.size(), 2);
    EXPECT_TRUE(states[0].isLoading);
    EXPECT_EQ(states[0].listType, ArchiveListType::all);
    EXPECT_EQ(states[0].items.size(), 5);
    EXPECT_FALSE(states[1].isLoading);
    EXPECT_EQ(states[1].listType, ArchiveListType::task);
    EXPECT_EQ(states[1].items.size(), 3);

    // The delete's broadcast re-reads once, under the current filter.
    const int reads = bloc.readCount();
    bloc.add(ArchiveDeleteEvent { states[1].items.at(0) });
    settle(bloc);
    EXPECT_EQ(actions->calls.size(), 1);
    EXPECT_TRUE(actions->calls.at(0).startsWith("delete "));
    EXPECT_EQ(sounds, QStringList { "assets/sounds/delete.wav" });
    EXPECT_EQ(bloc.readCount(), reads + 1);
    EXPECT_EQ(bloc.state().listType, ArchiveListType::task);
    EXPECT_EQ(toString(ArchiveEvent(ArchiveChangeListTypeEvent { ArchiveListType::category })),
              "ArchiveEvent.changeListType(type: ArchiveListType.category)");
}

} // namespace

/*
 * Tests the holder behind the side-bar trees without a widget. Events are added to the holder, the
 * test waits until it is no longer busy, and then checks both the state with its tree and the rows
 * in the database. Data changes reach the holder through the shared notifier, so a test that
 * writes rows itself announces them with changes->notify().
 */
#include "core/domain/util/data_change_notifier.h"
#include "features/navigation_tree_view/navigation_tree_view_bloc.h"
#include "navigation_tree_fixture.h"

#include <gtest/gtest.h>

namespace {

class NavigationTreeViewBlocTest : public NavigationTreeTest
{
protected:
    // Only creates the holder. The tree stays empty until the test adds NTVRequestDataEvent, so
    // rows can be stored before or after this call.
    std::unique_ptr<NavigationTreeViewBloc> holder(NavigationTreeType type = NavigationTreeType::project,
                                                   std::optional<QString> selected = std::nullopt)
    {
        return std::make_unique<NavigationTreeViewBloc>(selected, type, treeServices());
    }
    // Waits for queued events and builds to end. State and stored rows are read only after this
    // returns true, as events are not finished when add() returns.
    static bool idle(NavigationTreeViewBloc &bloc)
    {
        return testing_support::waitUntil([&] { return !bloc.isBusy(); });
    }
};

TEST_F(NavigationTreeViewBlocTest, BuildsOnRequestAndRebuildsOnAnyBroadcastCoalescingBursts)
{
    titledFolder("t-a", "A");
    auto bloc = holder(NavigationTreeType::project, QStringLiteral("t-a"));
    EXPECT_FALSE(bloc->state().treeData);
    bloc->add(NTVRequestDataEvent {});
    ASSERT_TRUE(idle(*bloc));
    ASSERT_TRUE(bloc->state().treeData);
    EXPECT_EQ(bloc->state().selectedUuid, "t-a");
    EXPECT_TRUE(bloc->getNodeBy("t-a"));
    EXPECT_FALSE(bloc->getNodeBy("missing"));
    // Kept to tell a rebuild from an untouched state: after the burst the tree must no longer
    // compare equal to this one.
    const auto first = bloc->state().treeData;

    // A change of any kind rebuilds; a burst while building gives at most two more builds.
    const int before = bloc->buildCount();
    // Eleven notifications in a row, one timing and ten task changes, may raise buildCount by 1 or
    // 2 but not by 11: those that arrive during a build share the one that follows it.
    changes->notify(DataChange(QVObjectType::timing));
    for (int i = 0; i < 10; ++i)
        changes->notify(DataChange(QVObjectType::task));
    ASSERT_TRUE(idle(*bloc));
    EXPECT_LE(bloc->buildCount() - before, 2);
    EXPECT_GE(bloc->buildCount() - before, 1);
    EXPECT_NE(bloc->state().treeData, first);

    // The last build includes the last change.
    titledFolder("t-late", "late");
    changes->notify(DataChange(QVObjectType::folder));
    ASSERT_TRUE(idle(*bloc));
    EXPECT_TRUE(bloc->getNodeBy("t-late"));

    // An empty selection is a valid value and clears the selected row; it does not mean that the
    // selection stays as it was.
    bloc->add(NTVSelectionChangedEvent { std::nullopt });
    ASSERT_TRUE(idle(*bloc));
    EXPECT_FALSE(bloc->state().selectedUuid);
    EXPECT_EQ(toString(NavigationTreeViewEvent { NTVRequestDataEvent {} }),
              "NavigationTreeViewEvent.requestData()");
    EXPECT_TRUE(bloc->state().toString().startsWith("NavigationTreeViewState(treeData: "));
}

TEST_F(NavigationTreeViewBlocTest, AFailingBuildKeepsTheTreeAndAClosedHolderNeverRebuilds)
{
    auto bloc = holder(NavigationTreeType::context);
    bloc->add(NTVRequestDataEvent {});
    ASSERT_TRUE(idle(*bloc));
    const auto kept = bloc->state().treeData;
    ASSERT_TRUE(kept);
    // A renamed table changes no row: a written context row makes the next build read the
    // contexts again instead of taking those kept for the data as it was.
    exec("UPDATE \"Context\" SET \"title\" = \"title\"");
    // With the table gone the contexts cannot be read, so this build fails, and the holder must
    // still become idle and keep the earlier tree.
    exec("ALTER TABLE \"Context\" RENAME TO \"Context_gone\"");
    bloc->add(NTVRequestDataEvent {});
    ASSERT_TRUE(idle(*bloc));
    EXPECT_EQ(bloc->state().treeData, kept);
    // The table is back before the holder is closed, so a rebuild started by mistake would find
    // its data and not fail for want of the table.
    exec("ALTER TABLE \"Context_gone\" RENAME TO \"Context\"");

    const int builds = bloc->buildCount();
    bloc->closeHolder();
    changes->notify(DataChange(QVObjectType::context));
    // No build is expected, so there is no end of one to wait for. Pending work gets its time here
    // before the count is compared.
    testing_support::settle();
    EXPECT_EQ(bloc->buildCount(), builds);
}

TEST_F(NavigationTreeViewBlocTest, ActionsGoThroughTheObjectCommands)
{
    titledFolder("t-a", "A");
    titledFolder("t-b", "B");
    project("t-p", QStringLiteral("t-a"));
    QVTask moved = task("t-task", QStringLiteral("t-p"));
    project("t-q");
    auto bloc = holder();
    bloc->add(NTVRequestDataEvent {});
    ASSERT_TRUE(idle(*bloc));

    // The events are added without waiting in between; one wait at the end covers them all, and
    // the stored rows show what each of them did.
    bloc->add(NTVToggleFavoriteEvent { "t-a", QVObjectType::folder });
    bloc->add(NTVChangeParentEvent { "t-task", QVObjectType::task, QStringLiteral("t-q") });
    bloc->add(NTVChangeParentEvent { "t-p", QVObjectType::project, std::nullopt });
    // Refused again just before moving: a folder into its own child.
    titledFolder("t-a-child", "child", QStringLiteral("t-a"));
    changes->notify(DataChange(QVObjectType::folder));
    // Carried out, this would put t-a under t-a-child while t-a-child is under t-a, a loop that no
    // longer hangs from the root. So t-a must still have no parent afterwards.
    bloc->add(NTVChangeParentEvent { "t-a", QVObjectType::folder, QStringLiteral("t-a-child") });
    bloc->add(NTVDeleteObjectEvent { "t-b", QVObjectType::folder });
    ASSERT_TRUE(idle(*bloc));
    EXPECT_TRUE(stored<QVFolder>("t-a")->isFavorite);
    EXPECT_EQ(stored<QVTask>("t-task")->parentUuid, "t-q");
    // A project at the top may be stored with no parent or with an empty one; both pass here,
    // while the folder below must have none at all.
    EXPECT_FALSE(stored<QVProject>("t-p")->parentUuid.value_or(QString()).size());
    EXPECT_FALSE(stored<QVFolder>("t-a")->parentUuid.has_value());
    EXPECT_EQ(stored<QVFolder>("t-b")->state, QVObjectState::deleted);
    EXPECT_FALSE(bloc->getNodeBy("t-b"));
    // t-p has left t-a for the top and t-a-child has come in, so exactly one child remains.
    EXPECT_EQ(bloc->state().treeData->root->elementAt("t-a")->childrenAsList().size(), 1);
    Q_UNUSED(moved);
}

TEST_F(NavigationTreeViewBlocTest, AFileFolderGoesWithItsAttachmentsAndACategoryIsNoParent)
{
    fileFolder("t-f", QVFileFolderType::audio);
    fileFolder("t-g", QVFileFolderType::audio, QStringLiteral("t-f"));
    resource("t-r", QVResourceType::audio, QStringLiteral("t-f"));
    auto bloc = holder(NavigationTreeType::fileFolder);
    bloc->add(NTVRequestDataEvent {});
    ASSERT_TRUE(idle(*bloc));
    // A sub-folder moved onto its category lands at the top of its kind.
    bloc->add(NTVChangeParentEvent { "t-g", QVObjectType::fileFolder, QStringLiteral("audio_root") });
    ASSERT_TRUE(idle(*bloc));
    EXPECT_FALSE(stored<QVFileFolder>("t-g")->parentUuid.has_value());
    // The category at index 1 is the audio one. After the move t-f and t-g are siblings in it, so
    // t-g is not inside t-f when that is deleted below.
    EXPECT_EQ(keys(bloc->state().treeData->root->childrenAsList()[1]), (QStringList { "t-f", "t-g" }));

    // Drops what the move sent, so that the check below sees only broadcasts of the deletion.
    broadcasts.clear();
    bloc->add(NTVDeleteObjectEvent { "t-f", QVObjectType::fileFolder });
    ASSERT_TRUE(idle(*bloc));
    EXPECT_EQ(stored<QVFileFolder>("t-f")->state, QVObjectState::deleted);
    // The resource was stored inside t-f and is not named in the event; its state column shows
    // that the deletion reached the folder's content.
    EXPECT_EQ(scalar("SELECT \"state\" FROM \"Resource\" WHERE \"uuid\" = 't-r'").toInt(),
              int(QVObjectState::deleted));
    EXPECT_FALSE(broadcasts.isEmpty());
    EXPECT_FALSE(bloc->getNodeBy("t-f"));
}

} // namespace

/*
 * Checks what each picker's use case offers for folders, projects, contexts and attachment
 * folders: which rows the tree holds, in what order, which can be selected, and what the search
 * finds. Each test saves its objects first, then awaits a tree or a search list and compares
 * uuids. Tree and search are checked separately because they filter differently: a row can be
 * missing from the tree and still be found by the search.
 */
#include "core/domain/model/qv_sorting.h"
#include "core/domain/util/repetition_helper.h"
#include "features/popup/object_selection/get_context_selection_data_use_case.h"
#include "features/popup/object_selection/get_file_folder_selection_data_use_case.h"
#include "features/popup/object_selection/get_folder_selection_data_use_case.h"
#include "features/popup/object_selection/get_project_selection_data_use_case.h"
#include "picker_fixture.h"

using testing_support::await;

namespace {

using SelectionDataTest = PickerTest;

// The folder being edited is f, with g below it; offering either as its new parent would let the
// folder hang from itself.
TEST_F(SelectionDataTest, FolderTreeLeavesOutTheEditedFolderItsSubtreeArchivedBranchesAndLoops)
{
    folder(QStringLiteral("a"));
    folder(QStringLiteral("f"), QStringLiteral("a"));
    folder(QStringLiteral("g"), QStringLiteral("f"));
    withStatus(folder(QStringLiteral("x")), QVObjectStatus::archived);
    folder(QStringLiteral("y"), QStringLiteral("x"));
    // Bad synced data: two folders that are each other's parent.
    folder(QStringLiteral("l1"));
    folder(QStringLiteral("l2"), QStringLiteral("l1"));
    // The loop takes two writes: l2 is saved under l1, then l1 is saved again under l2. Neither
    // can be reached from the root after that.
    QVFolder loop = *stored<QVFolder>(QStringLiteral("l1"));
    loop.parentUuid = QStringLiteral("l2");
    save(loop);
    QVSorting order;
    order.listId = QStringLiteral("root_folders");
    order.listType = QVSortingListType::folder;
    order.changedDate = now();
    order.type = QVSortingType::manually;
    // A manual order puts the new folder a before the built-in ones, so the full list of top rows
    // can be compared exactly, order included.
    order.listItems = QStringList { QStringLiteral("a"), QStringLiteral("learning"), QStringLiteral("work"),
                                    QStringLiteral("personal") };
    save(order);

    GetFolderSelectionDataUseCase useCase(services.transactions, QStringLiteral("f"));
    const SelectionTree tree = await(useCase.getTree());
    EXPECT_EQ(
        childUuids(tree.root),
        (QStringList { QStringLiteral("+"), QStringLiteral("-"), QStringLiteral("a"),
                       QStringLiteral("learning"), QStringLiteral("work"), QStringLiteral("personal") }));
    // Looks through all levels, since a row wrongly kept could also have been hung under another
    // parent.
    const QStringList all = allUuids(tree.root);
    for (const char *absent : { "f", "g", "x", "y", "l1", "l2" })
        EXPECT_FALSE(all.contains(QString::fromLatin1(absent))) << absent;
    // A lookup by uuid succeeds only for a node that hangs from the root, so g, below the edited
    // folder, is not found.
    EXPECT_TRUE(SelectionDataHelperMixin::attachedNode(tree.nodes, tree.root, QStringLiteral("a")));
    EXPECT_FALSE(SelectionDataHelperMixin::attachedNode(tree.nodes, tree.root, QStringLiteral("g")));

    // The search with the same filter finds neither F nor G; the archived branch's child is found;
    // the walk up a loop ends.
    const QList<SelectionListItem> found = await(useCase.getSearchList(QString()));
    // An empty text matches any title, so what is absent here was dropped by the filter and not by
    // the text.
    const QStringList uuids = itemUuids(found);
    EXPECT_FALSE(uuids.contains(QStringLiteral("f")));
    EXPECT_FALSE(uuids.contains(QStringLiteral("g")));
    EXPECT_TRUE(uuids.contains(QStringLiteral("y")));
    EXPECT_TRUE(uuids.contains(QStringLiteral("l1")));
}

TEST_F(SelectionDataTest, ProjectTreeStartsWithTheBuiltInsAndHangsProjectsUnderTheirFolders)
{
    folder(QStringLiteral("a"));
    project(QStringLiteral("p"), QStringLiteral("a"));
    project(QStringLiteral("loose"));
    // Two levels of folders below the root.
    folder(QStringLiteral("b"), QStringLiteral("a"));
    folder(QStringLiteral("c"), QStringLiteral("b"));
    project(QStringLiteral("q"), QStringLiteral("c"));
    const SelectionTree tree = await(GetProjectSelectionDataUseCase(services.transactions).getTree());
    // A chain of a, b, c with q at its end: each folder must hold just the next link, however deep
    // it lies.
    EXPECT_EQ(childUuids(tree.nodes.value(QStringLiteral("b"))), QStringList { QStringLiteral("c") });
    EXPECT_EQ(childUuids(tree.nodes.value(QStringLiteral("c"))), QStringList { QStringLiteral("q") });
    EXPECT_TRUE(SelectionDataHelperMixin::attachedNode(tree.nodes, tree.root, QStringLiteral("q")));
    // Only the first three rows are compared by position; of the rest, just the presence of loose
    // and the absence of an empty-uuid row are checked.
    const QStringList top = childUuids(tree.root);
    EXPECT_EQ(
        top.mid(0, 3),
        (QStringList { QStringLiteral("+"), QStringLiteral("vorn_box"), QStringLiteral("1_step_actions") }));
    EXPECT_TRUE(top.contains(QStringLiteral("loose")));
    EXPECT_FALSE(top.contains(QStringLiteral("-")));
    // The subfolder b comes before the project p in their common folder.
    EXPECT_EQ(childUuids(tree.nodes.value(QStringLiteral("a"))),
              (QStringList { QStringLiteral("b"), QStringLiteral("p") }));
    // Folders only group the projects here, so they cannot be picked, unlike p. The create row,
    // first in the tree, is not selectable either.
    EXPECT_FALSE(tree.nodes.value(QStringLiteral("a"))->data()->isSelectable);
    EXPECT_TRUE(tree.nodes.value(QStringLiteral("p"))->data()->isSelectable);
    EXPECT_FALSE(
        dynamic_cast<SelectionNode *>(tree.root->childrenAsList().first().get())->data()->isSelectable);
}

TEST_F(SelectionDataTest, ContextTreeShowsOrHidesTheFamiliesAndTheSearchAlwaysFindsTheirMembers)
{
    GetContextSelectionDataUseCase useCase(services.transactions, std::nullopt, false);
    // With both flags false the two families are shown with their members, 4 priorities and 10
    // colors; with both true, as below, the heads and the members are gone.
    const SelectionTree multi = await(useCase.getTree(false, false));
    EXPECT_EQ(childUuids(multi.nodes.value(QStringLiteral("priority"))).size(), 4);
    EXPECT_EQ(childUuids(multi.nodes.value(QStringLiteral("color"))).size(), 10);
    const SelectionTree single = await(useCase.getTree(true, true));
    const QStringList singleAll = allUuids(single.root);
    for (const char *hidden : { "priority", "color", "priority1", "red" })
        EXPECT_FALSE(singleAll.contains(QString::fromLatin1(hidden))) << hidden;
    EXPECT_EQ(childUuids(single.root).first(), QStringLiteral("+"));

    // Runs on the same use case after both trees were read, and finds members whichever flags
    // those used. The heads of the families are never offered as results.
    const QStringList found = itemUuids(await(useCase.getSearchList(QStringLiteral("r"))));
    EXPECT_TRUE(found.contains(QStringLiteral("red")));
    EXPECT_TRUE(found.contains(QStringLiteral("priority1")));
    EXPECT_FALSE(found.contains(QStringLiteral("priority")));
    EXPECT_FALSE(found.contains(QStringLiteral("color")));

    // The parent picker of a context carries the no-parent row after the create row.
    GetContextSelectionDataUseCase parentPicker(services.transactions, QStringLiteral("home"), true);
    const QStringList rows = childUuids(await(parentPicker.getTree(true, true)).root);
    EXPECT_EQ(rows.mid(0, 2), (QStringList { QStringLiteral("+"), QStringLiteral("no_context") }));
    // The context being edited, home, cannot be its own parent.
    EXPECT_FALSE(rows.contains(QStringLiteral("home")));
}

TEST_F(SelectionDataTest, SearchIsAPlainCaseBlindSubstring)
{
    titled(QStringLiteral("o1"), QStringLiteral("Office"));
    titled(QStringLiteral("o2"), QStringLiteral("coffee"));
    titled(QStringLiteral("o3"), QStringLiteral("Garden"));
    GetFolderSelectionDataUseCase useCase(services.transactions, std::nullopt);
    const struct
    {
        const char *text;
        QStringList expected;
    } cases[] = {
        { "OFF", { QStringLiteral("o1"), QStringLiteral("o2") } },
        { " OFF", {} },
        { "zzz", {} },
    };
    // "OFF" matches the start of Office and the middle of coffee, so both come back, in that
    // order. The blank in " OFF" is not trimmed and neither title has one before "off", so nothing
    // matches.
    for (const auto &row : cases)
        EXPECT_EQ(itemUuids(await(useCase.getSearchList(QString::fromLatin1(row.text)))), row.expected)
            << row.text;
}

TEST_F(SelectionDataTest, AttachmentFolderTreesHoldOneKindAndHaveNoSearch)
{
    fileFolder(QStringLiteral("m"), QVFileFolderType::media);
    fileFolder(QStringLiteral("m2"), QVFileFolderType::media, QStringLiteral("m"));
    fileFolder(QStringLiteral("f"), QVFileFolderType::file);
    GetFileFolderSelectionDataUseCase useCase(services.transactions, std::nullopt);
    // Only the media kind is asked for, so f is missing although it also lies at the top. The top
    // holds the empty-uuid row but no create row.
    const SelectionTree tree = await(useCase.getTree(QVFileFolderType::media));
    EXPECT_EQ(childUuids(tree.root), (QStringList { QStringLiteral("-"), QStringLiteral("m") }));
    EXPECT_EQ(childUuids(tree.nodes.value(QStringLiteral("m"))), QStringList { QStringLiteral("m2") });
    // The exception comes out of await, so the call has to be awaited inside the macro.
    EXPECT_THROW(await(useCase.getSearchList(QStringLiteral("m"))), UnsupportedOperationException);
}

} // namespace

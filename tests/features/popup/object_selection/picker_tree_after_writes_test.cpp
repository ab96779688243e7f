/*
 * Checks that a tree kept in a memo and mended after writes equals one built from nothing. The
 * fixture saves a small set of folders, projects and contexts, then each step writes something,
 * reads the trees through the memo and again over a second connection to the same database file,
 * and compares both as text rows. Besides the text it checks how many rows were read and whether
 * an untouched node is still the same object. Steps share one database and one memo, so each
 * starts from what the steps before it left behind.
 */
#include "core/data/datasource/database_data_source.h"
#include "core/data/repository/data_transaction_runner.h"
#include "core/domain/model/qv_sorting.h"
#include "core/domain/util/data_change_notifier.h"
#include "features/popup/object_selection/get_context_selection_data_use_case.h"
#include "features/popup/object_selection/get_project_selection_data_use_case.h"
#include "features/popup/object_selection/selection_tree_memo.h"
#include "picker_fixture.h"

#include <functional>

using testing_support::await;

namespace {

// Every row of the tree, depth first: its depth, key and all it shows.
QStringList rowsOf(const NodePtr &node, int depth = 0)
{
    QStringList rows;
    for (const NodePtr &child : node->childrenAsList()) {
        const auto *typed = dynamic_cast<const SelectionNode *>(child.get());
        const SelectionListItem item = typed->data().value();
        // Fixed rows are written by their uuid because their keys differ from one built tree to
        // the next, which would make equal trees compare as different.
        const bool fixed = item.uuid == SelectionListItem::createItemUuid || item.uuid.isEmpty();
        rows.append(QStringLiteral("%1 %2 %3 %4 %5 %6")
                        .arg(depth)
                        .arg(fixed ? item.uuid : child->key(), item.title, QString(item.icon))
                        .arg(item.color ? item.color->name() : QString())
                        .arg(item.isSelectable));
        // Children follow their parent directly, so a changed order, parent or depth shows up as a
        // difference in the list.
        rows += rowsOf(child, depth + 1);
    }
    return rows;
}

class PickerTreeAfterWritesTest : public PickerTest
{
protected:
    void SetUp() override
    {
        PickerTest::SetUp();
        // The layout is a holding b, p1, p2 and p3, with q1 in b, c empty, and loose in no folder;
        // spot is a child of place.
        folder(QStringLiteral("a"));
        folder(QStringLiteral("b"), QStringLiteral("a"));
        folder(QStringLiteral("c"));
        for (const char *uuid : { "p1", "p2", "p3" })
            project(QString::fromLatin1(uuid), QStringLiteral("a"));
        project(QStringLiteral("q1"), QStringLiteral("b"));
        project(QStringLiteral("loose"));
        context(QStringLiteral("place"));
        context(QStringLiteral("spot"), QStringLiteral("place"));
        // Folder a's children go by title, so a rename moves a row.
        QVSorting order;
        order.listId = QStringLiteral("a");
        order.listType = QVSortingListType::folder;
        order.changedDate = now();
        order.type = QVSortingType::alphabetically;
        save(order);
    }

    // The trees as a picker opened again shows them: kept ones mended by what was written since.
    QStringList keptTrees()
    {
        // Both use cases are made anew at each call, so a tree can only carry over through the
        // memo looked up by the change notifier.
        GetProjectSelectionDataUseCase projects(services.transactions);
        projects.keepTreesIn(SelectionTreeMemo::of(changes.get()));
        GetContextSelectionDataUseCase contexts(services.transactions, std::nullopt, false);
        contexts.keepTreesIn(SelectionTreeMemo::of(changes.get()));
        // Stored for the checks on node identity; every call overwrites it, so a node to be
        // compared must be taken out beforehand.
        lastProjectTree = await(projects.getTree());
        return rowsOf(lastProjectTree.root) + rowsOf(await(contexts.getTree(true, true)).root);
    }
    SelectionTree lastProjectTree;
    // The same trees read and built afresh, over a connection of their own.
    QStringList freshTrees()
    {
        // Gets no memo and its own data source, so nothing kept can leak into it. The qualified
        // name is needed because plain folder is the helper that creates a folder here.
        auto fresh = std::make_shared<DatabaseDataSource>(
            ListsDatabaseTest::folder.filePath(QStringLiteral("quorvel_2.db")));
        await(fresh->init());
        const auto transactions = std::make_shared<DataTransactionRunner>(fresh);
        QStringList rows = rowsOf(await(GetProjectSelectionDataUseCase(transactions).getTree()).root);
        // The arguments must match those in keptTrees, or the two lists would differ for reasons
        // other than the memo.
        rows += rowsOf(
            await(GetContextSelectionDataUseCase(transactions, std::nullopt, false).getTree(true, true))
                .root);
        await(fresh->close());
        return rows;
    }
};

// After a write of a few folders, projects or contexts, a picker opened again reads only the written
// rows and shows what a picker built afresh shows: rows, order and texts.
TEST_F(PickerTreeAfterWritesTest, APickerOpenedAfterAWriteShowsWhatAFreshOneShows)
{
    // The order of the cases matters: p3 is trashed after p1 was renamed and p2 moved, and spot
    // already has its new title when its parent is deleted. The lambdas capture by reference and
    // run only in the loop below.
    const struct
    {
        const char *name;
        std::function<void()> write;
        // False for the steps whose number of read rows is not checked.
        bool readsFewRows;
        // Whether the project tree kept before is kept or made over, its untouched rows shared.
        bool sharesUntouchedRows = true;
    } cases[] = {
        { "rename",
          [&] {
              QVProject renamed = *stored<QVProject>(QStringLiteral("p1"));
              renamed.title = QStringLiteral("zz last");
              save(renamed);
          },
          true },
        { "move to another folder",
          [&] {
              QVProject moved = *stored<QVProject>(QStringLiteral("p2"));
              moved.parentUuid = QStringLiteral("c");
              save(moved);
          },
          true },
        { "create", [&] { project(QStringLiteral("p0"), QStringLiteral("a")); }, true },
        { "trash",
          [&] {
              QVProject trashed = *stored<QVProject>(QStringLiteral("p3"));
              trashed.state = QVObjectState::deleted;
              save(trashed);
          },
          true },
        { "complete",
          [&] {
              QVProject done = *stored<QVProject>(QStringLiteral("q1"));
              done.state = QVObjectState::completed;
              save(done);
          },
          true },
        { "rename a context",
          [&] {
              QVContext renamed = *stored<QVContext>(QStringLiteral("spot"));
              renamed.title = QStringLiteral("a desk");
              save(renamed);
          },
          true },
        { "delete a context with a child",
          [&] { exec(QStringLiteral("DELETE FROM Context WHERE uuid = 'place'")); }, false },
        { "rename a folder",
          [&] {
              // Folder b has q1 below it and is itself a row of the project tree. This is the one
              // step that expects the tree to be built anew, so even loose must be a different
              // node afterwards.
              QVFolder renamed = *stored<QVFolder>(QStringLiteral("b"));
              renamed.title = QStringLiteral("zz folder");
              save(renamed);
          },
          false, false },
    };
    // Also fills the memo and lastProjectTree before the first write; without this call the first
    // step would have no kept tree to mend.
    ASSERT_EQ(keptTrees(), freshTrees());
    for (const auto &step : cases) {
        SCOPED_TRACE(step.name);
        step.write();
        // Taken after the write, so rows read by the step itself do not count. The rows of
        // freshTrees do not count either, as they go through another data source.
        const quint64 rowsBefore = source->executor().rowCount();
        // Holding the pointer keeps the old node alive, so a new node cannot turn up at the same
        // address and pass for it.
        const NodePtr untouched = lastProjectTree.nodes.value(QStringLiteral("loose"));
        const QStringList kept = keptTrees();
        EXPECT_EQ(kept, freshTrees());
        // At most 4 rows may be read for the project and context trees together.
        if (step.readsFewRows)
            EXPECT_LT(source->executor().rowCount() - rowsBefore, 5u);
        // Compares pointers, not contents, and works both ways: a step marked false fails if the
        // old node is still in use.
        EXPECT_EQ(lastProjectTree.nodes.value(QStringLiteral("loose")) == untouched,
                  step.sharesUntouchedRows);
        // The index by uuid and the tree itself must agree after mending: an entry for a row that
        // was taken out or replaced, such as p3 once trashed, would no longer hang from the root.
        for (const QString &uuid : lastProjectTree.nodes.keys())
            EXPECT_TRUE(
                SelectionDataHelperMixin::attachedNode(lastProjectTree.nodes, lastProjectTree.root, uuid))
                << qPrintable(uuid);
    }
}

} // namespace

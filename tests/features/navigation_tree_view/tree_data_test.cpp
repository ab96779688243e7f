#include "core/domain/util/repetition_helper.h"
#include "features/navigation_tree_view/navigation_tree_use_cases.h"
#include "navigation_tree_fixture.h"

#include <gtest/gtest.h>

namespace {

class TreeDataTest : public NavigationTreeTest
{
protected:
    BuiltTree build(NavigationTreeType type)
    {
        return await(makeNavigationTreeUseCase(type, services.transactions)->build());
    }
    // Only the objects a test made (the built-in ones dropped), with their levels as indent.
    static QStringList ownRows(const NodePtr &node, const QString &prefix, int level = 0)
    {
        QStringList rows;
        for (const NodePtr &child : node->childrenAsList()) {
            if (child->key().startsWith(prefix) || child->key() == u"1_step_actions" ||
                child->key() == u"no_context")
                rows.append(QString(level * 2, QLatin1Char(' ')) + child->key());
            rows.append(ownRows(child, prefix, level + 1));
        }
        return rows;
    }
};

TEST_F(TreeDataTest, ProjectTreeFollowsStoredOrdersAndKeepsSystemProjectsInPlace)
{
    titledFolder("t-a", "A");
    titledFolder("t-b", "B");
    titledFolder("t-c", "C");
    titledFolder("t-sub1", "S1", QStringLiteral("t-a"));
    titledFolder("t-sub2", "S2", QStringLiteral("t-a"));
    project("t-p-root");
    project("t-p-in-a", QStringLiteral("t-a"));
    // A partial stored order: the listed ones keep their stored places, the sorter decides the rest.
    storeOrder("root_folders", QVSortingListType::folder, { "t-c", "t-a", "1_step_actions" });
    storeOrder("t-a", QVSortingListType::folder, { "t-sub2", "t-sub1" });
    // Hidden: an orphan sub-folder (parent archived away) with its child, and a project in it.
    QVFolder gone = titledFolder("t-gone", "gone");
    withStatus(gone, QVObjectStatus::archived);
    titledFolder("t-orphan", "orphan", QStringLiteral("t-gone"));
    titledFolder("t-orphan-child", "orphan child", QStringLiteral("t-orphan"));
    project("t-p-hidden", QStringLiteral("t-gone"));

    const BuiltTree tree = build(NavigationTreeType::project);
    const QStringList rows = ownRows(tree.root, "t-");
    // Named rows take the places the sorter gives to named rows, in their stored order.
    EXPECT_EQ(rows,
              (QStringList { "t-c", "t-b", "t-a", "  t-sub2", "  t-sub1", "  t-p-in-a", "t-p-root",
                             "1_step_actions" }));
    EXPECT_EQ(keys(tree.root).last(), "1_step_actions");
    EXPECT_FALSE(allKeys(tree.root).contains("vorn_box"));
    EXPECT_FALSE(allKeys(tree.root).contains("t-orphan"));
    EXPECT_FALSE(allKeys(tree.root).contains("t-p-hidden"));
    // The orphan's node exists, hidden; the fixed rows and the system project are not in the map.
    EXPECT_TRUE(tree.nodes.contains("t-orphan"));
    EXPECT_FALSE(tree.nodes.contains("1_step_actions"));
    EXPECT_FALSE(tree.nodes.contains("vorn_box"));
    const TreeItemData item = tree.nodes.value("t-a")->data().value();
    EXPECT_EQ(item.title, "A");
    EXPECT_EQ(item.objectType, QVObjectType::folder);
    EXPECT_EQ(item.isFavorite, false);
}

TEST_F(TreeDataTest, ContextTreeEndsWithNoContextAndFileFolderTreeHasCategoriesInOrder)
{
    context("t-ctx");
    context("t-ctx-child", QStringLiteral("t-ctx"));
    const BuiltTree contexts = build(NavigationTreeType::context);
    EXPECT_EQ(keys(contexts.root).last(), "no_context");
    EXPECT_EQ(contexts.root->childrenAsList().last()->key(), "no_context");
    EXPECT_EQ(keys(contexts.nodes.value("t-ctx")), QStringList { "t-ctx-child" });
    EXPECT_FALSE(contexts.nodes.contains("no_context"));
    const TreeItemData priority = contexts.nodes.value("priority")->data().value();
    EXPECT_EQ(priority.assetPath, "assets/icons/contexts/priority_root.svg");

    fileFolder("t-f1", QVFileFolderType::audio);
    fileFolder("t-f2", QVFileFolderType::media);
    fileFolder("t-f3", QVFileFolderType::audio, QStringLiteral("t-f1"));
    const BuiltTree files = build(NavigationTreeType::fileFolder);
    EXPECT_EQ(keys(files.root), (QStringList { "media_root", "audio_root", "file_root" }));
    EXPECT_EQ(keys(files.root->childrenAsList()[0]), QStringList { "t-f2" });
    EXPECT_EQ(keys(files.root->childrenAsList()[1]), QStringList { "t-f1" });
    EXPECT_EQ(keys(files.nodes.value("t-f1")), QStringList { "t-f3" });
    EXPECT_FALSE(files.nodes.contains("media_root"));
    EXPECT_EQ(files.nodes.value("t-f3")->data()->fileFolderType, QVFileFolderType::audio);
}

// Synced data can hold parent loops: every build ends and the loop members stay hidden.
TEST_F(TreeDataTest, ParentLoopsEndTheBuildAndStayHidden)
{
    // Parents are stored by row, so the loops are closed after both ends exist.
    QVFolder x = titledFolder("t-x", "x");
    titledFolder("t-y", "y", QStringLiteral("t-x"));
    x.parentUuid = QStringLiteral("t-y");
    save(x);
    QVFolder self = titledFolder("t-self", "self");
    self.parentUuid = QStringLiteral("t-self");
    save(self);
    titledFolder("t-below", "below", QStringLiteral("t-x"));
    titledFolder("t-ok", "ok");
    TreeObjects objects;
    for (const QString &uuid : { "t-below", "t-x", "t-y", "t-self" })
        objects.append(std::make_shared<const QVFolder>(*stored<QVFolder>(uuid)));
    TreeDataMixin::sortObjectsByLevel(objects);
    EXPECT_EQ(objects.size(), 4);

    const BuiltTree tree = build(NavigationTreeType::project);
    const QStringList shown = allKeys(tree.root);
    EXPECT_TRUE(shown.contains("t-ok"));
    for (const QString &hidden : { "t-x", "t-y", "t-self", "t-below" })
        EXPECT_FALSE(shown.contains(hidden)) << hidden.toStdString();
}

TEST_F(TreeDataTest, AnUnsupportedKindIsAProgrammingError)
{
    EXPECT_THROW(TreeDataMixin::createNodeFromObject(ObjectsTest::task("t")), UnsupportedOperationException);
}

} // namespace

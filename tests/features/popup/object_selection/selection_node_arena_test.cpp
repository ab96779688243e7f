#include "features/popup/object_selection/selection_data_helper_mixin.h"
#include "features/popup/object_selection/selection_node_arena.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Nodes made in an arena behave as any node (parents, roots), those that do not fit come from the
// heap, and each kind is given back its own way whichever goes last, the arena's handle included.
TEST(SelectionNodeArenaTest, NodesLiveInTheArenaUntilItIsFullAndOutliveItsHandle)
{
    auto arena = std::make_shared<SelectionNodeArena>(2 * (sizeof(SelectionNode) + 64));
    const SelectionNodeAllocator<SelectionNode> allocator(arena);
    std::vector<SelectionNodePtr> nodes;
    for (int i = 0; i < 4; ++i) {
        SelectionListItem item;
        item.uuid = QString::number(i);
        item.title = QStringLiteral("Title %1").arg(i);
        nodes.push_back(SelectionNode::createWith(allocator, item.uuid, item));
    }
    EXPECT_TRUE(arena->owns(nodes[0].get()));
    EXPECT_TRUE(arena->owns(nodes[1].get()));
    EXPECT_FALSE(arena->owns(nodes[2].get()));
    EXPECT_FALSE(arena->owns(nodes[3].get()));

    nodes[0]->add(nodes[3]);
    nodes[3]->add(nodes[1]);
    EXPECT_EQ(nodes[1]->INode::root(), nodes[0]);
    EXPECT_EQ(nodes[1]->path(), QStringLiteral("0.3.1"));
    EXPECT_EQ(nodes[1]->data()->title, QStringLiteral("Title 1"));

    arena.reset();
    const SelectionNodePtr kept = nodes[1];
    nodes.clear();
    EXPECT_EQ(kept->data()->uuid, QStringLiteral("1"));
}

} // namespace

/*
 * Checks what a tree view does to its rows and scroll position when nodes are expanded, toggled or
 * scrolled to. The fixture builds a state helper from a small indexed tree and a behaviour
 * controller on top of its list, and both report to one recording scroll controller, whose calls
 * the tests read back. Toggling, collapsing and scrolling return tasks, which the tests await
 * before they look at the result. Animations are off by default, and the tests about waiting
 * switch them on themselves.
 */
#include "core/presentation/animated_tree_view/tree_view_controller.h"
#include "core/presentation/animated_tree_view/tree_view_expansion_behaviour_controller.h"
#include "core/presentation/animated_tree_view/tree_view_state_helper.h"
#include "support/test_support.h"
#include "tree_fixtures.h"

#include <QtCore/QElapsedTimer>
#include <gtest/gtest.h>

using namespace tree_fixtures;
using namespace std::chrono_literals;

namespace {

class ExpansionBehaviourTest : public ::testing::Test
{
protected:
    void SetUp() override { setTreeViewAnimationsEnabled(false); }
    void TearDown() override { setTreeViewAnimationsEnabled(true); }

    // "a(a1 a2) b(b1) c(c1)" with b expanded: rows a, b, b.b1, c.
    void makeView(ExpansionBehavior behavior)
    {
        helper = std::make_unique<TreeViewStateHelper>(indexed("a(a1 a2) b(b1) c(c1)"), &scroll);
        controller = std::make_unique<TreeViewExpansionBehaviourController>(
            helper->animatedListStateController(), &scroll, behavior);
        controller->expandNode(at("b"));
    }
    NodePtr at(const QString &path) const { return helper->tree()->elementAt(path); }
    QStringList paths() const { return rowPaths(*helper->animatedListStateController()); }

    // Declared first so that it is destroyed last: the helper and the controller are both given
    // its address.
    RecordingScrollController scroll;
    std::unique_ptr<TreeViewStateHelper> helper;
    std::unique_ptr<TreeViewExpansionBehaviourController> controller;
};

} // namespace

TEST_F(ExpansionBehaviourTest, BehavioursAfterExpandingThroughToggle)
{
    const struct
    {
        ExpansionBehavior behavior;
        QStringList rows;
        std::optional<std::pair<int, AutoScrollPosition>> scroll;
    } cases[] = {
        { ExpansionBehavior::none, { "a", "a.a1", "a.a2", "b", "b.b1", "c" }, std::nullopt },
        // The probe row (a2 + level 1 + 2 children) is not laid out: scroll below a2, to the end.
        { ExpansionBehavior::revealLastChild,
          { "a", "a.a1", "a.a2", "b", "b.b1", "c" },
          std::pair(3, AutoScrollPosition::end) },
        { ExpansionBehavior::snapToTop,
          { "a", "a.a1", "a.a2", "b", "b.b1", "c" },
          std::pair(0, AutoScrollPosition::begin) },
        { ExpansionBehavior::collapseSiblings, { "a", "a.a1", "a.a2", "b", "c" }, std::nullopt },
        { ExpansionBehavior::collapseSiblingsAndSnapToTop,
          { "a", "a.a1", "a.a2", "b", "c" },
          std::pair(0, AutoScrollPosition::begin) },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.behavior));
        scroll.calls.clear();
        // With a expanded, a2 is row 2, so the probe is 2 + 1 + 2 = 5, beyond the 3 set here, and
        // revealLastChild has to scroll. Its target is the row below a2, 2 + 1 = 3, which is b.
        scroll.laidOutUpTo = 3;
        // Each case starts again with only b expanded below the root. The calls were cleared
        // before this, so a scroll recorded while b is being expanded would also break the counts
        // below.
        makeView(c.behavior);
        testing_support::await(controller->toggleExpansion(at("a")));
        EXPECT_EQ(paths(), c.rows);
        EXPECT_TRUE(isExpandedNode(at("a")));
        if (c.scroll) {
            ASSERT_EQ(scroll.calls.size(), 1u);
            EXPECT_EQ(scroll.calls[0].index, c.scroll->first);
            EXPECT_EQ(scroll.calls[0].position, c.scroll->second);
        } else {
            EXPECT_TRUE(scroll.calls.empty());
        }
        // Collapsing applies no behaviour.
        scroll.calls.clear();
        testing_support::await(controller->toggleExpansion(at("a")));
        EXPECT_FALSE(isExpandedNode(at("a")));
        // Only the first two rows are the same for every case: b.b1 follows b unless the behaviour
        // collapsed the siblings.
        EXPECT_EQ(paths().mid(0, 2), QStringList({ "a", "b" }));
        EXPECT_TRUE(scroll.calls.empty());
    }
}

TEST_F(ExpansionBehaviourTest, ScrollToLastVisibleChild)
{
    makeView(ExpansionBehavior::none);
    // The root's last child is on screen: no scroll.
    testing_support::await(controller->scrollToLastVisibleChild(helper->tree()));
    EXPECT_TRUE(scroll.calls.empty());

    // The last child is the last row: scroll to it, not past it.
    scroll.laidOutUpTo = 0;
    testing_support::await(controller->scrollToLastVisibleChild(helper->tree()));
    ASSERT_EQ(scroll.calls.size(), 1u);
    // The rows are a, b, b.b1 and c, so c is row 3 and the row below it would be 4, past the end.
    EXPECT_EQ(scroll.calls[0].index, 3);
    EXPECT_EQ(scroll.calls[0].position, AutoScrollPosition::end);

    // A leaf has nothing to reveal.
    testing_support::await(controller->scrollToLastVisibleChild(at("a.a1")));
    EXPECT_EQ(scroll.calls.size(), 1u);
}

TEST_F(ExpansionBehaviourTest, ScrollToItemThroughTheViewController)
{
    makeView(ExpansionBehavior::none);
    const TreeViewController viewController(helper.get());
    EXPECT_EQ(viewController.tree(), helper->tree());
    testing_support::await(viewController.scrollToItem(at("b.b1")));
    ASSERT_EQ(scroll.calls.size(), 1u);
    EXPECT_EQ(scroll.calls[0].index, 2);
    EXPECT_EQ(scroll.calls[0].position, AutoScrollPosition::middle);
    // The animation duration is 0ms while animations are off, but the scroll is still expected to
    // carry 1ms.
    EXPECT_EQ(scroll.calls[0].duration, 1ms);

    viewController.expandNode(at("c"));
    testing_support::await(viewController.toggleExpansion(at("b")));
    EXPECT_EQ(paths(), QStringList({ "a", "b", "c", "c.c1" }));
    testing_support::await(viewController.collapseNode(at("c")));
    EXPECT_EQ(paths(), QStringList({ "a", "b", "c" }));

    // A handle outlives its view harmlessly.
    helper.reset();
    controller.reset();
    // The view controller was built from a plain pointer, yet it must notice that the helper is
    // gone. The toggle below must still return a task that finishes, or the await would not end.
    EXPECT_EQ(viewController.tree(), nullptr);
    testing_support::await(viewController.toggleExpansion(IndexedItemNode::create("x")));
}

TEST_F(ExpansionBehaviourTest, AnimationSwitchSetsTheScrollWaits)
{
    makeView(ExpansionBehavior::none);
    EXPECT_EQ(treeViewAnimationDuration(), 0ms);
    QElapsedTimer timer;
    timer.start();
    testing_support::await(controller->snapToTop(at("c")));
    EXPECT_LT(timer.elapsed(), 100);

    setTreeViewAnimationsEnabled(true);
    EXPECT_EQ(treeViewAnimationDuration(), 150ms);
    timer.restart();
    testing_support::await(controller->snapToTop(at("c")));
    // 5% off 150ms leaves 142.5ms, so 135 has some slack, while the limit of 100 above stays well
    // under a full wait.
    EXPECT_GE(timer.elapsed(), 135); // a coarse timer may fire up to 5% early
    ASSERT_EQ(scroll.calls.size(), 2u);
    EXPECT_EQ(scroll.calls[1].index, 3);
}

TEST_F(ExpansionBehaviourTest, ControllerGoneDuringTheWaitDoesNothing)
{
    setTreeViewAnimationsEnabled(true);
    makeView(ExpansionBehavior::none);
    // Animations are on, so the task is still waiting when the controller and the helper are
    // destroyed. It must then end without scrolling.
    auto task = controller->snapToTop(at("c"));
    controller.reset();
    helper.reset();
    testing_support::await(std::move(task));
    EXPECT_TRUE(scroll.calls.empty());
}

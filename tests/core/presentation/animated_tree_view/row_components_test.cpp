/*
 * Checks the widgets that make up one row of the animated tree view: the inset by level, the
 * placing of the expansion indicator, and the row item that ties both to a node. The first two
 * tests compare geometry worked out from sizes and margins fixed here. The last two build whole
 * rows from shared builders and drive them by changing the tree or by clicking. Tree events arrive
 * through the event loop, so those tests let it run before they judge the effect.
 */
#include "core/presentation/animated_tree_view/expandable_node_container.h"
#include "core/presentation/animated_tree_view/expandable_node_item.h"
#include "core/presentation/animated_tree_view/indent.h"
#include "core/presentation/animated_tree_view/positioned_expansion_indicator.h"
#include "support/test_support.h"
#include "tree_fixtures.h"

#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <gtest/gtest.h>

using namespace tree_fixtures;

namespace {

// The fixed size hint of 10 by 8 lets the expected rectangles be worked out by hand, whatever the
// platform's style.
class FixedIndicator : public ExpansionIndicator
{
public:
    FixedIndicator(Qt::Alignment alignment, QMargins padding)
    {
        setAlignment(alignment);
        setPadding(padding);
    }
    QSize sizeHint() const override { return { 10, 8 }; }
};

std::shared_ptr<const TreeRowBuilders> labelBuilders()
{
    auto builders = std::make_shared<TreeRowBuilders>();
    builders->builder = [](const NodePtr &node) {
        auto *label = new QLabel(node->key());
        label->setFixedHeight(20);
        return label;
    };
    builders->expansionIndicatorBuilder = [](const NodePtr &) {
        return new FixedIndicator(Qt::AlignRight | Qt::AlignVCenter, QMargins());
    };
    return builders;
}

void settle()
{
    // Repeated passes also run events that were posted while an earlier pass was being handled.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

} // namespace

TEST(RowComponentsTest, IndentGrowsSixteenPixelsPerLevelFromLevelTwo)
{
    // From level 1 on the inset is (level - 1) * 16, so level 6 gives 80; level 0 gives 0 and not
    // a negative number.
    const std::pair<int, int> cases[] = { { 0, 0 }, { 1, 0 }, { 2, 16 }, { 3, 32 }, { 6, 80 } };
    for (const auto &[level, inset] : cases) {
        Indent indent;
        indent.setLevel(level);
        indent.setContent(new QWidget);
        indent.resize(200, 20);
        indent.show();
        EXPECT_EQ(Indent::insetFor(level), inset) << level;
        EXPECT_EQ(indent.content()->geometry(), QRect(inset, 0, 200 - inset, 20)) << level;
    }
}

TEST(RowComponentsTest, IndicatorIsPinnedByItsAlignment)
{
    const QSize row(100, 30);
    const QMargins padding(2, 3, 4, 5);
    // With margins 2, 3, 4, 5 (left, top, right, bottom), a right edge gives x = 100 - 4 - 10 = 86
    // and a bottom edge y = 30 - 5 - 8 = 17. Centring spans 100 - 2 - 4 = 94 across or 30 - 3 - 5
    // = 22 down.
    const struct
    {
        Qt::Alignment alignment;
        QRect geometry;
    } cases[] = {
        { Qt::AlignLeft | Qt::AlignTop, { 2, 3, 10, 8 } },
        { Qt::AlignRight | Qt::AlignBottom, { 86, 17, 10, 8 } },
        // Centred: pinned to both edges, so it spans the row inside its inset.
        { Qt::AlignHCenter | Qt::AlignTop, { 2, 3, 94, 8 } },
        { Qt::AlignRight | Qt::AlignVCenter, { 86, 3, 10, 22 } },
        { Qt::AlignCenter, { 2, 3, 94, 22 } },
    };
    for (const auto &c : cases) {
        const FixedIndicator indicator(c.alignment, padding);
        EXPECT_EQ(PositionedExpansionIndicator::indicatorGeometry(indicator, row), c.geometry)
            << int(c.alignment);
    }
}

TEST(RowComponentsTest, RowGainsAndLosesItsIndicatorWithTheNodesChildren)
{
    const auto root = indexed("a(b)");
    const auto a = std::dynamic_pointer_cast<IndexedItemNode>(root->elementAt("a"));
    std::unique_ptr<ExpandableNodeItem> row(
        ExpandableNodeItem::insertedNode(labelBuilders(), 0, a, 1, [](const NodePtr &) {}));
    EXPECT_NE(row->container()->indicator(), nullptr);

    a->remove(a->elementAt("b"));
    settle();
    EXPECT_EQ(row->container()->indicator(), nullptr);

    a->add(IndexedItemNode::create("c"));
    // A change deeper down reaches the row too.
    std::dynamic_pointer_cast<IndexedItemNode>(a->elementAt("c"))->add(IndexedItemNode::create("d"));
    settle();
    EXPECT_NE(row->container()->indicator(), nullptr);
    EXPECT_EQ(static_cast<QLabel *>(row->container()->content())->text(), "a");
}

TEST(RowComponentsTest, TapsToggleRowsInTheListOnly)
{
    const auto root = indexed("a(b)");
    const NodePtr a = root->elementAt("a");
    QStringList toggled;
    const auto toggle = [&](const NodePtr &node) { toggled.append(node->key()); };

    std::unique_ptr<ExpandableNodeItem> row(
        ExpandableNodeItem::insertedNode(labelBuilders(), 0, a, 2, toggle));
    row->resize(200, 20);
    row->show();
    // On the content and on the indent's empty space alike.
    QTest::mouseClick(row->container()->content(), Qt::LeftButton);
    // At level 2 the content starts at x = 16, so x = 4 hits the indent itself.
    QTest::mouseClick(row->container()->indent(), Qt::LeftButton, {}, QPoint(4, 10));
    settle();
    EXPECT_EQ(toggled, QStringList({ "a", "a" }));
    EXPECT_EQ(row->container()->content()->mapTo(row.get(), QPoint(0, 0)).x(), 16);

    row->markRemoved();
    EXPECT_TRUE(row->isRemoved());
    EXPECT_FALSE(row->index().has_value());
    QTest::mouseClick(row->container()->content(), Qt::LeftButton);
    settle();
    // The count stays at the two earlier clicks: a removed row no longer calls the toggle.
    EXPECT_EQ(toggled.size(), 2);

    // A row made for a removed node takes no taps from the start, although the same callback is
    // passed in.
    std::unique_ptr<ExpandableNodeItem> leaving(
        ExpandableNodeItem::removedNode(labelBuilders(), root->elementAt("a.b"), 2, toggle));
    EXPECT_FALSE(leaving->container()->hasTapAction());
}

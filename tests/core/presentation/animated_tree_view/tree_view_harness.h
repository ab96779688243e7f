// Rows and indicators for tree views shown offscreen, and helpers to find, tap and drag rows.
#pragma once

#include "core/presentation/animated_tree_view/animated_list_state_controller.h"
#include "core/presentation/animated_tree_view/expandable_node_container.h"
#include "core/presentation/animated_tree_view/indent.h"
#include "core/presentation/animated_tree_view/positioned_expansion_indicator.h"
#include "core/presentation/animated_tree_view/tree_rows_sliver.h"
#include "core/presentation/animated_tree_view/tree_view.h"
#include "core/presentation/widgets/lists/reorderable_list.h"
#include "core/presentation/widgets/ui_style.h"
#include "support/test_support.h"
#include "tree_fixtures.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtTest/QTest>

namespace tree_fixtures {

constexpr int rowHeight = 32;

// A row like a folder in a side bar: a coloured mark and the node's title (its key without one).
class TestRow : public QWidget
{
public:
    explicit TestRow(const NodePtr &node)
        : m_node(node)
    {
        setFixedHeight(rowHeight);
        if (const auto *data = dynamic_cast<TreeNodeData<Item> *>(node.get()); data && data->data())
            m_title = data->data()->title;
        if (m_title.isEmpty())
            m_title = node->key();
    }
    const QString &title() const { return m_title; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        static const QRgb marks[] = { 0xFF4C8BF5, 0xFFF2994A, 0xFF27AE60, 0xFF9B51E0 };
        const int level = std::max(1, m_node->level());
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgb(marks[(level - 1) % 4]));
        const QRectF mark(12, (height() - 14) / 2.0, 16, 14);
        painter.drawRoundedRect(mark, 3, 3);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.setFont(ui::font(14, level == 1 ? 600 : 400));
        painter.drawText(rect().adjusted(38, 0, -36, 0), Qt::AlignVCenter | Qt::AlignLeft, m_title);
    }

private:
    NodePtr m_node;
    QString m_title;
};

// A chevron at the right end of the row that points down while its node is expanded.
class ChevronIndicator : public ExpansionIndicator
{
public:
    explicit ChevronIndicator(const NodePtr &node)
        : m_node(node)
    {
        setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        setPadding(QMargins(0, 0, 10, 0));
        if (ITreeNode *treeNode = asTreeNode(node))
            treeNode->expansionNotifier().addListener(this, [this] { update(); });
    }
    QSize sizeHint() const override { return { 16, 16 }; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(width() / 2.0, height() / 2.0);
        if (isExpandedNode(m_node))
            painter.rotate(90);
        QPainterPath path;
        path.moveTo(-2.5, -5);
        path.lineTo(2.5, 0);
        path.lineTo(-2.5, 5);
        painter.setPen(
            QPen(ui::themed(this, 0xFFAEAEB2, 0xFF6E6E73), 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(path);
    }

private:
    NodePtr m_node;
};

inline TreeRowBuilders testBuilders()
{
    return { [](const NodePtr &node) -> QWidget * { return new TestRow(node); },
             [](const NodePtr &node) -> ExpansionIndicator * { return new ChevronIndicator(node); } };
}

// A tree view shown offscreen in a window of its own.
struct TreeViewHarness
{
    explicit TreeViewHarness(TreeView *treeView, QSize size = QSize(320, 400))
        : view(treeView)
    {
        view->resize(size);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view));
        view->ensureLayout();
    }

    AnimatedListStateController *rows() const { return view->rows(); }
    NodePtr at(const QString &path) const { return view->tree()->elementAt(path); }

    // The row widget of the row with this path (without "/."), when built.
    ExpandableNodeItem *rowItem(const QString &path) const
    {
        view->ensureLayout();
        for (int row : view->builtRows(view->rowsSliver())) {
            if (rows()->pathAt(row).mid(2) == path)
                return view->rowsSliver()->rowItem(row);
        }
        return nullptr;
    }

    // The titles of the built rows, top to bottom, indented by two spaces per level below the first.
    QStringList builtRows() const
    {
        view->ensureLayout();
        QStringList titles;
        for (int row : view->builtRows(view->rowsSliver())) {
            ExpandableNodeItem *item = view->rowsSliver()->rowItem(row);
            const auto *content = item ? dynamic_cast<TestRow *>(item->container()->content()) : nullptr;
            titles << QString(2 * (rows()->levelAt(row) - 1), QLatin1Char(' ')) +
                    (content ? content->title() : QString());
        }
        return titles;
    }

    void tap(const QString &path)
    {
        ExpandableNodeItem *item = rowItem(path);
        ASSERT_TRUE(item) << path.toStdString();
        QTest::mouseClick(item->container()->content(), Qt::LeftButton, {}, QPoint(60, rowHeight / 2));
    }

    void settle() const
    {
        testing_support::waitUntil([this] { return view->transitionCount() == 0; });
        QCoreApplication::processEvents();
        view->ensureLayout();
    }

    // Presses the row and holds it until a drag has started.
    QWidget *pressAndHold(const QString &path)
    {
        ExpandableNodeItem *item = rowItem(path);
        if (!item)
            return nullptr;
        QWidget *widget = item->container()->content();
        const QPoint at(60, rowHeight / 2);
        QTest::mousePress(widget, Qt::LeftButton, {}, at);
        pointer = widget->mapToGlobal(at);
        testing_support::waitUntil([this] { return view->reorderableList()->isDragging(); }, 10000);
        return widget;
    }

    // Moves the pressed pointer by dy in steps of at most 5 pixels.
    void dragBy(QWidget *pressed, int dy)
    {
        const int steps = std::max(1, std::abs(dy) / 5);
        const QPoint start = pointer;
        for (int i = 1; i <= steps; ++i) {
            pointer = start + QPoint(0, dy * i / steps);
            QTest::mouseMove(pressed, pressed->mapFromGlobal(pointer));
        }
    }

    void release(QWidget *pressed)
    {
        QTest::mouseRelease(pressed, Qt::LeftButton, {}, pressed->mapFromGlobal(pointer));
    }

    TreeView *view;
    QPoint pointer;
};

// A tree of 5,010 nodes: ten top-level nodes "nI", each with twenty children "nI_J", each with
// twenty-four leaves "nI_J_K".
inline std::shared_ptr<IndexedItemNode> largeTree()
{
    auto root = IndexedItemNode::root();
    for (int i = 0; i < 10; ++i) {
        const QString top = QStringLiteral("n%1").arg(i);
        auto first = IndexedItemNode::create(top, Item { top });
        root->add(first);
        for (int j = 0; j < 20; ++j) {
            const QString middle = QStringLiteral("%1_%2").arg(top).arg(j);
            auto second = IndexedItemNode::create(middle, Item { middle });
            first->add(second);
            for (int k = 0; k < 24; ++k) {
                const QString leaf = QStringLiteral("%1_%2").arg(middle).arg(k);
                second->add(IndexedItemNode::create(leaf, Item { leaf }));
            }
        }
    }
    return root;
}

} // namespace tree_fixtures

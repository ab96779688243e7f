// The tree view at the size of a large folder tree: 5,010 nodes (10 top-level nodes, 200 below
// them, 4,800 leaves). Expanding the whole tree and showing the first screen must fit in one frame;
// collapsing a top-level node and scrolling to a node deep in the tree are measured too. Row
// widgets alive are reported as a counter: they follow the viewport, not the number of rows.
#include "core/presentation/animated_tree_view/animated_list_state_controller.h"
#include "core/presentation/animated_tree_view/positioned_expansion_indicator.h"
#include "core/presentation/animated_tree_view/sliver_scroll_to_index_controller.h"
#include "core/presentation/animated_tree_view/tree_node.h"
#include "core/presentation/animated_tree_view/tree_view.h"
#include "core/presentation/animated_tree_view/tree_view_expansion_behaviour_controller.h"

#include <QtGui/QPixmap>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct Folder
{
    QString title;
};
using FolderNode = IndexedTreeNode<Folder>;

// A row shaped like a folder row: a mark and the title.
class BenchRow : public QWidget
{
public:
    explicit BenchRow(const NodePtr &node)
    {
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(12, 6, 36, 6);
        layout->addWidget(new QLabel(QStringLiteral("■")));
        const auto *folder = dynamic_cast<FolderNode *>(node.get());
        layout->addWidget(new QLabel(folder && folder->data() ? folder->data()->title : node->key()), 1);
        ++alive;
    }
    ~BenchRow() override { --alive; }
    static inline int alive = 0;
};

class BenchIndicator : public ExpansionIndicator
{
public:
    BenchIndicator() { setAlignment(Qt::AlignRight | Qt::AlignVCenter); }
    QSize sizeHint() const override { return { 16, 16 }; }
};

TreeRowBuilders builders()
{
    return { [](const NodePtr &node) -> QWidget * { return new BenchRow(node); },
             [](const NodePtr &) -> ExpansionIndicator * { return new BenchIndicator; } };
}

std::shared_ptr<FolderNode> makeTree()
{
    auto root = FolderNode::root();
    for (int i = 0; i < 10; ++i) {
        auto top =
            FolderNode::create(QStringLiteral("f%1").arg(i), Folder { QStringLiteral("Folder %1").arg(i) });
        root->add(top);
        for (int j = 0; j < 20; ++j) {
            const QString key = QStringLiteral("f%1_%2").arg(i).arg(j);
            auto middle = FolderNode::create(key, Folder { QStringLiteral("Project %1.%2").arg(i).arg(j) });
            top->add(middle);
            for (int k = 0; k < 24; ++k)
                middle->add(FolderNode::create(key + QStringLiteral("_%1").arg(k),
                                               Folder { QStringLiteral("Task list %1").arg(k) }));
        }
    }
    return root;
}

std::unique_ptr<TreeView> makeView(const NodePtr &tree)
{
    std::unique_ptr<TreeView> view(TreeView::simple(tree, builders()));
    view->resize(360, 720);
    view->show();
    view->ensureLayout();
    QCoreApplication::processEvents();
    return view;
}

// Expand every node of a fresh view, lay out and paint the first screen.
void BM_ExpandAllAndFirstScreen(benchmark::State &state)
{
    setTreeViewAnimationsEnabled(state.range(0) == 0 ? false : true);
    for (auto _ : state) {
        state.PauseTiming();
        auto tree = makeTree();
        auto view = makeView(tree);
        state.ResumeTiming();
        view->controller().expandAll(tree);
        view->ensureLayout();
        benchmark::DoNotOptimize(view->viewport()->grab());
        state.PauseTiming();
        state.counters["rows"] = double(view->rows()->list().size());
        state.counters["row widgets"] = BenchRow::alive;
        view.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    setTreeViewAnimationsEnabled(true);
}
BENCHMARK(BM_ExpandAllAndFirstScreen)->ArgName("animated")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Expanding node by node from the top, as a user opens every folder in turn.
void BM_ExpandNodeByNode(benchmark::State &state)
{
    setTreeViewAnimationsEnabled(false);
    for (auto _ : state) {
        state.PauseTiming();
        auto tree = makeTree();
        auto view = makeView(tree);
        state.ResumeTiming();
        TreeViewController controller = view->controller();
        for (const NodePtr &top : tree->childrenAsList()) {
            controller.expandNode(top);
            for (const NodePtr &middle : top->childrenAsList())
                controller.expandNode(middle);
        }
        view->ensureLayout();
        benchmark::DoNotOptimize(view->viewport()->grab());
        state.PauseTiming();
        view.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    setTreeViewAnimationsEnabled(true);
}
BENCHMARK(BM_ExpandNodeByNode)->Unit(benchmark::kMillisecond);

// Collapsing a top-level node with 500 visible rows below it in the fully expanded tree.
void BM_CollapseTopLevelNode(benchmark::State &state)
{
    setTreeViewAnimationsEnabled(false);
    auto tree = makeTree();
    auto view = makeView(tree);
    TreeViewController controller = view->controller();
    controller.expandAll(tree);
    const NodePtr first = tree->childrenAsList().first();
    for (auto _ : state) {
        auto collapse = controller.collapseNode(first);
        // The rows leave on the next turn of the event loop.
        QCoreApplication::processEvents();
        view->ensureLayout();
        state.PauseTiming();
        controller.expandAll(first);
        view->ensureLayout();
        state.ResumeTiming();
    }
    setTreeViewAnimationsEnabled(true);
}
BENCHMARK(BM_CollapseTopLevelNode)->Unit(benchmark::kMillisecond);

// Scrolling the fully expanded tree to a node near its end and showing it.
void BM_ScrollToNode(benchmark::State &state)
{
    setTreeViewAnimationsEnabled(false);
    auto tree = makeTree();
    auto view = makeView(tree);
    TreeViewController controller = view->controller();
    controller.expandAll(tree);
    const NodePtr deep = tree->elementAt(QStringLiteral("f9.f9_17.f9_17_20"));
    const NodePtr top = tree->elementAt(QStringLiteral("f0"));
    for (auto _ : state) {
        auto scroll = controller.scrollToItem(deep);
        view->ensureLayout();
        benchmark::DoNotOptimize(view->viewport()->grab());
        state.PauseTiming();
        view->setScrollOffset(0);
        view->ensureLayout();
        state.ResumeTiming();
    }
    setTreeViewAnimationsEnabled(true);
}
BENCHMARK(BM_ScrollToNode)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

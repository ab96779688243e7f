// The tree view at the size of a large folder tree: 5,010 nodes (10 top-level nodes, 200 below
// them, 4,800 leaves). Expanding the whole tree and showing the first screen must fit in one frame;
// collapsing a top-level node and scrolling to a node deep in the tree are measured too. Row
// widgets alive are reported as a counter: they follow the viewport, not the number of rows.
//
// The side bar's project tree over a seeded file of 5,000 tree nodes (300 folders in three levels,
// 4,700 projects) and 1,000 contexts: its build (with the bare read of its columns beside it as
// floor), the context tree's build, a rebuild with one renamed project applied to the expanded
// tree, and the first screen with real rows.
#include "bench_await.h"
#include "bench_database.h"
#include "core/common/system_time_zone.h"
#include "core/data/datasource/config_server_time_diff_source.h"
#include "core/data/file_storage/local_file_storage.h"
#include "core/data/repository/data_transaction_runner.h"
#include "core/data/repository/sorting_data_repository.h"
#include "core/domain/usecases/objects/list_order_saver.h"
#include "core/domain/util/data_change_notifier.h"
#include "core/presentation/animated_tree_view/animated_list_state_controller.h"
#include "core/presentation/animated_tree_view/positioned_expansion_indicator.h"
#include "core/presentation/animated_tree_view/sliver_scroll_to_index_controller.h"
#include "core/presentation/animated_tree_view/tree_node.h"
#include "core/presentation/animated_tree_view/tree_view.h"
#include "core/presentation/animated_tree_view/tree_view_expansion_behaviour_controller.h"
#include "features/navigation_tree_view/navigation_tree_use_cases.h"
#include "features/navigation_tree_view/navigation_tree_view.h"
#include "features/navigation_tree_view/navigation_tree_view_bloc.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTimer>
#include <QtGui/QPixmap>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <benchmark/benchmark.h>

#include <ctime>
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

// The side bar's trees.

constexpr int kTreeFolders = 300;
constexpr int kTreeProjects = 4700;
constexpr int kTreeContexts = 1000;

QString navigationTreeDatabase()
{
    using namespace bench_database;
    static const QString path = [] {
        const QString file = folder().filePath(QStringLiteral("navigation_tree.db"));
        DatabaseDataSource source(file);
        bench::await(source.init());
        std::vector<SqlStatement> statements;
        // 30 top-level folders, 90 below them, 180 below those. The built-in folders take the
        // internal ids 1 to 3, so folder i gets 4 + i.
        for (int i = 0; i < kTreeFolders; ++i) {
            QVariant parent;
            if (i >= 120)
                parent = qint64(4 + 30 + (i - 120) / 2);
            else if (i >= 30)
                parent = qint64(4 + (i - 30) / 3);
            statements.push_back(insertInto(QStringLiteral("Folder"),
                                            { { QStringLiteral("uuid"), uuid("tfolder", i) },
                                              { QStringLiteral("title"), QStringLiteral("Folder %1").arg(i) },
                                              { QStringLiteral("state"), 0 },
                                              { QStringLiteral("icon_id"), 0 },
                                              { QStringLiteral("type"), 0 },
                                              { QStringLiteral("creation_date"), kNow - 86400 },
                                              { QStringLiteral("changed_date"), kNow - 86400 },
                                              { QStringLiteral("parent_id"), parent },
                                              { QStringLiteral("is_synced"), 1 } }));
        }
        for (int i = 0; i < kTreeProjects; ++i)
            statements.push_back(
                insertInto(QStringLiteral("Project"),
                           { { QStringLiteral("uuid"), uuid("tproject", i) },
                             { QStringLiteral("title"), QStringLiteral("Project %1").arg(i) },
                             { QStringLiteral("state"), 0 },
                             { QStringLiteral("type"), 0 },
                             { QStringLiteral("icon_id"), i % 30 },
                             { QStringLiteral("changed_date"), kNow - i },
                             { QStringLiteral("creation_date"), kNow - 86400 + i },
                             { QStringLiteral("parent_id"),
                               i % 47 == 0 ? QVariant() : QVariant(qint64(4 + i % kTreeFolders)) },
                             { QStringLiteral("is_synced"), 1 },
                             { QStringLiteral("status"), 0 } }));
        for (int i = 0; i < kTreeContexts; ++i)
            statements.push_back(
                insertInto(QStringLiteral("Context"),
                           { { QStringLiteral("title"), QStringLiteral("Context %1").arg(i) },
                             { QStringLiteral("state"), 0 },
                             { QStringLiteral("type"), 0 },
                             { QStringLiteral("changed_date"), kNow },
                             { QStringLiteral("creation_date"), kNow },
                             { QStringLiteral("uuid"), uuid("tcontext", i) },
                             { QStringLiteral("is_synced"), 1 } }));
        bench::await(source.executor().batch(std::move(statements)));
        bench::await(source.close());
        return file;
    }();
    return path;
}

double processCpuMs()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

struct TreeStore
{
    TreeStore()
        : source(std::make_shared<DatabaseDataSource>(navigationTreeDatabase()))
        , transactions(std::make_shared<DataTransactionRunner>(source))
    {
        bench::await(source->init());
    }
    ~TreeStore() { bench::await(source->close()); }

    NavigationTreeDependencies services() const
    {
        const auto changes = std::make_shared<DataChangeNotifier>();
        return NavigationTreeDependencies {
            .commands = { .transactions = transactions, .changes = changes },
            .files = { std::make_shared<LocalFileStorage>(bench_database::folder().path()), transactions,
                       changes },
            .orderSaver = ListOrderSaver::overRepository(
                std::make_shared<SortingDataRepository>(source),
                ServerClock(std::make_shared<ConfigServerTimeDiffSource>(source)), changes),
        };
    }

    std::shared_ptr<DatabaseDataSource> source;
    std::shared_ptr<TransactionRunner> transactions;
};

// The whole build: the reads and the tree made from them.
void BM_NavigationProjectTreeBuild(benchmark::State &state)
{
    TreeStore store;
    const double cpuStart = processCpuMs();
    for (auto _ : state) {
        const BuiltTree tree = bench::await(ProjectNavigationTreeUseCase(store.transactions).build());
        state.counters["nodes"] = double(tree.nodes.size());
    }
    // The CPU of all threads (SQL worker, thread pool, this one) per build: a loaded machine
    // stretches the wall time, not this.
    state.counters["process_cpu_ms"] = (processCpuMs() - cpuStart) / double(state.iterations());
}
BENCHMARK(BM_NavigationProjectTreeBuild)->Unit(benchmark::kMillisecond);

// The floor: the columns the build reads, read bare through the worker (each row to its uuid).
void BM_NavigationProjectTreeBuildFloor(benchmark::State &state)
{
    TreeStore store;
    const auto bare = [&store](const char *table, const char *extra) {
        return bench::await(store.source->executor().readRows<QString>(
            { QStringLiteral(
                  "SELECT \"t\".\"internal_id\", \"t\".\"uuid\", \"t\".\"title\", \"p\".\"uuid\", "
                  "\"t\".\"state\", \"t\".\"creation_date\", \"t\".\"favorite\", \"t\".\"status\", "
                  "\"t\".\"icon_id\"%1 FROM \"%2\" AS \"t\" LEFT JOIN \"Folder\" AS \"p\" ON "
                  "\"p\".\"internal_id\" = \"t\".\"parent_id\" WHERE \"t\".\"state\" IN (0) AND "
                  "\"t\".\"status\" IN (0)")
                  .arg(QLatin1String(extra), QLatin1String(table)),
              {} },
            [](const SqlRow &row) { return row.text(1); }));
    };
    for (auto _ : state) {
        const auto folders = bare("Folder", "");
        const auto projects = bare("Project", ", \"t\".\"start_date\", \"t\".\"end_date\"");
        benchmark::DoNotOptimize(folders.size() + projects.size());
    }
}
BENCHMARK(BM_NavigationProjectTreeBuildFloor)->Unit(benchmark::kMillisecond);

void BM_NavigationContextTreeBuild(benchmark::State &state)
{
    TreeStore store;
    for (auto _ : state) {
        const BuiltTree tree = bench::await(ContextNavigationTreeUseCase(store.transactions).build());
        state.counters["nodes"] = double(tree.nodes.size());
    }
}
BENCHMARK(BM_NavigationContextTreeBuild)->Unit(benchmark::kMillisecond);

// The longest stretch the UI thread spends without returning to the event loop during a build,
// measured by a 1 ms timer that notes the gaps between its turns.
void BM_NavigationProjectTreeBuildLongestStretch(benchmark::State &state)
{
    TreeStore store;
    for (auto _ : state) {
        QElapsedTimer clock;
        qint64 last = 0;
        qint64 longest = 0;
        QTimer ticker;
        ticker.setInterval(1);
        QObject::connect(&ticker, &QTimer::timeout, &ticker, [&] {
            const qint64 now = clock.nsecsElapsed();
            longest = std::max(longest, now - last);
            last = now;
        });
        clock.start();
        ticker.start();
        const BuiltTree tree = bench::await(ProjectNavigationTreeUseCase(store.transactions).build());
        longest = std::max(longest, clock.nsecsElapsed() - last);
        ticker.stop();
        state.SetIterationTime(double(longest) / 1e9);
        benchmark::DoNotOptimize(tree.nodes.size());
    }
}
BENCHMARK(BM_NavigationProjectTreeBuildLongestStretch)->UseManualTime()->Unit(benchmark::kMillisecond);

// A view over the holder's tree, every node expanded.
struct ShownTree
{
    explicit ShownTree(const TreeStore &store)
        : bloc(std::nullopt, NavigationTreeType::project, store.services())
    {
        bloc.add(NTVRequestDataEvent {});
        while (bloc.isBusy())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        view = std::make_unique<NavigationTreeView>(&bloc, nullptr);
        view->resize(280, 900);
        view->show();
        view->treeView()->ensureLayout();
        view->treeView()->controller().expandAll(view->treeView()->tree());
        view->treeView()->ensureLayout();
        QCoreApplication::processEvents();
    }
    ~ShownTree()
    {
        view.reset();
        bloc.closeHolder();
        while (bloc.isBusy())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }

    NavigationTreeViewBloc bloc;
    std::unique_ptr<NavigationTreeView> view;
};

// The apply alone: the holder's new state reaches the view, which applies the difference and lays out.
void BM_NavigationTreeApplyRename(benchmark::State &state)
{
    setTreeViewAnimationsEnabled(false);
    TreeStore store;
    ShownTree shown(store);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench::await(store.source->executor().execute(
            { QStringLiteral("UPDATE \"Project\" SET \"title\" = ? WHERE \"uuid\" = ?"),
              { QStringLiteral("Renamed %1").arg(++round), bench_database::uuid("tproject", 4001) } }));
        BuiltTree next = bench::await(ProjectNavigationTreeUseCase(store.transactions).build());
        state.ResumeTiming();
        shown.view->treeView()->setTree(next.root);
        shown.view->treeView()->ensureLayout();
        benchmark::DoNotOptimize(shown.view->treeView()->viewport()->grab());
    }
    setTreeViewAnimationsEnabled(true);
}
BENCHMARK(BM_NavigationTreeApplyRename)->Unit(benchmark::kMillisecond);

// The first screen: a new view over a built tree, laid out and painted with its real rows.
void BM_NavigationTreeFirstScreen(benchmark::State &state)
{
    setTreeViewAnimationsEnabled(false);
    TreeStore store;
    NavigationTreeViewBloc bloc(std::nullopt, NavigationTreeType::project, store.services());
    bloc.add(NTVRequestDataEvent {});
    while (bloc.isBusy())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    for (auto _ : state) {
        auto view = std::make_unique<NavigationTreeView>(&bloc, nullptr);
        view->resize(280, 900);
        view->show();
        view->treeView()->ensureLayout();
        benchmark::DoNotOptimize(view->grab());
        state.PauseTiming();
        view.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    bloc.closeHolder();
    setTreeViewAnimationsEnabled(true);
}
BENCHMARK(BM_NavigationTreeFirstScreen)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // As the program does, before any thread runs.
    SystemTimeZone::pin();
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

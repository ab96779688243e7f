// The object picker's data: the project tree of the generated file of 100,000 tasks, the project
// tree of 20,000 projects in 2,000 folders (opened again over unchanged data, where the tree built
// before is taken, and after a change of a project, where the written row is read again and the
// kept tree made over around it), the context tree, and a one-letter title search over the 20,000
// projects. The floor beside each is the bare read of the columns the trees use, through
// the worker. Then the popup itself over the 20,000 projects: its first screen, and the screen of a
// one-letter search, each with the longest stretch the UI thread spent away from the event loop.
// Wall times run on other threads too (SQL worker, thread pool): the counter "process_cpu_ms"
// gives the CPU of all threads per iteration, which a loaded machine does not inflate.
#include "bench_database.h"
#include "core/common/localization/localization.h"
#include "core/common/system_time_zone.h"
#include "core/data/datasource/database_data_source.h"
#include "core/data/repository/data_transaction_runner.h"
#include "core/domain/util/data_change_notifier.h"
#include "features/popup/object_selection/desktop_object_selection_bloc.h"
#include "features/popup/object_selection/get_context_selection_data_use_case.h"
#include "features/popup/object_selection/get_project_selection_data_use_case.h"
#include "features/popup/object_selection/object_selection_popup.h"
#include "features/popup/object_selection/object_selection_row.h"
#include "features/popup/object_selection/selection_tree_memo.h"
#include "features/popup/object_selection/selection_view_tree.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTimer>
#include <QtGui/QPixmap>
#include <QtWidgets/QApplication>
#include <benchmark/benchmark.h>

#include <ctime>

namespace {

using namespace bench_database;

constexpr int kManyFolders = 2000;
constexpr int kManyProjects = 20000;

// A fresh file with 2,000 nested folders and 20,000 projects spread over them.
QString manyProjectsDatabase()
{
    static const QString path = [] {
        const QString file = folder().filePath(QStringLiteral("many_projects.db"));
        DatabaseDataSource source(file);
        QCoro::waitFor(source.init());
        std::vector<SqlStatement> statements;
        // The three built-in folders take the internal ids 1 to 3; folder i gets 4 + i.
        for (int i = 0; i < kManyFolders; ++i)
            statements.push_back(insertInto(
                QStringLiteral("Folder"),
                { { QStringLiteral("uuid"), uuid("mfolder", i) },
                  { QStringLiteral("title"), QStringLiteral("Folder %1").arg(i) },
                  { QStringLiteral("state"), 0 },
                  { QStringLiteral("icon_id"), 0 },
                  { QStringLiteral("type"), 0 },
                  { QStringLiteral("creation_date"), kNow - 86400 },
                  { QStringLiteral("changed_date"), kNow - 86400 },
                  { QStringLiteral("parent_id"), i < 200 ? QVariant() : QVariant(qint64(4 + (i - 200) / 9)) },
                  { QStringLiteral("is_synced"), 1 } }));
        for (int i = 0; i < kManyProjects; ++i)
            statements.push_back(
                insertInto(QStringLiteral("Project"),
                           { { QStringLiteral("uuid"), uuid("mproject", i) },
                             { QStringLiteral("title"), QStringLiteral("Project %1").arg(i) },
                             { QStringLiteral("state"), 0 },
                             { QStringLiteral("type"), 0 },
                             { QStringLiteral("icon_id"), i % 30 },
                             { QStringLiteral("changed_date"), kNow - i },
                             { QStringLiteral("creation_date"), kNow - 86400 },
                             { QStringLiteral("parent_id"), qint64(4 + i % kManyFolders) },
                             { QStringLiteral("is_synced"), 1 },
                             { QStringLiteral("status"), 0 } }));
        QCoro::waitFor(source.executor().batch(std::move(statements)));
        QCoro::waitFor(source.close());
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

// The CPU of all threads over the iterations of a benchmark, per iteration.
class ProcessCpu
{
public:
    ProcessCpu()
        : m_start(processCpuMs())
    { }
    void report(benchmark::State &state) const
    {
        if (state.iterations() > 0)
            state.counters["process_cpu_ms"] = (processCpuMs() - m_start) / double(state.iterations());
    }

private:
    double m_start;
};

// The longest time the UI thread spends without returning to the event loop, noted by a 1 ms timer
// from the gaps between its turns.
class UiStretch
{
public:
    UiStretch()
    {
        m_ticker.setInterval(1);
        QObject::connect(&m_ticker, &QTimer::timeout, &m_ticker, [this] { note(); });
        m_clock.start();
        m_ticker.start();
    }
    double longestMs()
    {
        note();
        return double(m_longest) / 1e6;
    }

private:
    void note()
    {
        const qint64 now = m_clock.nsecsElapsed();
        m_longest = std::max(m_longest, now - m_last);
        m_last = now;
    }
    QElapsedTimer m_clock;
    QTimer m_ticker;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

struct Picker
{
    explicit Picker(const QString &path)
        : source(std::make_shared<DatabaseDataSource>(path))
        , transactions(std::make_shared<DataTransactionRunner>(source))
        , changes(std::make_shared<DataChangeNotifier>())
    {
        QCoro::waitFor(source->init());
    }
    ~Picker() { QCoro::waitFor(source->close()); }

    // What a picker does as it opens: the tree (kept, or read and built) and the nodes of its first
    // rows.
    std::size_t open() const
    {
        GetProjectSelectionDataUseCase useCase(transactions);
        useCase.keepTreesIn(SelectionTreeMemo::of(changes.get()));
        const SelectionViewTree view(QCoro::waitFor(useCase.getTree()));
        return std::size_t(view.root()->length());
    }

    std::shared_ptr<DatabaseDataSource> source;
    std::shared_ptr<TransactionRunner> transactions;
    std::shared_ptr<DataChangeNotifier> changes;
};

// With `afterChange`, each open follows a write of one project's title (not timed), so the tree is
// brought up to date, as after any change; otherwise the picker opens again over unchanged data.
void runProjectTree(benchmark::State &state, const QString &path, bool afterChange = false)
{
    Picker picker(path);
    const ProcessCpu cpu;
    int change = 0;
    for (auto _ : state) {
        if (afterChange) {
            state.PauseTiming();
            QCoro::waitFor(picker.source->executor().execute(
                { QStringLiteral("UPDATE \"Project\" SET \"title\" = ? WHERE \"internal_id\" = 3"),
                  { QStringLiteral("Project %1").arg(++change) } }));
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(picker.open());
    }
    cpu.report(state);
}

// The columns the trees read, each row turned into its uuid only.
QCoro::Task<QList<QString>> bareRows(const DatabaseDataSource &source, const QString &table,
                                     const QString &extra)
{
    return source.executor().readRows<QString>(
        { QStringLiteral("SELECT \"t\".\"internal_id\", \"t\".\"uuid\", \"t\".\"title\", \"p\".\"uuid\", "
                         "\"t\".\"state\", \"t\".\"creation_date\", \"t\".\"parent_id\", \"t\".\"favorite\", "
                         "\"t\".\"status\", "
                         "\"t\".\"icon_id\"%1 FROM \"%2\" AS \"t\" LEFT JOIN \"Folder\" AS \"p\" ON "
                         "\"p\".\"internal_id\" = \"t\".\"parent_id\" WHERE \"t\".\"state\" IN (0) AND "
                         "\"t\".\"status\" IN (0)")
              .arg(extra, table),
          {} },
        [](const SqlRow &row) { return row.text(1); });
}

void runFloor(benchmark::State &state, const QString &path)
{
    Picker picker(path);
    const ProcessCpu cpu;
    for (auto _ : state) {
        const auto projects =
            QCoro::waitFor(bareRows(*picker.source, QStringLiteral("Project"),
                                    QStringLiteral(", \"t\".\"start_date\", \"t\".\"end_date\"")));
        const auto folders = QCoro::waitFor(bareRows(*picker.source, QStringLiteral("Folder"), {}));
        benchmark::DoNotOptimize(projects.size() + folders.size());
    }
    cpu.report(state);
}

void BM_ProjectTree100kTasks(benchmark::State &state)
{
    runProjectTree(state, syncedDatabase());
}

void BM_ProjectTree100kTasksFloor(benchmark::State &state)
{
    runFloor(state, syncedDatabase());
}

void BM_ProjectTree20kProjects(benchmark::State &state)
{
    runProjectTree(state, manyProjectsDatabase());
}

void BM_ProjectTree20kProjectsAfterChange(benchmark::State &state)
{
    runProjectTree(state, manyProjectsDatabase(), true);
}

void BM_ProjectTree20kProjectsFloor(benchmark::State &state)
{
    runFloor(state, manyProjectsDatabase());
}

void BM_ContextTree(benchmark::State &state)
{
    Picker picker(syncedDatabase());
    for (auto _ : state) {
        const SelectionTree tree = QCoro::waitFor(
            GetContextSelectionDataUseCase(picker.transactions, std::nullopt, false).getTree(false, false));
        benchmark::DoNotOptimize(tree.nodes.size());
    }
}

void BM_ProjectSearchOneLetter20kProjects(benchmark::State &state)
{
    Picker picker(manyProjectsDatabase());
    const ProcessCpu cpu;
    for (auto _ : state) {
        const QList<SelectionListItem> found = QCoro::waitFor(
            GetProjectSelectionDataUseCase(picker.transactions).getSearchList(QStringLiteral("p")));
        benchmark::DoNotOptimize(found.size());
    }
    cpu.report(state);
}

// Sleeps between events, so the wait itself costs no CPU.
void waitFor(const std::function<bool()> &done)
{
    QTimer wake;
    wake.start(1);
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

bool showsRows(const ObjectSelectionPopup &popup)
{
    return popup.isRevealed() && !popup.rows().isEmpty() && !popup.bloc()->isBusy();
}

// The project picker's popup over the 20,000 projects, from its making to its first painted screen
// with real rows: opened again over unchanged data, or (`afterChange`) after a write of one
// project's title (not timed).
void runPopupFirstScreen(benchmark::State &state, bool afterChange)
{
    Picker picker(manyProjectsDatabase());
    const ObjectSelectionDependencies services {
        .commands = { .transactions = picker.transactions, .changes = picker.changes },
    };
    double longest = 0;
    int change = 0;
    const ProcessCpu cpu;
    for (auto _ : state) {
        if (afterChange) {
            state.PauseTiming();
            QCoro::waitFor(picker.source->executor().execute(
                { QStringLiteral("UPDATE \"Project\" SET \"title\" = ? WHERE \"internal_id\" = 3"),
                  { QStringLiteral("Project %1").arg(++change) } }));
            state.ResumeTiming();
        }
        UiStretch stretch;
        auto popup = std::make_unique<ObjectSelectionPopup>(services, SelectionType::project,
                                                            ObjectSelectionOptions {}, nullptr);
        popup->show();
        waitFor([&] { return showsRows(*popup); });
        benchmark::DoNotOptimize(popup->grab());
        longest = std::max(longest, stretch.longestMs());
        state.PauseTiming();
        popup.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    cpu.report(state);
    state.counters["longest_ui_stretch_ms"] = longest;
}

void BM_PopupFirstScreen20kProjects(benchmark::State &state)
{
    runPopupFirstScreen(state, false);
}

void BM_PopupFirstScreen20kProjectsAfterChange(benchmark::State &state)
{
    runPopupFirstScreen(state, true);
}

// The same popup showing a one-letter search that finds every project: from the search to its
// painted screen.
void BM_PopupSearchScreen20kProjects(benchmark::State &state)
{
    Picker picker(manyProjectsDatabase());
    const ObjectSelectionDependencies services {
        .commands = { .transactions = picker.transactions, .changes = picker.changes },
    };
    double longest = 0;
    const ProcessCpu cpu;
    for (auto _ : state) {
        state.PauseTiming();
        auto popup = std::make_unique<ObjectSelectionPopup>(services, SelectionType::project,
                                                            ObjectSelectionOptions {}, nullptr);
        popup->show();
        waitFor([&] { return showsRows(*popup); });
        state.ResumeTiming();
        UiStretch stretch;
        popup->bloc()->add(DosSearchTextChangedEvent { QStringLiteral("p") });
        waitFor([&] { return !popup->treeView() && showsRows(*popup); });
        benchmark::DoNotOptimize(popup->grab());
        longest = std::max(longest, stretch.longestMs());
        state.counters["rows_built"] = double(popup->rows().size());
        state.PauseTiming();
        popup.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    cpu.report(state);
    state.counters["longest_ui_stretch_ms"] = longest;
}

} // namespace

BENCHMARK(BM_ProjectTree100kTasks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjectTree100kTasksFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjectTree20kProjects)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjectTree20kProjectsAfterChange)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjectTree20kProjectsFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContextTree)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjectSearchOneLetter20kProjects)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PopupFirstScreen20kProjects)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PopupFirstScreen20kProjectsAfterChange)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PopupSearchScreen20kProjects)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // As the program does, before any thread runs.
    SystemTimeZone::pin();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Localization::setLocale(QStringLiteral("en"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Pasting a copied folder of 50 projects with 100 tasks each (5,000 tasks, two checklist items per
// task, every tenth task with an attachment) at the top level of the generated file of 100,000
// tasks. Beside the paste: the longest stretch the event loop was kept busy during it, and the
// floor, the bare statements that insert the same task and checklist rows in one transaction.
#include "bench_database.h"
#include "core/common/clock.h"
#include "core/common/system_time_zone.h"
#include "core/data/datasource/database_data_source.h"
#include "core/data/repository/data_transaction_runner.h"
#include "core/domain/util/data_change_notifier.h"
#include "features/clipboard/clipboard_manager.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>

namespace {

// Processor time of the calling thread, cut to whole milliseconds: 2 s and 345,678,901 ns give
// 2345. Time spent waiting for a core is not in it.
qint64 threadCpuMs()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

using namespace bench_database;

constexpr int kBenchProjects = 50;
constexpr int kTasksPerProject = 100;
// The tables that removeCopies cleans. The order is shared with lastIds, which holds one maximum
// per entry at the same index; a table missing here would keep its pasted rows.
const QStringList kCopiedTables { QStringLiteral("Folder"), QStringLiteral("Project"), QStringLiteral("Task"),
                                  QStringLiteral("Checklist"), QStringLiteral("Resources_Objects") };

// A private copy of the generated file with the source folder in it, already on the clipboard.
// Both benchmarks share one instance, and each iteration must leave the file as the constructor
// did, which removeCopies takes care of.
struct Paste
{
    // Builds the source level by level, because a child row needs the id the database gave its
    // parent: folder, then projects and the file, then tasks, then checklist items and
    // attachments. Copying to the clipboard and recording the highest ids come last.
    Paste()
    {
        const QString path = folder().filePath(QStringLiteral("paste.db"));
        // QFile::copy does not overwrite, so a file left at this path would make the copy fail.
        QFile::remove(path);
        QFile::copy(syncedDatabase(), path);
        source = std::make_shared<DatabaseDataSource>(path);
        // The generated dates are relative to kNow, so the clock has to stand there as well. The
        // destructor sets it free again.
        Clock::setFixed(QDateTime::fromSecsSinceEpoch(kNow));
        QCoro::waitFor(source->init());
        const ColumnMap common { { QStringLiteral("state"), 0 },
                                 { QStringLiteral("type"), 0 },
                                 { QStringLiteral("changed_date"), kNow - 86400 },
                                 { QStringLiteral("creation_date"), kNow - 86400 },
                                 { QStringLiteral("is_synced"), 1 } };
        ColumnMap folderRow = common;
        folderRow.insert(QStringLiteral("uuid"), QStringLiteral("bench_paste_folder"));
        folderRow.insert(QStringLiteral("title"), QStringLiteral("Copied folder"));
        folderRow.insert(QStringLiteral("icon_id"), 0);
        QCoro::waitFor(source->executor().batch({ insertInto(QStringLiteral("Folder"), folderRow) }));
        // Read back after the batch, since the insert does not name an id. The projects below
        // store it as their parent.
        const QVariant folderId = idOf(QStringLiteral("Folder"), QStringLiteral("bench_paste_folder"));
        std::vector<SqlStatement> statements;
        for (int p = 0; p < kBenchProjects; ++p) {
            ColumnMap row = common;
            row.insert(QStringLiteral("uuid"), uuid("bench_paste_project", p));
            row.insert(QStringLiteral("title"), uuid("bench_paste_project", p));
            row.insert(QStringLiteral("icon_id"), 0);
            row.insert(QStringLiteral("parent_id"), folderId);
            statements.push_back(insertInto(QStringLiteral("Project"), row));
        }
        ColumnMap file = common;
        file.remove(QStringLiteral("type"));
        file.insert(QStringLiteral("uuid"), QStringLiteral("bench_paste_file"));
        file.insert(QStringLiteral("type"), 0); // a plain file
        file.insert(QStringLiteral("metadata"),
                    QStringLiteral(R"({"fileName":"a.pdf","originalFileName":"a.pdf","fileSize":3})"));
        statements.push_back(insertInto(QStringLiteral("Resource"), file));
        QCoro::waitFor(source->executor().batch(std::move(statements)));
        // A moved-from vector has no content one may rely on, so it is set to empty before it is
        // filled again.
        statements = {};
        for (int p = 0; p < kBenchProjects; ++p) {
            const QVariant project = idOf(QStringLiteral("Project"), uuid("bench_paste_project", p));
            for (int t = 0; t < kTasksPerProject; ++t) {
                ColumnMap row = common;
                // One running number over all projects: p = 2, t = 5 gives 205. The loop over the
                // checklist items below finds the tasks again by the same numbers, 0 to 4999.
                row.insert(QStringLiteral("uuid"), uuid("bench_paste_task", p * kTasksPerProject + t));
                row.insert(QStringLiteral("title"), QStringLiteral("A task in the copied folder"));
                // Due dates run from today to 29 days ahead and repeat after thirty tasks.
                row.insert(QStringLiteral("end_date"), kNow + 86400 * (t % 30));
                row.insert(QStringLiteral("parent_id"), project);
                statements.push_back(insertInto(QStringLiteral("Task"), row));
            }
        }
        QCoro::waitFor(source->executor().batch(std::move(statements)));
        statements = {};
        const QVariant fileId = idOf(QStringLiteral("Resource"), QStringLiteral("bench_paste_file"));
        for (int i = 0; i < kBenchProjects * kTasksPerProject; ++i) {
            const QVariant task = idOf(QStringLiteral("Task"), uuid("bench_paste_task", i));
            // Two items per task, numbered without gaps or clashes: task 7 gets items 14 and 15.
            // The first has state 0, the second state 2, 10,000 rows in all.
            for (int item = 0; item < 2; ++item)
                statements.push_back(
                    insertInto(QStringLiteral("Checklist"),
                               { { QStringLiteral("uuid"), uuid("bench_paste_item", i * 2 + item) },
                                 { QStringLiteral("parent_id"), task },
                                 { QStringLiteral("title"), QStringLiteral("Step") },
                                 { QStringLiteral("state"), item == 0 ? 0 : 2 },
                                 { QStringLiteral("changed_date"), kNow - 86400 },
                                 { QStringLiteral("is_synced"), 1 } }));
            // 500 links that all point to the one Resource row made above.
            if (i % 10 == 0)
                statements.push_back(insertInto(QStringLiteral("Resources_Objects"),
                                                { { QStringLiteral("resource_id"), fileId },
                                                  { QStringLiteral("object_id"), task },
                                                  { QStringLiteral("object_type"), 3 } }));
        }
        QCoro::waitFor(source->executor().batch(std::move(statements)));
        clipboard.init({ .transactions = std::make_shared<DataTransactionRunner>(source),
                         .changes = std::make_shared<DataChangeNotifier>() });
        // Copied once, outside the timed loops; each timed paste reads the same clipboard content.
        QCoro::waitFor(
            clipboard.copyToClipboardByUuid(QStringLiteral("bench_paste_folder"), QVObjectType::folder));
        // Taken only after the source rows are in place. Read earlier, the maxima would lie below
        // those rows and removeCopies would delete them with the copies.
        for (const QString &table : kCopiedTables)
            lastIds.append(maxId(table));
    }
    // Closing waits on an event loop, so the object must go while the application still exists;
    // main resets the holder for that reason.
    ~Paste()
    {
        QCoro::waitFor(source->close());
        Clock::reset();
    }

    // A null QVariant when no row has the uuid. The table name is put into the text because SQL
    // cannot bind identifiers; the uuid is bound.
    QVariant idOf(const QString &table, const QString &uuid) const
    {
        const QList<QVariantMap> rows = QCoro::waitFor(source->executor().rawQuery(
            { QStringLiteral("SELECT \"internal_id\" FROM \"%1\" WHERE \"uuid\" = ?").arg(table),
              { uuid } }));
        return rows.isEmpty() ? QVariant() : rows.first().value(QStringLiteral("internal_id"));
    }
    // COALESCE turns the NULL of an empty table into 0, so that a later delete of ids above 0
    // removes whatever was added. An aggregate without grouping yields one row even then, which is
    // why the first row is read without a check.
    qint64 maxId(const QString &table) const
    {
        // The link table is keyed by id, the other copied tables by internal_id.
        const QString key =
            table == u"Resources_Objects" ? QStringLiteral("id") : QStringLiteral("internal_id");
        const QList<QVariantMap> rows = QCoro::waitFor(source->executor().rawQuery(
            { QStringLiteral("SELECT COALESCE(MAX(\"%1\"), 0) AS m FROM \"%2\"").arg(key, table), {} }));
        return rows.first().value(QStringLiteral("m")).toLongLong();
    }
    // Removes what the last paste added (ids only grow).
    void removeCopies() const
    {
        // With a recorded Task maximum of 105,000, a paste of 5,000 tasks takes higher ids and
        // only those are deleted. It works for the rows of the floor benchmark just as well.
        for (int i = 0; i < kCopiedTables.size(); ++i) {
            const QString key = kCopiedTables[i] == u"Resources_Objects" ? QStringLiteral("id")
                                                                         : QStringLiteral("internal_id");
            QCoro::waitFor(source->executor().execute(
                { QStringLiteral("DELETE FROM \"%1\" WHERE \"%2\" > ?").arg(kCopiedTables[i], key),
                  { lastIds[i] } }));
        }
    }

    std::shared_ptr<DatabaseDataSource> source;
    ClipboardManager clipboard;
    QList<qint64> lastIds;
};

// Kept apart from paste() so that main can destroy the instance without creating one: if no
// benchmark asked for it, the reset does nothing.
std::unique_ptr<Paste> &pasteHolder()
{
    static std::unique_ptr<Paste> instance;
    return instance;
}

// Building is slow, so it waits for the first benchmark that runs. Callers fetch the object before
// their timed loop, which keeps the set-up out of the result.
Paste &paste()
{
    if (!pasteHolder())
        pasteHolder() = std::make_unique<Paste>();
    return *pasteHolder();
}

void BM_PasteFolderOf5000Tasks(benchmark::State &state)
{
    // Fetched before the loop; the two maxima beside it run over all iterations.
    Paste &p = paste();
    qint64 longestStep = 0;
    qint64 longestCpuStep = 0;
    for (auto _ : state) {
        // A 1 ms tick on the event loop: a late tick is a stretch the loop could not answer.
        // The thread's CPU time between ticks tells the loop's own work from waiting for a core on
        // a loaded machine.
        QElapsedTimer sinceTick;
        sinceTick.start();
        qint64 cpuAtTick = threadCpuMs();
        QTimer tick;
        tick.setInterval(1);
        // The handler runs inside the event loop that waitFor drives during the paste. It captures
        // locals by reference, which holds because the timer is destroyed in the same iteration.
        QObject::connect(&tick, &QTimer::timeout, &tick, [&] {
            // restart() returns the time since the last tick and begins the next stretch: a loop
            // blocked for 40 ms gives about 40, a punctual tick about 1.
            longestStep = std::max(longestStep, sinceTick.restart());
            const qint64 cpu = threadCpuMs();
            longestCpuStep = std::max(longestCpuStep, cpu - cpuAtTick);
            cpuAtTick = cpu;
        });
        tick.start();
        // No parent id means the top level.
        QCoro::waitFor(p.clipboard.pasteToParent(std::nullopt, QVObjectType::folder));
        // Stopped before the clean-up, whose own waits would otherwise deliver ticks and count
        // towards the longest stretch.
        tick.stop();
        state.PauseTiming();
        // Untimed, and needed in each round: without it the file would grow and later pastes would
        // meet another starting state.
        p.removeCopies();
        state.ResumeTiming();
    }
    state.counters["longest_ui_step_ms"] = double(longestStep);
    state.counters["longest_ui_step_cpu_ms"] = double(longestCpuStep);
}

// The same task and checklist rows written as bare statements in one transaction.
void BM_PasteFloor(benchmark::State &state)
{
    Paste &p = paste();
    // Looked up once, before timing starts; the rows below all go into this one project.
    const QVariant project = p.idOf(QStringLiteral("Project"), uuid("bench_paste_project", 0));
    for (auto _ : state) {
        // Building the statements is part of the measured time, not just running them.
        std::vector<SqlStatement> statements;
        for (int i = 0; i < kBenchProjects * kTasksPerProject; ++i) {
            statements.push_back(
                insertInto(QStringLiteral("Task"),
                           { { QStringLiteral("uuid"), uuid("bench_floor_task", i) },
                             { QStringLiteral("title"), QStringLiteral("A task in the copied folder") },
                             { QStringLiteral("state"), 0 },
                             { QStringLiteral("type"), 0 },
                             { QStringLiteral("changed_date"), kNow },
                             { QStringLiteral("creation_date"), kNow },
                             { QStringLiteral("parent_id"), project } }));
            // The ids of the new tasks are not known while the batch is being built, so the items
            // all name parent 1.
            statements.push_back(insertInto(QStringLiteral("Checklist"),
                                            { { QStringLiteral("uuid"), uuid("bench_floor_item", i) },
                                              { QStringLiteral("parent_id"), 1 },
                                              { QStringLiteral("title"), QStringLiteral("Step") },
                                              { QStringLiteral("state"), 0 },
                                              { QStringLiteral("changed_date"), kNow } }));
        }
        QCoro::waitFor(p.source->executor().batch(std::move(statements)));
        state.PauseTiming();
        // Each round writes the same uuids again, so the rows of the last one have to go first.
        p.removeCopies();
        state.ResumeTiming();
    }
}

// The fixed count keeps the library from choosing its own number of rounds, each of which includes
// a costly untimed clean-up.
BENCHMARK(BM_PasteFolderOf5000Tasks)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PasteFloor)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    // As the program does, before any thread runs.
    SystemTimeZone::pin();
    // Must exist before the benchmarks run, because the waits in them need its event handling.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Closes the database while the application is alive and before the static temporary directory
    // is removed at exit.
    pasteHolder().reset();
    return 0;
}

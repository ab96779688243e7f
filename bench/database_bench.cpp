// The database paths that grow with the data: opening a file of 100,000 tasks, saving one task with
// three contexts into it, and reading 10,000 unsynchronised objects for the sync.
#include "bench_database.h"
#include "core/common/system_time_zone.h"
#include "core/data/database/object_queries.h"
#include "core/data/datasource/database_data_source.h"
#include "core/domain/model/repetition.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QRandomGenerator>
#include <QtCore/QTemporaryDir>
#include <benchmark/benchmark.h>
#include <qcoro/qcorotask.h>

namespace {

using namespace bench_database;

// Builds the row that BM_SaveTaskWithThreeContexts saves. Internal ids count from 1 and uuid
// indexes from 0, so task 1 carries uuid index 0; both must point at the same task. The parent is
// a subselect by uuid, so the project's internal id need not be known here. The round goes into
// title and changed date, so repeated saves of one task still differ.
ColumnMap taskRow(qint64 internalId, int round)
{
    return { { QStringLiteral("uuid"), uuid("task", int(internalId) - 1) },
             { QStringLiteral("title"), QStringLiteral("Edited %1").arg(round) },
             { QStringLiteral("state"), 0 },
             { QStringLiteral("type"), 0 },
             { QStringLiteral("internal_id"), internalId },
             { QStringLiteral("parent_id"),
               sqlFragment(QStringLiteral("SELECT \"internal_id\" FROM \"Project\" WHERE \"uuid\" = ?"),
                           { uuid("project", 7) }) },
             { QStringLiteral("creation_date"), kNow },
             { QStringLiteral("changed_date"), kNow + round },
             { QStringLiteral("is_synced"), 0 } };
}

} // namespace

// Opening, first read and closing are all inside the loop and so all timed. The path is fetched
// before it, so making the generated file is not counted.
static void BM_OpenDatabaseOf100kTasks(benchmark::State &state)
{
    const QString path = syncedDatabase();
    for (auto _ : state) {
        DatabaseDataSource source(path);
        QCoro::waitFor(source.init());
        // The first read after opening, as the start-up's first list does.
        benchmark::DoNotOptimize(QCoro::waitFor(
            source.executor().rawQuery({ QStringLiteral("SELECT COUNT(*) FROM Task WHERE state = 0"), {} })));
        QCoro::waitFor(source.close());
    }
}
BENCHMARK(BM_OpenDatabaseOf100kTasks)->Unit(benchmark::kMillisecond);

static void BM_SaveTaskWithThreeContexts(benchmark::State &state)
{
    DatabaseDataSource source(syncedDatabase());
    QCoro::waitFor(source.init());
    const QStringList contexts = { uuid("context", 3), QStringLiteral("priority2"), QStringLiteral("red") };
    int round = 0;
    for (auto _ : state) {
        // Spreads the saves over the file instead of walking neighbouring rows: rounds 0, 1 and 2
        // save tasks 1, 7920 and 15839, and round 13 wraps round to 2948. The id is taken before
        // the round is raised below, so task 1 is saved as "Edited 1".
        const qint64 internalId = 1 + (round * 7919) % kTasks;
        benchmark::DoNotOptimize(
            QCoro::waitFor(source.saveObjectRow(QVObjectType::task, taskRow(internalId, ++round), contexts)));
    }
    QCoro::waitFor(source.close());
}
BENCHMARK(BM_SaveTaskWithThreeContexts)->Unit(benchmark::kMillisecond);

// 10,000 unsynchronised tasks (every tenth) in the 100,000-task file, with their contexts.
static void BM_TasksToSync(benchmark::State &state)
{
    DatabaseDataSource source(syncedDatabase());
    QCoro::waitFor(source.init());
    // Marks tasks 10, 20, 30 and so on before the timing starts. The change goes into the file
    // itself, so it is undone after the loop.
    QCoro::waitFor(source.executor().execute(
        { QStringLiteral("UPDATE Task SET is_synced = 0 WHERE internal_id % 10 = 0"), {} }));
    for (auto _ : state) {
        // Made anew in each round, so building the query is timed together with reading it.
        ObjectsToSync query(*ObjectTable::forCode(3), false, source.executor());
        const auto rows = QCoro::waitFor(query.get());
        state.counters["objects"] = double(rows.size());
        benchmark::DoNotOptimize(rows);
    }
    // Sets the flag on every task, not just on the tenth changed above, so no task is left
    // unsynchronised.
    QCoro::waitFor(source.executor().execute({ QStringLiteral("UPDATE Task SET is_synced = 1"), {} }));
    QCoro::waitFor(source.close());
}
BENCHMARK(BM_TasksToSync)->Unit(benchmark::kMillisecond);

// 10,000 unsynchronised projects nested in the folder tree, read with their depth.
static void BM_ProjectsToSyncWithLevel(benchmark::State &state)
{
    // The library may call this function several times to settle its number of rounds; the static
    // builds the file on the first call and later calls reuse its path.
    static const QString path = [] {
        const QString file = folder().filePath(QStringLiteral("projects.db"));
        DatabaseDataSource source(file);
        QCoro::waitFor(source.init());
        std::vector<SqlStatement> statements;
        // The first ten folders are roots; after them, two folders share each parent: i = 10 and
        // 11 get parent 4, i = 12 and 13 get parent 5. This counts on the first folder inserted
        // here having id 4, so that folder i has id 4 + i and its parent stands earlier in the
        // batch.
        for (int i = 0; i < kFolders; ++i)
            statements.push_back(
                insertInto(QStringLiteral("Folder"),
                           { { QStringLiteral("uuid"), uuid("folder", i) },
                             { QStringLiteral("title"), QStringLiteral("F") },
                             { QStringLiteral("state"), 0 },
                             { QStringLiteral("icon_id"), 0 },
                             { QStringLiteral("type"), 0 },
                             { QStringLiteral("creation_date"), kNow },
                             { QStringLiteral("changed_date"), kNow },
                             { QStringLiteral("parent_id"),
                               i < 10 ? QVariant() : QVariant(qint64(4 + (i - 10) / 2)) } }));
        // Deals the projects out over the folders in turn. They follow the folders in the batch
        // because they refer to them by id.
        for (int i = 0; i < 10000; ++i)
            statements.push_back(insertInto(QStringLiteral("Project"),
                                            { { QStringLiteral("uuid"), uuid("project", i) },
                                              { QStringLiteral("title"), QStringLiteral("P") },
                                              { QStringLiteral("state"), 0 },
                                              { QStringLiteral("type"), 0 },
                                              { QStringLiteral("icon_id"), 0 },
                                              { QStringLiteral("changed_date"), kNow },
                                              { QStringLiteral("creation_date"), kNow },
                                              { QStringLiteral("parent_id"), qint64(4 + i % kFolders) } }));
        QCoro::waitFor(source.executor().batch(std::move(statements)));
        QCoro::waitFor(source.close());
        return file;
    }();
    DatabaseDataSource source(path);
    QCoro::waitFor(source.init());
    for (auto _ : state) {
        ObjectsToSync query(*ObjectTable::forCode(2), true, source.executor());
        const auto rows = QCoro::waitFor(query.get());
        state.counters["objects"] = double(rows.size());
        benchmark::DoNotOptimize(rows);
    }
    QCoro::waitFor(source.close());
}
BENCHMARK(BM_ProjectsToSyncWithLevel)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // As the program does, before any thread runs.
    SystemTimeZone::pin();
    // Has to exist before the benchmarks run, since waiting for a coroutine turns a Qt event loop.
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}

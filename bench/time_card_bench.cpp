// The time card of a folder over 10,000 tasks with 50,000 timings: the subtree's timings in one
// read plus the overlap-free totals, beside the floor (the bare read of the same timing rows).
#include "core/common/clock.h"
#include "core/common/system_time_zone.h"
#include "core/data/database/sql_generator.h"
#include "core/data/datasource/database_data_source.h"
#include "core/data/repository/timing_data_repository.h"
#include "core/domain/model/timing_span.h"
#include "features/shared/timer/timings_duration_calculator.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Times the totals of a folder's time card against two bare reads of the same rows. A temporary
// database is filled at first use with one folder, its projects, their tasks and the timings,
// level by level, because each row stores the internal id of its parent. The three benchmarks only
// read from it, so they can share it in any order. BM_FolderTimeCard goes through the repository
// and the calculator, while the floors send plain SQL through the executor of the same data
// source.
constexpr int kProjects = 100;
constexpr int kTasks = 10000;
constexpr int kTimings = 50000;
// Seconds since the epoch. The clock is fixed to it and every seeded date is counted from it.
constexpr qint64 kNow = 1700000000;

SqlStatement insert(const QString &table, const ColumnMap &values)
{
    return SqlGenerator::instance().insertInto(table, values);
}

// The seeded database in a folder of its own that goes away with it. Needs a live application
// object, since opening, filling and closing all wait through the event loop.
struct CardDatabase
{
    CardDatabase()
    {
        Clock::setFixed(QDateTime::fromSecsSinceEpoch(kNow));
        QCoro::waitFor(source->init());
        std::vector<SqlStatement> statements;
        statements.push_back(insert(QStringLiteral("Folder"),
                                    { { QStringLiteral("uuid"), QStringLiteral("root") },
                                      { QStringLiteral("title"), QStringLiteral("Root") },
                                      { QStringLiteral("state"), 0 },
                                      { QStringLiteral("icon_id"), 0 },
                                      { QStringLiteral("type"), 0 },
                                      { QStringLiteral("creation_date"), kNow },
                                      { QStringLiteral("changed_date"), kNow } }));
        // The projects go in without a parent, as the folder's internal id is unknown until this
        // batch is stored; the update further down sets it for all of them.
        for (int p = 0; p < kProjects; ++p)
            statements.push_back(insert(QStringLiteral("Project"),
                                        { { QStringLiteral("uuid"), QStringLiteral("project-%1").arg(p) },
                                          { QStringLiteral("title"), QStringLiteral("Project") },
                                          { QStringLiteral("state"), 0 },
                                          { QStringLiteral("type"), 0 },
                                          { QStringLiteral("icon_id"), 0 },
                                          { QStringLiteral("creation_date"), kNow },
                                          { QStringLiteral("changed_date"), kNow },
                                          { QStringLiteral("is_synced"), 1 } }));
        QCoro::waitFor(source->executor().batch(std::move(statements)));
        // A moved-from vector has no defined content, so it is emptied before the next level is
        // collected.
        statements = {};
        const QList<QVariantMap> rootRows = QCoro::waitFor(source->executor().rawQuery(
            { QStringLiteral("SELECT \"internal_id\" FROM \"Folder\" WHERE \"uuid\" = 'root'"), {} }));
        const qint64 folderId = rootRows.first().value(QStringLiteral("internal_id")).toLongLong();
        QCoro::waitFor(source->executor().rawUpdate(
            { QStringLiteral("UPDATE \"Project\" SET \"parent_id\" = ? WHERE \"uuid\" LIKE 'project-%'"),
              { folderId } }));
        // No order is asked for, and none is needed: the tasks are only dealt out evenly over
        // whatever sequence comes back.
        const QList<QVariantMap> projects = QCoro::waitFor(source->executor().rawQuery(
            { QStringLiteral("SELECT \"internal_id\" FROM \"Project\" WHERE \"uuid\" LIKE 'project-%'"),
              {} }));
        // Dealt out in turn, 10,000 / 100 = 100 tasks for each project; task 250 goes to the
        // project at index 50.
        for (int t = 0; t < kTasks; ++t)
            statements.push_back(
                insert(QStringLiteral("Task"),
                       { { QStringLiteral("uuid"), QStringLiteral("task-%1").arg(t) },
                         { QStringLiteral("title"), QStringLiteral("Task") },
                         { QStringLiteral("state"), 0 },
                         { QStringLiteral("type"), 0 },
                         { QStringLiteral("creation_date"), kNow },
                         { QStringLiteral("changed_date"), kNow },
                         { QStringLiteral("parent_id"),
                           projects.at(t % projects.size()).value(QStringLiteral("internal_id")) },
                         { QStringLiteral("is_synced"), 1 } }));
        QCoro::waitFor(source->executor().batch(std::move(statements)));
        statements = {};
        const QList<QVariantMap> tasks = QCoro::waitFor(source->executor().rawQuery(
            { QStringLiteral("SELECT \"internal_id\" FROM \"Task\" WHERE \"uuid\" LIKE 'task-%'"), {} }));
        // Each task gets 50,000 / 10,000 = 5 timings. Starts step back ten minutes at a time,
        // shifted by up to half an hour, and lengths run from 10 to 120 minutes. Timing 23 covers
        // kNow - 14400 to kNow - 7200 and timing 22 covers kNow - 13500 to kNow - 6900, so they
        // share 6300 seconds that the totals must count once.
        for (int i = 0; i < kTimings; ++i) {
            // Sessions of up to two hours over the last year, some of them overlapping.
            const qint64 start = kNow - qint64(i) * 600 - (i % 7) * 300;
            statements.push_back(insert(QStringLiteral("Timing"),
                                        { { QStringLiteral("uuid"), QStringLiteral("timing-%1").arg(i) },
                                          { QStringLiteral("parent_id"),
                                            tasks.at(i % tasks.size()).value(QStringLiteral("internal_id")) },
                                          { QStringLiteral("parent_type"), 3 },
                                          { QStringLiteral("start_date"), start },
                                          { QStringLiteral("stop_date"), start + 600 + (i % 12) * 600 },
                                          { QStringLiteral("state"), 0 },
                                          { QStringLiteral("changed_date"), start },
                                          { QStringLiteral("is_synced"), 1 } }));
        }
        QCoro::waitFor(source->executor().batch(std::move(statements)));
    }
    // The close has to finish before the members go, so that the file is no longer in use when its
    // folder is removed.
    ~CardDatabase()
    {
        QCoro::waitFor(source->close());
        Clock::reset();
    }

    // Must stay declared before source: the path of the database is built from it, and members are
    // destroyed in reverse, so the folder is deleted after the data source.
    QTemporaryDir folder;
    std::shared_ptr<DatabaseDataSource> source =
        std::make_shared<DatabaseDataSource>(folder.filePath(QStringLiteral("card.db")));
};

// Made at first use and ended in main while the application object still exists: the data
// source's worker needs the event loop to close.
std::unique_ptr<CardDatabase> &databaseHolder()
{
    static std::unique_ptr<CardDatabase> instance;
    return instance;
}

// The library may call a benchmark function several times while it looks for a run count. The
// holder keeps the seeding to the first call, and calling this before the timing loop keeps it out
// of the figures.
CardDatabase &database()
{
    if (!databaseHolder())
        databaseHolder() = std::make_unique<CardDatabase>();
    return *databaseHolder();
}

} // namespace

static void BM_FolderTimeCard(benchmark::State &state)
{
    TimingDataRepository timings(database().source);
    for (auto _ : state) {
        // Covers the whole tree below the folder, down through projects and tasks, although no
        // timing hangs on the folder itself.
        const QList<TimingSpan> read =
            QCoro::waitFor(timings.getTimingSpansRecursive(QVObjectType::folder, QStringLiteral("root")));
        // Clock::now() is the fixed kNow, so each run works out the same totals.
        const TimingsDurationResult result =
            TimingsDurationCalculator().calc(Clock::now(), read, {}, QStringLiteral("root"));
        // The row count shows whether this read and the floors covered the same timings.
        state.counters["timings"] = double(read.size());
        // Keeps the compiler from dropping a result that nothing else uses.
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_FolderTimeCard)->Unit(benchmark::kMillisecond);

// The floor of the full read: the same timing rows read bare through the worker.
static void BM_FolderTimeCardFloor(benchmark::State &state)
{
    const DbExecutor executor = database().source->executor();
    for (auto _ : state) {
        // Each row arrives as a map with every column, so the floor includes the cost of building
        // those maps, not just the query.
        const QList<QVariantMap> rows = QCoro::waitFor(
            executor.rawQuery({ QStringLiteral("SELECT * FROM \"Timing\" WHERE \"state\" = 0"), {} }));
        state.counters["timings"] = double(rows.size());
    }
}
BENCHMARK(BM_FolderTimeCardFloor)->Unit(benchmark::kMillisecond);

// The floor of the light read: the columns the totals need of the same rows, read bare.
static void BM_FolderTimeCardSpanFloor(benchmark::State &state)
{
    const DbExecutor executor = database().source->executor();
    for (auto _ : state) {
        // Four columns in place of all of them; the difference from the full floor is the price of
        // the columns the totals do not use.
        const QList<QVariantMap> rows = QCoro::waitFor(
            executor.rawQuery({ QStringLiteral("SELECT \"internal_id\", \"parent_type\", \"start_date\", "
                                               "\"stop_date\" FROM \"Timing\" WHERE \"state\" = 0"),
                                {} }));
        state.counters["timings"] = double(rows.size());
    }
}
BENCHMARK(BM_FolderTimeCardSpanFloor)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // As the program does, before any thread runs.
    SystemTimeZone::pin();
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Closes the database while the application object is still there; with no benchmark run, the
    // holder is empty and this does nothing.
    databaseHolder().reset();
    return 0;
}

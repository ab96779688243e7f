// The object commands over the generated file of 100,000 tasks: cancelling, re-activating and
// deleting a folder of 50 projects with 100 tasks each (5,000 tasks), the walk that looks for a
// cancelled container above a task, and skipping three years of a daily task's occurrences. The
// floor beside the cascade is the bare statements that write the same rows in one transaction
// through the worker.
#include "bench_database.h"
#include "core/common/clock.h"
#include "core/common/system_time_zone.h"
#include "core/data/datasource/database_data_source.h"
#include "core/data/repository/data_transaction_runner.h"
#include "core/domain/usecases/objects/delete_object_usecase.h"
#include "core/domain/usecases/objects/set_object_status_use_case.h"
#include "core/domain/usecases/objects/skip_repetitions_use_case.h"
#include "core/domain/util/data_change_notifier.h"
#include "features/lists/common/object_status_change_bloc.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

namespace {

using namespace bench_database;

// Together with the next constant this fixes the load at 50 × 100 = 5,000 tasks, the figure in the
// benchmark names. Changing either one makes those names wrong.
constexpr int kBenchProjects = 50;
constexpr int kTasksPerProject = 100;
constexpr int kDepth = 4;

// Gives the uuid of the folder at a level, counted from the outside: 0 is the outermost, the one
// the commands act on, and kDepth - 1 = 3 the innermost. Setup and benchmarks both derive the uuid
// here, so they mean the same row.
QString nested(int level)
{
    return uuid("bench_folder", level);
}

// The shared file plus a chain of four folders; the innermost holds the 50 projects.
struct Commands
{
    Commands()
    {
        const QString path = folder().filePath(QStringLiteral("commands.db"));
        // QFile::copy does not overwrite, so a file left at this path would make the copy fail and
        // the old data would be used.
        QFile::remove(path);
        QFile::copy(syncedDatabase(), path);
        source = std::make_shared<DatabaseDataSource>(path);
        // Fixed before the data source starts, so that code asking Clock gets kNow, the moment the
        // dates of the rows below are counted from. The destructor undoes it.
        Clock::setFixed(QDateTime::fromSecsSinceEpoch(kNow));
        QCoro::waitFor(source->init());
        for (int level = 0; level < kDepth; ++level) {
            ColumnMap folderRow { { QStringLiteral("uuid"), nested(level) },
                                  { QStringLiteral("title"), nested(level) },
                                  { QStringLiteral("state"), 0 },
                                  { QStringLiteral("icon_id"), 0 },
                                  { QStringLiteral("type"), 0 },
                                  { QStringLiteral("creation_date"), kNow - 86400 },
                                  { QStringLiteral("changed_date"), kNow - 86400 },
                                  { QStringLiteral("is_synced"), 1 } };
            // Level 0 gets no parent_id and so heads the chain. Level 2, for example, looks up the
            // internal id of level 1, stored in the turn before.
            if (level > 0)
                folderRow.insert(QStringLiteral("parent_id"),
                                 parentId(QStringLiteral("Folder"), nested(level - 1)));
            // One by one: each folder's parent must be stored before it.
            QCoro::waitFor(source->executor().batch({ insertInto(QStringLiteral("Folder"), folderRow) }));
        }
        std::vector<SqlStatement> statements;
        // parent_id holds internal ids, not uuids, so the innermost folder is looked up once for
        // all the projects.
        const qint64 inner = parentId(QStringLiteral("Folder"), nested(kDepth - 1)).toLongLong();
        for (int p = 0; p < kBenchProjects; ++p)
            statements.push_back(insertInto(QStringLiteral("Project"),
                                            { { QStringLiteral("uuid"), uuid("bench_project", p) },
                                              { QStringLiteral("title"), uuid("bench_project", p) },
                                              { QStringLiteral("state"), 0 },
                                              { QStringLiteral("type"), 0 },
                                              { QStringLiteral("icon_id"), 0 },
                                              { QStringLiteral("changed_date"), kNow - 86400 },
                                              { QStringLiteral("creation_date"), kNow - 86400 },
                                              { QStringLiteral("parent_id"), inner },
                                              { QStringLiteral("is_synced"), 1 } }));
        // The projects have to be stored before the next loop can ask for their internal ids.
        QCoro::waitFor(source->executor().batch(std::move(statements)));
        // A moved-from vector has no guaranteed content, so it is emptied before it is filled
        // again.
        statements = {};
        for (int p = 0; p < kBenchProjects; ++p) {
            // Looked up once per project, outside the inner loop: 50 queries instead of 5,000.
            const QVariant project = parentId(QStringLiteral("Project"), uuid("bench_project", p));
            // Task numbers run on across the projects: task 5 of project 2 is 2 * 100 + 5 = 205.
            // This gives 0 to 4,999 without gaps, which BM_CascadeFloor counts through. The end
            // dates repeat every 30 tasks, from kNow to 29 days later, so task 31 of a project
            // ends one day after kNow.
            for (int t = 0; t < kTasksPerProject; ++t)
                statements.push_back(
                    insertInto(QStringLiteral("Task"),
                               { { QStringLiteral("uuid"), uuid("bench_task", p * kTasksPerProject + t) },
                                 { QStringLiteral("title"), QStringLiteral("A task in the folder") },
                                 { QStringLiteral("state"), 0 },
                                 { QStringLiteral("type"), 0 },
                                 { QStringLiteral("end_date"), kNow + 86400 * (t % 30) },
                                 { QStringLiteral("changed_date"), kNow - 86400 },
                                 { QStringLiteral("creation_date"), kNow - 86400 },
                                 { QStringLiteral("parent_id"), project },
                                 { QStringLiteral("is_synced"), 1 } }));
        }
        // A daily series whose end lies three years back.
        statements.push_back(insertInto(
            QStringLiteral("Task"),
            { { QStringLiteral("uuid"), QStringLiteral("bench_series") },
              { QStringLiteral("title"), QStringLiteral("Every day") },
              { QStringLiteral("state"), 0 },
              { QStringLiteral("type"), 0 },
              { QStringLiteral("start_date"), kNow - 86400 * 1095 - 3600 },
              { QStringLiteral("end_date"), kNow - 86400 * 1095 },
              { QStringLiteral("repetition"), *repetitionToString(Repetition(RepetitionType::daily)) },
              { QStringLiteral("changed_date"), kNow - 86400 },
              { QStringLiteral("creation_date"), kNow - 86400 * 1100 },
              { QStringLiteral("parent_id"),
                parentId(QStringLiteral("Project"), QStringLiteral("vorn_box")) },
              { QStringLiteral("is_synced"), 1 } }));
        QCoro::waitFor(source->executor().batch(std::move(statements)));
        services.emplace(
            ObjectCommandDependencies { .transactions = std::make_shared<DataTransactionRunner>(source),
                                        .changes = std::make_shared<DataChangeNotifier>() });
    }
    // The source is closed first, while the event loop can still serve the wait; only then does
    // the process-wide clock run freely again.
    ~Commands()
    {
        QCoro::waitFor(source->close());
        Clock::reset();
    }

    // Turns a uuid into the internal id that child rows store as their parent. The table name is
    // put into the SQL text because identifiers cannot be bound; the uuid is bound. When no row
    // matches, the result is an invalid QVariant.
    QVariant parentId(const QString &table, const QString &uuid) const
    {
        const QList<QVariantMap> rows = QCoro::waitFor(source->executor().rawQuery(
            { QStringLiteral("SELECT \"internal_id\" FROM \"%1\" WHERE \"uuid\" = ?").arg(table),
              { uuid } }));
        return rows.isEmpty() ? QVariant() : rows.first().value(QStringLiteral("internal_id"));
    }
    // Runs bare SQL past the use cases. The benchmarks use it to put rows back between iterations.
    void exec(const QString &sql) const { QCoro::waitFor(source->executor().execute({ sql, {} })); }
    // Sends the status through the real use case for the outermost folder and blocks until it has
    // finished, so a timed call covers the whole cascade.
    void setStatus(QVObjectStatus status) const
    {
        QCoro::waitFor(SetObjectStatusUseCase(*services, nested(0), QVObjectType::folder, status).exec());
    }

    // Declared before the services, so it is destroyed after them.
    std::shared_ptr<DatabaseDataSource> source;
    // Made once the database is filled.
    std::optional<ObjectCommandDependencies> services;
};

// Made at first use and ended in main while the application object still exists: closing the
// data source waits on its worker through the event loop, which cannot run after main.
std::unique_ptr<Commands> &commandsHolder()
{
    static std::unique_ptr<Commands> instance;
    return instance;
}

// The benchmarks share this one database, so each must leave the rows as it found them. The first
// to run pays for the filling, but before its timed loop starts, and any of them can be run alone.
Commands &commands()
{
    if (!commandsHolder())
        commandsHolder() = std::make_unique<Commands>();
    return *commandsHolder();
}

void BM_CancelFolderOf5000Tasks(benchmark::State &state)
{
    Commands &c = commands();
    for (auto _ : state) {
        c.setStatus(QVObjectStatus::cancelled);
        state.PauseTiming();
        // Without this untimed step the next iteration would cancel a folder that is already
        // cancelled.
        c.setStatus(QVObjectStatus::defaultStatus);
        state.ResumeTiming();
    }
}

void BM_ReactivateFolderOf5000Tasks(benchmark::State &state)
{
    Commands &c = commands();
    for (auto _ : state) {
        state.PauseTiming();
        // The mirror of the cancel benchmark: the preparation is untimed and comes first. The
        // timed step itself leaves the folder active, so nothing needs restoring at the end.
        c.setStatus(QVObjectStatus::cancelled);
        state.ResumeTiming();
        c.setStatus(QVObjectStatus::defaultStatus);
    }
}

void BM_DeleteFolderOf5000Tasks(benchmark::State &state)
{
    Commands &c = commands();
    for (auto _ : state) {
        QCoro::waitFor(DeleteObjectUsecase(*c.services, nested(0), QVObjectType::folder).exec());
        state.PauseTiming();
        // Puts the rows back by setting their state, not by inserting them, so it relies on the
        // delete keeping them in the tables. The pattern also matches the daily series, which
        // already has state 0.
        for (const char *table : { "Folder", "Project", "Task" })
            c.exec(QStringLiteral("UPDATE \"%1\" SET \"state\" = 0 WHERE \"uuid\" LIKE 'bench_%'")
                       .arg(QLatin1String(table)));
        state.ResumeTiming();
    }
}

// The floor: the same 5,054 rows written by uuid, one statement each, in one transaction.
void BM_CascadeFloor(benchmark::State &state)
{
    Commands &c = commands();
    for (auto _ : state) {
        // Built anew inside the timed part, since the batch takes the vector away; the floor
        // therefore includes making the statements.
        std::vector<SqlStatement> statements;
        for (int i = 0; i < kBenchProjects * kTasksPerProject; ++i)
            statements.push_back({ QStringLiteral("UPDATE \"Task\" SET \"status\" = ?, \"changed_date\" = ?, "
                                                  "\"is_synced\" = 0 WHERE \"uuid\" = ?"),
                                   { 2, kNow, uuid("bench_task", i) } });
        for (int p = 0; p < kBenchProjects; ++p)
            statements.push_back(
                { QStringLiteral("UPDATE \"Project\" SET \"status\" = ?, \"changed_date\" = ?, "
                                 "\"is_synced\" = 0 WHERE \"uuid\" = ?"),
                  { 2, kNow, uuid("bench_project", p) } });
        QCoro::waitFor(c.source->executor().batch(std::move(statements)));
        state.PauseTiming();
        // Folder is left out because the timed statements write to none.
        for (const char *table : { "Project", "Task" })
            c.exec(QStringLiteral("UPDATE \"%1\" SET \"status\" = 0 WHERE \"uuid\" LIKE 'bench_%'")
                       .arg(QLatin1String(table)));
        state.ResumeTiming();
    }
}

// Above a task: its project and four folders, all cancelled.
void BM_CancelledAncestorWalk(benchmark::State &state)
{
    Commands &c = commands();
    // Cancelled once, outside the loop: the walk is what is measured, and it needs no reset
    // between iterations.
    c.setStatus(QVObjectStatus::cancelled);
    // The walk starts from the task's parent, so it is given the project's uuid. All 50 projects
    // lie in the same folder, so the first has the same chain above it as any other.
    const QString project = uuid("bench_project", 0);
    for (auto _ : state) {
        auto report = QCoro::waitFor(
            ObjectStatusChangeBloc::findCancelledParent(*c.services, QVObjectType::task, project));
        // Keeps the compiler from dropping a result that is otherwise unused.
        benchmark::DoNotOptimize(report);
    }
    // Makes the folder active again for benchmarks that run later on the same database.
    c.setStatus(QVObjectStatus::defaultStatus);
}

void BM_SkipThreeYearsOfADailyTask(benchmark::State &state)
{
    Commands &c = commands();
    // The same moment the clock is fixed at. The series ends at kNow - 1095 days, so the span to
    // skip is 3 * 365 days.
    const QDateTime now = QDateTime::fromSecsSinceEpoch(kNow);
    for (auto _ : state) {
        QCoro::waitFor(
            SkipRepetitionsUseCase(*c.services, QStringLiteral("bench_series"), now, false).exec());
        state.PauseTiming();
        // Removes the Event rows of the series, so the next iteration does not start with those of
        // the last one.
        c.exec(QStringLiteral("DELETE FROM \"Event\" WHERE \"object_uuid\" = 'bench_series'"));
        state.ResumeTiming();
    }
}

// The count is fixed because the library otherwise repeats until enough timed work has gathered,
// and the untimed resets would stretch such a run.
BENCHMARK(BM_CancelFolderOf5000Tasks)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ReactivateFolderOf5000Tasks)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_DeleteFolderOf5000Tasks)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CascadeFloor)->Unit(benchmark::kMillisecond)->Iterations(5);
// No fixed count here: with no reset inside the loop, the library can choose how often to repeat.
BENCHMARK(BM_CancelledAncestorWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SkipThreeYearsOfADailyTask)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    // As the program does, before any thread runs.
    SystemTimeZone::pin();
    // Must exist before the benchmarks run, as their blocking waits need an event loop.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Does nothing if no selected benchmark ever asked for the database.
    commandsHolder().reset();
    return 0;
}

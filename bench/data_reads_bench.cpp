// The reads of the lists that grow with the data, over the generated file of 100,000 tasks: the
// daily plan's date reads for one day, the subtree counts of every context (also as the data source
// keeps them across writes), and the timings of one month. Measured at the statement level (rows
// read, before they become domain objects).
#include "bench_database.h"
#include "core/common/clock.h"
#include "core/common/system_time_zone.h"
#include "core/data/database/count_queries.h"
#include "core/data/database/date_queries.h"
#include "core/data/database/object_kind.h"
#include "core/data/database/timing_queries.h"

#include <QtCore/QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

using namespace bench_database;

// The generated dates lie around kNow; the daily plan is read for that day, as today.
QDateTime today()
{
    return QDateTime::fromSecsSinceEpoch(kNow);
}

struct OpenDatabase
{
    explicit OpenDatabase(const QString &path = syncedDatabase())
        : source(path)
    {
        Clock::setFixed(today());
        QCoro::waitFor(source.init());
    }
    ~OpenDatabase()
    {
        QCoro::waitFor(source.close());
        Clock::reset();
    }
    DatabaseDataSource source;
};

} // namespace

static void BM_DailyPlanDateReadsOfOneDay(benchmark::State &state)
{
    OpenDatabase database;
    const DbExecutor executor = database.source.executor();
    for (auto _ : state) {
        ObjectsByDateQuery tasks(objectTableOf(QVObjectType::task), today(), executor, true, true);
        ObjectsByDateQuery projects(objectTableOf(QVObjectType::project), today(), executor, true, true);
        RecurringTasksByDateQuery recurring(today(), { 0, 2 }, executor);
        const qsizetype rows = QCoro::waitFor(executor.rawQuery(tasks.statement())).size() +
            QCoro::waitFor(executor.rawQuery(projects.statement())).size() +
            QCoro::waitFor(recurring.get()).size();
        state.counters["rows"] = double(rows);
    }
}
BENCHMARK(BM_DailyPlanDateReadsOfOneDay)->Unit(benchmark::kMillisecond);

static void BM_ContextSubtreeCountsOfAllContexts(benchmark::State &state)
{
    OpenDatabase database;
    const DbExecutor executor = database.source.executor();
    QList<qint64> contexts;
    for (const QVariantMap &row :
         QCoro::waitFor(executor.rawQuery({ QStringLiteral("SELECT internal_id FROM Context"), {} })))
        contexts.append(row.value(QStringLiteral("internal_id")).toLongLong());
    for (auto _ : state) {
        ContextObjectCountMapQuery tasks(QVObjectType::task, contexts, executor);
        ContextObjectCountMapQuery projects(QVObjectType::project, contexts, executor);
        const qsizetype entries = QCoro::waitFor(tasks.get()).size() + QCoro::waitFor(projects.get()).size();
        state.counters["contexts"] = double(contexts.size());
        state.counters["entries"] = double(entries);
    }
}
BENCHMARK(BM_ContextSubtreeCountsOfAllContexts)->Unit(benchmark::kMillisecond);

// The same counts as the context tree asks the data source for them: opened again over unchanged
// data (argument 0), after a write of one task's title (1), or after a task's contexts were saved
// anew (2), the writes not timed; over the stress file (profile 0) or the realistic one (1).
static void BM_ContextSubtreeCountsThroughTheDataSource(benchmark::State &state)
{
    OpenDatabase database(state.range(1) ? realisticDatabase() : syncedDatabase());
    const DbExecutor executor = database.source.executor();
    QList<qint64> contexts;
    for (const QVariantMap &row :
         QCoro::waitFor(executor.rawQuery({ QStringLiteral("SELECT internal_id FROM Context"), {} })))
        contexts.append(row.value(QStringLiteral("internal_id")).toLongLong());
    int change = 0;
    for (auto _ : state) {
        if (state.range(0) == 1) {
            state.PauseTiming();
            QCoro::waitFor(executor.execute(
                { QStringLiteral("UPDATE \"Task\" SET \"title\" = ? WHERE \"internal_id\" = 1"),
                  { QStringLiteral("Task %1").arg(++change) } }));
            state.ResumeTiming();
        } else if (state.range(0) == 2) {
            state.PauseTiming();
            QCoro::waitFor(executor.batch(
                { { QStringLiteral("DELETE FROM \"Contexts_Tasks\" WHERE \"task_id\" = 1"), {} },
                  { QStringLiteral(
                        "INSERT INTO \"Contexts_Tasks\" (\"context_id\", \"task_id\") VALUES (?, 1)"),
                    { contexts.value(++change % contexts.size()) } } }));
            state.ResumeTiming();
        }
        const qsizetype entries =
            QCoro::waitFor(database.source.getObjectCountByContexts(QVObjectType::task, contexts)).size() +
            QCoro::waitFor(database.source.getObjectCountByContexts(QVObjectType::project, contexts)).size();
        state.counters["entries"] = double(entries);
    }
}
BENCHMARK(BM_ContextSubtreeCountsThroughTheDataSource)
    ->ArgNames({ "after_change", "profile" })
    ->ArgsProduct({ { 0, 1, 2 }, { 0, 1 } })
    ->Unit(benchmark::kMillisecond);

static void BM_TimingsOfOneMonth(benchmark::State &state)
{
    OpenDatabase database;
    const DbExecutor executor = database.source.executor();
    const QDate day = today().date();
    const QDateTime first(QDate(day.year(), day.month(), 1), QTime());
    const QDateTime last(QDate(day.year(), day.month(), day.daysInMonth()), QTime());
    for (auto _ : state) {
        TimingsForPeriodQuery query(first, last, { 0 }, executor);
        state.counters["timings"] = double(QCoro::waitFor(query.get()).size());
    }
}
BENCHMARK(BM_TimingsOfOneMonth)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // As the program does, before any thread runs.
    SystemTimeZone::pin();
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}

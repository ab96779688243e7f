// Round trip of small statements through the SQL worker (the floor under every data read).
#include "core/common/system_time_zone.h"
#include "core/data/sql/sql_worker.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTemporaryDir>
#include <benchmark/benchmark.h>
#include <qcoro/qcorotask.h>

static void BM_InsertAndSelectOne(benchmark::State &state)
{
    QTemporaryDir dir;
    SqlWorker worker;
    QCoro::waitFor(worker.open(dir.filePath(QStringLiteral("bench.db"))));
    QCoro::waitFor(worker.executeScript(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, v TEXT)")));
    qint64 i = 0;
    for (auto _ : state) {
        const qint64 id = QCoro::waitFor(
            worker.insert(QStringLiteral("INSERT INTO t (v) VALUES (?)"), { QString::number(++i) }));
        benchmark::DoNotOptimize(
            QCoro::waitFor(worker.query(QStringLiteral("SELECT v FROM t WHERE id = ?"), { id })));
    }
}
BENCHMARK(BM_InsertAndSelectOne);

int main(int argc, char **argv)
{
    // As the program does, before any thread runs.
    SystemTimeZone::pin();
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}

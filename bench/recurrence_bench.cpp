// Expanding recurring tasks into occurrences: the work behind every list screen that shows dates.
#include "core/common/system_time_zone.h"
#include "core/domain/model/qv_task.h"
#include "core/domain/util/repetition_helper.h"

#include <QtCore/QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

QVTask recurringTask(const Repetition &rule, int index = 0)
{
    const QDate day = QDate(2024, 1, 1).addDays(index % 60);
    QVTask task;
    task.uuid = QStringLiteral("task-%1").arg(index);
    task.startDate = QDateTime(day, QTime(9, 0));
    task.endDate =
        QDateTime(rule.type() == RepetitionType::monthly ? day.addDays(index % 5) : day, QTime(17, 30));
    task.originalStartDate = task.startDate;
    task.originalEndDate = task.endDate;
    task.repetition = rule;
    return task;
}

Repetition ruleOfKind(int kind)
{
    switch (kind) {
    case 0:
        return Repetition(RepetitionType::daily);
    case 1:
        return Repetition(RepetitionType::byDaysOfWeek, 1, 0, { 1, 3, 5 });
    case 2:
        return Repetition(RepetitionType::weekly, 2);
    case 3:
        return Repetition(RepetitionType::monthly);
    case 4:
        return Repetition(RepetitionType::yearly);
    default:
        return Repetition(RepetitionType::lastDayOfMonth);
    }
}

} // namespace

// Every occurrence of one task within a year, each as a copy moved onto its day (what a list shows).
static void BM_OccurrencesOfOneTaskOverAYear(benchmark::State &state)
{
    const RepetitionHelper helper;
    const QVTask task = recurringTask(ruleOfKind(static_cast<int>(state.range(0))));
    const QDateTime yearEnd = task.originalEndDate->addYears(1);
    qint64 occurrences = 0;
    for (auto _ : state) {
        QDateTime date = *task.originalEndDate;
        while (date < yearEnd) {
            benchmark::DoNotOptimize(helper.adjustTaskDatesBy(date, task));
            date = helper.getNextRepetitionDate(date, task);
            ++occurrences;
        }
    }
    state.counters["occurrences/s"] =
        benchmark::Counter(static_cast<double>(occurrences), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_OccurrencesOfOneTaskOverAYear)->ArgName("rule")->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);

// 1,000 recurring tasks of mixed rules: which of them fall on one day, and their copies for that day.
static void BM_ThousandTasksForOneDay(benchmark::State &state)
{
    const RepetitionHelper helper;
    std::vector<QVTask> tasks;
    for (int i = 0; i < 1000; ++i)
        tasks.push_back(recurringTask(ruleOfKind(i % 6), i));
    const QDateTime day(QDate(2024, 9, 16), QTime(0, 0));
    qint64 shown = 0;
    for (auto _ : state) {
        shown = 0;
        for (const QVTask &task : tasks) {
            if (helper.isScheduledFor(day, *task.endDate, *task.repetition, *task.startDate)) {
                benchmark::DoNotOptimize(helper.adjustTaskDatesBy(day, task));
                ++shown;
            }
        }
    }
    state.counters["shown"] = static_cast<double>(shown);
}
BENCHMARK(BM_ThousandTasksForOneDay)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    // As the program does, before any thread runs.
    SystemTimeZone::pin();
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}

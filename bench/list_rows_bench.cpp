// The building of list rows: the occurrences of 1,000 recurring tasks with their events, and the
// ordering of a project of 5,000 tasks, in memory.
#include "core/common/clock.h"
#include "core/domain/model/qv_event.h"
#include "core/domain/model/qv_task.h"
#include "features/lists/common/list_items_helper.h"
#include "features/lists/common/list_sorter.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QRandomGenerator>
#include <benchmark/benchmark.h>

namespace {

const QDateTime kToday(QDate(2024, 3, 5), QTime(12, 0));

QVTask makeTask(int i, QRandomGenerator &random, bool recurring)
{
    QVTask task;
    task.uuid = QStringLiteral("task-%1").arg(i, 6, 10, QLatin1Char('0'));
    task.title = QStringLiteral("Task number %1 with a title of usual length").arg(i);
    task.creationDate = kToday.addDays(-random.bounded(400)).addSecs(random.bounded(86400));
    const QDateTime end = kToday.addDays(random.bounded(-60, 60)).addSecs(3600 * random.bounded(8));
    if (i % 4)
        task.endDate = end;
    if (i % 2)
        task.startDate = end.addSecs(-3600);
    if (recurring) {
        task.startDate = end.addSecs(-3600);
        task.endDate = end;
        task.repetition = Repetition(i % 2 ? RepetitionType::daily : RepetitionType::weekly);
    }
    task.originalStartDate = task.startDate;
    task.originalEndDate = task.endDate;
    return task;
}

} // namespace

// The day's recurring tasks, each with up to eight done occurrences, become their done copies and
// the task on its first open occurrence.
static void BM_OccurrencesOf1000RecurringTasks(benchmark::State &state)
{
    Clock::setFixed(kToday);
    QRandomGenerator random(5);
    QList<QVTask> tasks;
    QHash<QString, QList<QVEvent>> events;
    for (int i = 0; i < 1000; ++i) {
        QVTask task = makeTask(i, random, true);
        const QDateTime day = task.endDate->date().startOfDay();
        for (int e = 0, count = int(random.bounded(8)); e < count; ++e) {
            QVEvent event;
            event.objectUuid = task.uuid;
            event.type = e % 5 == 4 ? QVEventType::skipped : QVEventType::completed;
            event.date = day.addDays(e * (i % 2 ? 1 : 7));
            events[task.uuid].append(event);
        }
        tasks.append(task);
    }
    for (auto _ : state) {
        const ObjectsResult<QVTask> result = ListItemsHelper::prepareTaskList(tasks, events);
        state.counters["active"] = double(result.active.size());
        state.counters["done"] = double(result.completed.size());
    }
    Clock::reset();
}
BENCHMARK(BM_OccurrencesOf1000RecurringTasks)->Unit(benchmark::kMillisecond);

// A project's 5,000 tasks ordered by the default rule and by a manual order naming half of them.
static void BM_OrderOf5000Tasks(benchmark::State &state)
{
    QRandomGenerator random(3);
    QList<QVTask> tasks;
    for (int i = 0; i < 5000; ++i)
        tasks.append(makeTask(i, random, false));
    QVSorting manual;
    manual.type = QVSortingType::manually;
    manual.listItems = QStringList();
    for (int i = 0; i < 5000; i += 2)
        manual.listItems->prepend(tasks[i].uuid);
    const std::optional<QVSorting> sorting = state.range(0) ? std::optional(manual) : std::nullopt;
    for (auto _ : state) {
        QList<QVTask> list = tasks;
        ListSorter::sort(list, {}, sorting);
        benchmark::DoNotOptimize(list.data());
    }
}
BENCHMARK(BM_OrderOf5000Tasks)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}

// The search, the trash and the activity log over the generated file of 100,000 tasks: a full
// reload of the search, the first page after a keystroke, a refinement, the first page of a trash
// of 10,000 objects and of the activity log. The floor is the bare read of the tasks' titles and
// memos through the worker.
#include "bench_database.h"
#include "core/common/device_settings.h"
#include "core/common/localization/localization.h"
#include "core/common/server_time_diff_source.h"
#include "core/common/service_locator.h"
#include "core/data/datasource/config_server_time_diff_source.h"
#include "core/data/repository/checklist_data_repository.h"
#include "core/data/repository/context_data_repository.h"
#include "core/data/repository/event_data_repository.h"
#include "core/data/repository/folder_data_repository.h"
#include "core/data/repository/project_data_repository.h"
#include "core/data/repository/reminder_data_repository.h"
#include "core/data/repository/resource_data_repository.h"
#include "core/data/repository/sorting_data_repository.h"
#include "core/data/repository/task_data_repository.h"
#include "core/data/settings/test_app_settings.h"
#include "core/data/sync/qv_unsecure_sync_config.h"
#include "features/activities/get_activity_list_use_case.h"
#include "features/search/get_search_list_use_case.h"
#include "features/trash_bin/get_trash_bin_list_use_case.h"
#include "internal/data_source_activity_reads.h"
#include "internal/data_source_search_reads.h"
#include "internal/data_source_trash_bin_reads.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <benchmark/benchmark.h>

#include <ctime>

namespace {

qint64 threadCpuMs()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

using namespace bench_database;

struct Settings : TestAppSettings
{
    QCoro::Task<bool> showCompletedTasks() override { co_return true; }
    QCoro::Task<bool> showCompletedProjects() override { co_return true; }
    QCoro::Task<bool> showTaskStartTimes() override { co_return true; }
    QCoro::Task<bool> showTaskEndTimes() override { co_return true; }
};

struct Device : DeviceSettings
{
    int firstWeekday() const override { return 0; }
    QString shortDateFormat() const override { return QStringLiteral("dd.MM.yyyy"); }
    QString longDateFormat() const override { return QStringLiteral("MMMM d, yyyy"); }
    QString timeFormat() const override { return QStringLiteral("HH:mm"); }
};

// The generated file: its series carry both anchor dates, as the program stores them, so the
// search prepares the open occurrence of each of its 10,000 series.
const QString &searchDatabase()
{
    return syncedDatabase();
}

// A copy of the generated file in which 10,000 tasks are deleted.
const QString &trashDatabase()
{
    static const QString path = [] {
        const QString file = folder().filePath(QStringLiteral("trash.db"));
        QFile::remove(file);
        QFile::copy(searchDatabase(), file);
        DatabaseDataSource source(file);
        QCoro::waitFor(source.init());
        QCoro::waitFor(source.executor().execute(
            { QStringLiteral("UPDATE \"Task\" SET \"state\" = 1 WHERE \"internal_id\" % 10 = 0"), {} }));
        QCoro::waitFor(source.close());
        return file;
    }();
    return path;
}

struct Store
{
    explicit Store(const QString &path)
        : source(std::make_shared<DatabaseDataSource>(path))
    {
        QCoro::waitFor(source->init());
        ServiceLocator &locator = ServiceLocator::instance();
        locator.registerSingleton<DataSource>(source);
        locator.registerSingleton<ServerTimeDiffSource>(std::make_shared<ConfigServerTimeDiffSource>(source));
        locator.registerSingleton<DeviceSettings>(std::make_shared<Device>());
        locator.registerSingleton<AppSettings>(std::make_shared<Settings>());
        locator.registerSingleton<SyncConfig>(std::make_shared<QVUnsecureSyncConfig>(source));
        locator.registerSingleton<TaskRepository>(std::make_shared<TaskDataRepository>(source));
        locator.registerSingleton<ProjectRepository>(std::make_shared<ProjectDataRepository>(source));
        locator.registerSingleton<FolderRepository>(std::make_shared<FolderDataRepository>(source));
        locator.registerSingleton<ContextRepository>(std::make_shared<ContextDataRepository>(source));
        locator.registerSingleton<EventRepository>(std::make_shared<EventDataRepository>(source));
        locator.registerSingleton<ChecklistRepository>(std::make_shared<ChecklistDataRepository>(source));
        locator.registerSingleton<SortingRepository>(std::make_shared<SortingDataRepository>(source));
        locator.registerSingleton<ReminderRepository>(std::make_shared<ReminderDataRepository>(source));
        locator.registerSingleton<ResourceRepository>(std::make_shared<ResourceDataRepository>(source));
    }
    ~Store()
    {
        ServiceLocator::instance().reset();
        QCoro::waitFor(source->close());
    }

    std::shared_ptr<DatabaseDataSource> source;
};

QString dayTitle(const QDateTime &date)
{
    return date.toString(QStringLiteral("MMMM d, yyyy"));
}

void BM_SearchFullReload(benchmark::State &state)
{
    Store store(searchDatabase());
    GetSearchListUseCase search(std::make_shared<DataSourceSearchReads>(store.source));
    qint64 longestStep = 0;
    qint64 longestCpuStep = 0;
    for (auto _ : state) {
        // Each reload starts with one page shown, as after a first search: a reload shows again the
        // pages shown before it.
        state.PauseTiming();
        QCoro::waitFor(search.applyFilter(SearchFilter::all));
        state.ResumeTiming();
        // A 1 ms tick on the event loop: a late tick is a stretch the loop could not answer.
        // The thread's CPU time between ticks tells the loop's own work from waiting for a core on
        // a loaded machine.
        QElapsedTimer sinceTick;
        sinceTick.start();
        qint64 cpuAtTick = threadCpuMs();
        QTimer tick;
        tick.setInterval(1);
        QObject::connect(&tick, &QTimer::timeout, &tick, [&] {
            longestStep = std::max(longestStep, sinceTick.restart());
            const qint64 cpu = threadCpuMs();
            longestCpuStep = std::max(longestCpuStep, cpu - cpuAtTick);
            cpuAtTick = cpu;
        });
        tick.start();
        QCoro::waitFor(search.pullDatabaseData());
        benchmark::DoNotOptimize(QCoro::waitFor(search.getCachedData()).items.size());
        tick.stop();
    }
    state.counters["longest_ui_step_ms"] = double(longestStep);
    state.counters["longest_ui_step_cpu_ms"] = double(longestCpuStep);
}

void BM_SearchKeystrokeFirstPage(benchmark::State &state)
{
    Store store(searchDatabase());
    GetSearchListUseCase search(std::make_shared<DataSourceSearchReads>(store.source));
    QCoro::waitFor(search.pullDatabaseData());
    int i = 0;
    for (auto _ : state) {
        // Alternating texts, so each one is matched against the whole index.
        const QString text = (i++ % 2) ? QStringLiteral("task 4") : QStringLiteral("task 7");
        benchmark::DoNotOptimize(QCoro::waitFor(search.applySearchText(text)).items.size());
    }
}

void BM_SearchRefinement(benchmark::State &state)
{
    Store store(searchDatabase());
    GetSearchListUseCase search(std::make_shared<DataSourceSearchReads>(store.source));
    QCoro::waitFor(search.pullDatabaseData());
    for (auto _ : state) {
        state.PauseTiming();
        QCoro::waitFor(search.applySearchText(QString()));
        QCoro::waitFor(search.applySearchText(QStringLiteral("task 1")));
        state.ResumeTiming();
        benchmark::DoNotOptimize(
            QCoro::waitFor(search.applySearchText(QStringLiteral("task 12"))).items.size());
    }
}

void BM_SearchFloor(benchmark::State &state)
{
    Store store(searchDatabase());
    for (auto _ : state) {
        const QList<QString> titles = QCoro::waitFor(store.source->executor().readRows<QString>(
            { QStringLiteral("SELECT \"title\", \"memo\" FROM \"Task\""), {} },
            [](const SqlRow &row) { return row.text(0); }));
        benchmark::DoNotOptimize(titles.size());
    }
}

void BM_TrashFirstPage10k(benchmark::State &state)
{
    Store store(trashDatabase());
    for (auto _ : state) {
        GetTrashBinListUseCase trash(std::make_shared<DataSourceTrashBinReads>(store.source), dayTitle);
        benchmark::DoNotOptimize(QCoro::waitFor(trash.get()).items.size());
    }
}

void BM_ActivityFirstPage(benchmark::State &state)
{
    Store store(searchDatabase());
    for (auto _ : state) {
        GetActivityListUseCase log(std::make_shared<DataSourceActivityReads>(store.source), dayTitle,
                                   QDateTime::fromSecsSinceEpoch(kNow));
        benchmark::DoNotOptimize(QCoro::waitFor(log.get()).items.size());
    }
}

} // namespace

BENCHMARK(BM_SearchFullReload)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchKeystrokeFirstPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchRefinement)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrashFirstPage10k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ActivityFirstPage)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Localization::setLocale(QStringLiteral("en"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

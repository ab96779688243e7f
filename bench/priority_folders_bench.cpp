// The priority matrix and the folder tree over the generated file of 100,000 tasks: the list of
// work without a priority (whole, and its first screen) with its section title, the eight cell
// counters, the root level of the folder tree and its largest folder with their child counts. Each
// read has its floor beside it: the bare SQL of the same rows through the worker.
#include "bench_await.h"
#include "bench_database.h"
#include "bench_stall_meter.h"
#include "core/common/clock.h"
#include "core/common/device_settings.h"
#include "core/common/localization/localization.h"
#include "core/common/server_time_diff_source.h"
#include "core/common/system_time_zone.h"
#include "core/data/database/object_kind.h"
#include "core/data/database/tree_queries.h"
#include "core/data/datasource/config_server_time_diff_source.h"
#include "core/data/file_storage/local_file_storage.h"
#include "core/data/repository/checklist_data_repository.h"
#include "core/data/repository/context_data_repository.h"
#include "core/data/repository/data_transaction_runner.h"
#include "core/data/repository/event_data_repository.h"
#include "core/data/repository/folder_data_repository.h"
#include "core/data/repository/project_data_repository.h"
#include "core/data/repository/reminder_data_repository.h"
#include "core/data/repository/resource_data_repository.h"
#include "core/data/repository/sorting_data_repository.h"
#include "core/data/repository/task_data_repository.h"
#include "core/data/settings/test_app_settings.h"
#include "core/data/sync/qv_unsecure_sync_config.h"
#include "core/domain/util/data_change_notifier.h"
#include "core/presentation/navigation/route_visibility_service.h"
#include "core/presentation/widgets/lists/list_info.h"
#include "features/lists/folders/get_folder_list_use_case.h"
#include "features/lists/priority_context/get_counters_info_use_case.h"
#include "features/lists/priority_context/get_without_priority_list_use_case.h"
#include "first_screen.h"
#include "internal/object_list_wiring.h"
#include "internal/service_locator.h"

#include <QtCore/QCoreApplication>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <optional>

namespace {

using namespace bench_database;

// Times the use cases behind the priority matrix and the folder tree, and beside several of them
// the plain statements that read comparable rows. Each benchmark makes its own Database, which
// opens the generated file, fixes the clock and language and fills the process-wide service
// locator, all outside the timed loop. The use cases get their dependencies from that object,
// while the floors go straight to its executor. Each pass waits for its result, so the time covers
// the whole round trip to the database and back.
struct Settings : TestAppSettings
{
    Settings()
    {
        provide(AppSettingKeys::showCompletedTasks, true);
        provide(AppSettingKeys::showCompletedProjects, true);
        provide(AppSettingKeys::showTaskStartTimes, true);
        provide(AppSettingKeys::showTaskEndTimes, true);
        provide(AppSettingKeys::showProjectNames, true);
    }
};

// Answers with constants in place of the system's own formats, so the texts of dates and times
// have the same length and content wherever the benchmark runs.
struct Device : DeviceSettings
{
    int firstWeekday() const override { return 0; }
    QString shortDateFormat() const override { return QStringLiteral("dd.MM.yyyy"); }
    QString longDateFormat() const override { return QStringLiteral("dd MMMM yyyy"); }
    QString timeFormat() const override { return QStringLiteral("HH:mm"); }
};

// Owns the open data source and the dependency sets for one benchmark. They are filled in a fixed
// order: the source first, then the services built on it, then the two sets that are gathered from
// the registered services.
struct Database
{
    Database()
    {
        source = std::make_shared<DatabaseDataSource>(syncedDatabase());
        Clock::setFixed(QDateTime::fromSecsSinceEpoch(kNow));
        Localization::setLocale(QStringLiteral("en"));
        // The source has to be ready before anything below reads through it; the repositories
        // receive this same object, so they all work on one open file.
        bench::await(source->init());
        ServiceLocator &locator = ServiceLocator::instance();
        locator.registerSingleton<DataSource>(source);
        locator.registerSingleton<ServerTimeDiffSource>(std::make_shared<ConfigServerTimeDiffSource>(source));
        locator.registerSingleton<DeviceSettings>(std::make_shared<Device>());
        locator.registerSingleton<RouteVisibilityService>(std::make_shared<RouteVisibilityService>());
        locator.registerSingleton<AppSettings>(std::make_shared<Settings>());
        locator.registerSingleton<SyncConfig>(std::make_shared<QVUnsecureSyncConfig>(source));
        locator.registerSingleton<TaskRepository>(std::make_shared<TaskDataRepository>(source));
        locator.registerSingleton<DataChangeNotifier>(std::make_shared<DataChangeNotifier>());
        locator.registerSingleton<ProjectRepository>(std::make_shared<ProjectDataRepository>(source));
        locator.registerSingleton<FolderRepository>(std::make_shared<FolderDataRepository>(source));
        locator.registerSingleton<ContextRepository>(std::make_shared<ContextDataRepository>(source));
        locator.registerSingleton<EventRepository>(std::make_shared<EventDataRepository>(source));
        locator.registerSingleton<ChecklistRepository>(std::make_shared<ChecklistDataRepository>(source));
        locator.registerSingleton<SortingRepository>(std::make_shared<SortingDataRepository>(source));
        locator.registerSingleton<ReminderRepository>(std::make_shared<ReminderDataRepository>(source));
        locator.registerSingleton<ResourceRepository>(std::make_shared<ResourceDataRepository>(source));
        locator.registerSingleton<FileStorage>(std::make_shared<LocalFileStorage>());
        lists.emplace(ObjectListWiring::dependencies());
        // Built from `*lists`, so that must be filled first. The context repository and the
        // notifier are the registered instances, while the transaction runner is made for this set
        // alone.
        priority.emplace(
            PriorityContextDependencies { *lists,
                                          locator.get<ContextRepository>(),
                                          { .transactions = std::make_shared<DataTransactionRunner>(source),
                                            .changes = locator.get<DataChangeNotifier>() } });
    }
    ~Database()
    {
        // Waits for the close, so the source is finished with its file before the next benchmark
        // opens one, and then lifts the fixed time.
        bench::await(source->close());
        Clock::reset();
    }

    qint64 floor(const QString &sql)
    {
        // No values are bound, so the statement must be complete as passed. The rows are fetched
        // in full and then only counted: the cost of carrying them over from the worker is part of
        // the floor.
        return qint64(bench::await(source->executor().rawQuery({ sql, {} })).size());
    }

    std::shared_ptr<DatabaseDataSource> source;
    // Made once the services above are registered.
    std::optional<ObjectListDependencies> lists;
    std::optional<PriorityContextDependencies> priority;
};

// The rows of the priority matrix's list: active, default status, no priority link.
const QString withoutPrioritySql = QStringLiteral(
    "SELECT * FROM Task WHERE state = 0 AND status = 0 AND NOT EXISTS (SELECT 1 FROM Contexts_Tasks ct "
    "JOIN Context c ON c.internal_id = ct.context_id WHERE ct.task_id = Task.internal_id AND c.uuid IN "
    "('priority', 'priority1', 'priority2', 'priority3', 'priority4'))");

} // namespace

// The list without a priority with its section title: every row built.
static void BM_WithoutPriorityList(benchmark::State &state)
{
    Database database;
    for (auto _ : state) {
        // A new object for each pass keeps anything a use case might hold on to from shortening
        // the next one.
        GetWithoutPriorityListUseCase useCase(*database.lists);
        const std::shared_ptr<const ListInfo> info = bench::await(useCase.call());
        state.counters["rows"] = double(info->items.size());
    }
}
BENCHMARK(BM_WithoutPriorityList)->Unit(benchmark::kMillisecond);

static void BM_WithoutPriorityListFloor(benchmark::State &state)
{
    Database database;
    for (auto _ : state)
        state.counters["rows"] = double(database.floor(withoutPrioritySql));
}
BENCHMARK(BM_WithoutPriorityListFloor)->Unit(benchmark::kMillisecond);

// The same rows with the columns the list's read adds (the parent's uuid, the linked contexts),
// each row kept as its bare values: the floor above also names every value of every row, which
// the list's read does not.
static void BM_WithoutPriorityListBareFloor(benchmark::State &state)
{
    Database database;
    // The left join keeps tasks without a project, with a null parent. The inner select orders the
    // links by id before they are joined into one text, so links to a and then b give "a,b", and a
    // task without links gives null. The last condition drops tasks linked to one of the five
    // priority contexts.
    const QString sql = QStringLiteral(
        "SELECT Task.*, parent_table.uuid AS parent, (SELECT GROUP_CONCAT(uuid) FROM (SELECT c.uuid AS uuid "
        "FROM Contexts_Tasks l JOIN Context c ON c.internal_id = l.context_id WHERE l.task_id = "
        "Task.internal_id ORDER BY l.id)) AS contexts FROM Task LEFT JOIN Project parent_table ON "
        "parent_table.internal_id = Task.parent_id WHERE Task.state = 0 AND Task.status = 0 AND NOT EXISTS "
        "(SELECT 1 FROM Contexts_Tasks ct JOIN Context c ON c.internal_id = ct.context_id WHERE ct.task_id = "
        "Task.internal_id AND c.uuid IN ('priority', 'priority1', 'priority2', 'priority3', 'priority4'))");
    for (auto _ : state) {
        const QList<QVariantList> rows = bench::await(
            database.source->executor().readRows<QVariantList>({ sql, {} }, [](const SqlRow &row) {
                // Called for each row; values are taken by position, without names, and the list
                // is sized for all columns before the first is added.
                QVariantList values;
                values.reserve(row.columnCount());
                for (int column = 0; column < row.columnCount(); ++column)
                    values.append(row.value(column));
                return values;
            }));
        state.counters["rows"] = double(rows.size());
    }
}
BENCHMARK(BM_WithoutPriorityListBareFloor)->Unit(benchmark::kMillisecond);

// What the opening matrix shows under its cells first: the list of its first screen, whole rows
// for that screen. `stall_ms` is the longest processor time the UI thread spent between two turns
// of its event loop.
static void BM_WithoutPriorityListFirstScreen(benchmark::State &state)
{
    Database database;
    double stall = 0;
    for (auto _ : state) {
        // Made before the use case starts and read only after the rows are shown, so it covers
        // both the read and the building of rows. A new meter for each pass keeps one pass's stall
        // out of the next; the largest is kept.
        bench::StallMeter meter;
        GetWithoutPriorityListUseCase useCase(*database.lists);
        const GetWithoutPriorityListUseCase::FirstScreen first = bench::await(useCase.getFirstScreen());
        // Stays inside the timed part, since a user waits for the rows themselves and not just for
        // the list behind them.
        bench_first_screen::show(first.info->items);
        stall = std::max(stall, meter.longestBusyMs());
        state.counters["rows"] = double(first.info->items.size());
        state.counters["whole"] = first.whole ? 1 : 0;
    }
    state.counters["stall_ms"] = stall;
}
BENCHMARK(BM_WithoutPriorityListFirstScreen)->Unit(benchmark::kMillisecond);

// The floor of the first screen: the statements of the list's task keys and series, rows as read.
static void BM_WithoutPriorityListFirstScreenFloor(benchmark::State &state)
{
    Database database;
    const DbExecutor executor = database.source->executor();
    for (auto _ : state) {
        const ObjectsWithoutPriorityQuery query(objectTableOf(QVObjectType::task), executor);
        // The two statements run one after the other and their rows are added up: 1,000 keys and
        // 20 series give 1,020, so this counter need not match the list's own.
        qsizetype rows = bench::await(executor.execute(query.keyStatement())).rows.size();
        rows += bench::await(executor.execute(query.seriesStatement())).rows.size();
        state.counters["rows"] = double(rows);
    }
}
BENCHMARK(BM_WithoutPriorityListFirstScreenFloor)->Unit(benchmark::kMillisecond);

static void BM_WithoutPriorityTitle(benchmark::State &state)
{
    Database database;
    for (auto _ : state) {
        GetWithoutPriorityListUseCase useCase(*database.lists);
        benchmark::DoNotOptimize(bench::await(useCase.countTitle()));
    }
}
BENCHMARK(BM_WithoutPriorityTitle)->Unit(benchmark::kMillisecond);

static void BM_PriorityCounters(benchmark::State &state)
{
    Database database;
    for (auto _ : state) {
        // Takes the wider set, with the context repository and the transaction services, where the
        // list use cases take only the lists.
        GetCountersInfoUseCase useCase(*database.priority);
        benchmark::DoNotOptimize(bench::await(useCase.call()));
    }
}
BENCHMARK(BM_PriorityCounters)->Unit(benchmark::kMillisecond);

static void BM_FolderRoot(benchmark::State &state)
{
    Database database;
    for (auto _ : state) {
        GetFolderListUseCase useCase(std::nullopt, *database.lists);
        state.counters["rows"] = double(bench::await(useCase.call())->items.size());
    }
}
BENCHMARK(BM_FolderRoot)->Unit(benchmark::kMillisecond);

// The folder with the most children of the generated file, child counts included.
static QString largestFolder(Database &database)
{
    // Only projects are counted: a folder with four projects outranks one with three projects and
    // fifty subfolders. The inner join leaves out folders without projects, so at least one folder
    // has to hold one, or there is no first row to take.
    return bench::await(database.source->executor().rawQuery(
                            { QStringLiteral("SELECT f.uuid FROM Folder f JOIN Project p ON "
                                             "p.parent_id = f.internal_id GROUP BY f.internal_id "
                                             "ORDER BY COUNT(*) DESC LIMIT 1"),
                              {} }))
        .first()
        .first()
        .toString();
}

static void BM_LargestFolder(benchmark::State &state)
{
    Database database;
    // Looked up before the loop so that the grouping over all projects is not timed.
    const QString largest = largestFolder(database);
    for (auto _ : state) {
        GetFolderListUseCase useCase(largest, *database.lists);
        state.counters["rows"] = double(bench::await(useCase.call())->items.size());
    }
}
BENCHMARK(BM_LargestFolder)->Unit(benchmark::kMillisecond);

// The bare rows of the largest folder's level: its subfolders and projects.
static void BM_FolderLevelFloor(benchmark::State &state)
{
    Database database;
    // Turns the uuid into the internal id that parent links use. It is put in as text because
    // `floor` binds no values, and the lookup is part of both statements below, so it counts
    // toward the floor.
    const QString level =
        QStringLiteral("(SELECT internal_id FROM Folder WHERE uuid = '%1')").arg(largestFolder(database));
    // A folder level lives in two tables, so both counts are added: 30 subfolders and 200 projects
    // give 230 rows.
    for (auto _ : state)
        state.counters["rows"] = double(
            database.floor(
                QStringLiteral("SELECT * FROM Folder WHERE parent_id = %1 AND state IN (0, 2)").arg(level)) +
            database.floor(
                QStringLiteral(
                    "SELECT * FROM Project WHERE parent_id = %1 AND state IN (0, 2) AND status IN (0, 2)")
                    .arg(level)));
}
BENCHMARK(BM_FolderLevelFloor)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // As the program does, before any thread runs.
    SystemTimeZone::pin();
    // No window is made here, so the core application, with its event loop, is enough.
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}

// The favourites and the context tree over the generated file of 100,000 tasks: the favourites
// (filter `all`) with 1,000 favourites of every kind, the root of the context tree (whose row
// subtitles count every context's subtree), one context with 10,000 tasks, and the tasks without
// context. Each read is shown beside its floor: the bare SQL of the same objects through the worker.
#include "bench_await.h"
#include "bench_database.h"
#include "bench_stall_meter.h"
#include "core/common/clock.h"
#include "core/common/device_settings.h"
#include "core/common/localization/localization.h"
#include "core/common/server_time_diff_source.h"
#include "core/common/system_time_zone.h"
#include "core/data/datasource/config_server_time_diff_source.h"
#include "core/data/file_storage/local_file_storage.h"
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
#include "core/domain/util/data_change_notifier.h"
#include "core/presentation/navigation/route_visibility_service.h"
#include "core/presentation/widgets/lists/list_info.h"
#include "features/lists/common/get_context_list_use_case.h"
#include "features/lists/contexts/get_no_context_list_use_case.h"
#include "features/lists/favorites/get_favorites_list_use_case.h"
#include "first_screen.h"
#include "internal/object_list_wiring.h"
#include "internal/service_locator.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <optional>

namespace {

using namespace bench_database;

// The number of favourite folders and of contexts inserted, and the base of the id limit for
// projects. The favourite tasks do not follow it: they come from a fixed step of 100 in
// createDatabase().
constexpr int kFavorites = 1000;
// Tied to the step of 10 in createDatabase(): 10,000 links times 10 just reach the last of the
// 100,000 tasks. A larger number would link ids past the end.
constexpr int kContextTasks = 10000;

// Turns on the settings that add completed objects, times and project names to the lists, so the
// timings include that work.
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

// Fixed formats and first weekday, so the lists do not depend on the settings of the machine that
// runs the benchmark.
struct Device : DeviceSettings
{
    int firstWeekday() const override { return 0; }
    QString shortDateFormat() const override { return QStringLiteral("dd.MM.yyyy"); }
    QString longDateFormat() const override { return QStringLiteral("dd MMMM yyyy"); }
    QString timeFormat() const override { return QStringLiteral("HH:mm"); }
};

// A copy of the generated file with 1,000 favourite folders, contexts, projects and tasks, a context
// "big-context" linked to 10,000 tasks taken evenly through the file (a tenth of them recurring, as
// in the file), and a context "series-context" linked to 10,000 recurring tasks.
QString createDatabase()
{
    const QString path = folder().filePath(QStringLiteral("favorites_contexts.db"));
    // QFile::copy refuses to overwrite, so a file left at this path would otherwise stay in place
    // of the new copy.
    QFile::remove(path);
    QFile::copy(syncedDatabase(), path);
    DatabaseDataSource source(path);
    bench::await(source.init());
    std::vector<SqlStatement> statements;
    // Each round adds one folder and one context. The creation dates go back one second per round,
    // so no two favourites of a table share one.
    for (int i = 0; i < kFavorites; ++i) {
        for (const char *table : { "Folder", "Context" }) {
            ColumnMap values { { QStringLiteral("uuid"), uuid(table, i) },
                               { QStringLiteral("title"), QStringLiteral("Favourite %1").arg(i) },
                               { QStringLiteral("state"), 0 },
                               { QStringLiteral("type"), 0 },
                               { QStringLiteral("favorite"), 1 },
                               { QStringLiteral("changed_date"), kNow },
                               { QStringLiteral("creation_date"), kNow - i },
                               { QStringLiteral("is_synced"), 1 } };
            // The icon column is set for folders only; the context rows are inserted without it.
            if (QLatin1String(table) == QLatin1String("Folder"))
                values.insert(QStringLiteral("icon_id"), 0);
            statements.push_back(insertInto(QString::fromLatin1(table), values));
        }
    }
    // The comparison yields 1 or 0, so this one statement marks tasks 100, 200, 300 and so on,
    // 1,000 in all, and clears the flag on the others.
    statements.push_back(
        { QStringLiteral("UPDATE \"Task\" SET \"favorite\" = (\"internal_id\" % 100 = 0)"), {} });
    // Covers the projects up to id 1002. The state is set to 0 as well because the floor query
    // counts only favourites with state 0; a project in another state would be missing from it.
    statements.push_back(
        { QStringLiteral("UPDATE \"Project\" SET \"favorite\" = 1, \"state\" = 0, \"status\" = 0 "
                         "WHERE \"internal_id\" <= ?"),
          { kFavorites + 2 } });
    // The generated file makes every tenth task a series, from the first.
    const auto contextOf = [&statements](const QString &context, const auto &taskId) {
        // The context goes into the batch before its links, since each link looks up the context's
        // id by uuid when it is inserted. taskId turns the link's index into a task's internal id
        // and must give a different one for each index, or a task would be linked twice.
        statements.push_back(insertInto(QStringLiteral("Context"),
                                        { { QStringLiteral("uuid"), context },
                                          { QStringLiteral("title"), context },
                                          { QStringLiteral("state"), 0 },
                                          { QStringLiteral("type"), 0 },
                                          { QStringLiteral("changed_date"), kNow },
                                          { QStringLiteral("creation_date"), kNow },
                                          { QStringLiteral("is_synced"), 1 } }));
        for (int i = 0; i < kContextTasks; ++i)
            statements.push_back(
                insertInto(QStringLiteral("Contexts_Tasks"),
                           { { QStringLiteral("context_id"),
                               sqlFragment(QStringLiteral("SELECT internal_id FROM Context WHERE uuid = ?"),
                                           { context }) },
                             { QStringLiteral("task_id"), taskId(i) } }));
    };
    // Takes one task from each ten and moves one place on each time: i = 0, 1 and 9 give 1, 12 and
    // 100, then i = 10 gives 101 and i = 9999 gives 100000. Only when i is a multiple of 10 does
    // the id end in 1, as a series' id does, which makes the tenth that recurs.
    contextOf(QStringLiteral("big-context"), [](int i) { return qint64(i * 10 + 1 + i % 10); });
    // Gives 1, 11, 21 and so on up to 99991, the first task of each ten, so each one is a series.
    // Tasks 1, 101, 201 and so on belong to both contexts.
    contextOf(QStringLiteral("series-context"), [](int i) { return qint64(i * 10 + 1); });
    bench::await(source.executor().batch(std::move(statements)));
    // Closed before the path is returned, so each Database below opens the finished file through a
    // data source of its own.
    bench::await(source.close());
    return path;
}

// Sets up what the list use cases need around one open file: a fixed clock and locale, the
// services in the global locator, and the dependencies drawn from them. Each benchmark makes one
// before its loop, so none of this is timed. As clock, locale and locator are global, two of these
// should not be alive at once.
struct Database
{
    Database()
    {
        // Static, so the costly copy is built once per process and shared by all benchmarks here,
        // however often the library calls them.
        static const QString path = createDatabase();
        source = std::make_shared<DatabaseDataSource>(path);
        // Pins now to the moment the generated dates are built around, so a run on another day
        // reads the same lists.
        Clock::setFixed(QDateTime::fromSecsSinceEpoch(kNow));
        Localization::setLocale(QStringLiteral("en"));
        // The file is opened before the repositories over it are made.
        bench::await(source->init());
        ServiceLocator &locator = ServiceLocator::instance();
        locator.registerSingleton<DataSource>(source);
        locator.registerSingleton<ServerTimeDiffSource>(std::make_shared<ConfigServerTimeDiffSource>(source));
        locator.registerSingleton<DeviceSettings>(std::make_shared<Device>());
        locator.registerSingleton<RouteVisibilityService>(std::make_shared<RouteVisibilityService>());
        // The member already has its value here, because default member initialisers run before
        // the constructor's body.
        locator.registerSingleton<AppSettings>(settings);
        locator.registerSingleton<SyncConfig>(std::make_shared<QVUnsecureSyncConfig>(source));
        locator.registerSingleton<TaskRepository>(std::make_shared<TaskDataRepository>(source));
        locator.registerSingleton<DataChangeNotifier>(std::make_shared<DataChangeNotifier>());
        locator.registerSingleton<ProjectRepository>(std::make_shared<ProjectDataRepository>(source));
        locator.registerSingleton<FolderRepository>(std::make_shared<FolderDataRepository>(source));
        locator.registerSingleton<ContextRepository>(std::make_shared<ContextDataRepository>(source));
        locator.registerSingleton<SortingRepository>(std::make_shared<SortingDataRepository>(source));
        locator.registerSingleton<FileStorage>(std::make_shared<LocalFileStorage>());
        locator.registerSingleton<EventRepository>(std::make_shared<EventDataRepository>(source));
        locator.registerSingleton<ChecklistRepository>(std::make_shared<ChecklistDataRepository>(source));
        locator.registerSingleton<ReminderRepository>(std::make_shared<ReminderDataRepository>(source));
        locator.registerSingleton<ResourceRepository>(std::make_shared<ResourceDataRepository>(source));
        // Stays last: the dependencies are put together from the services registered above. A new
        // service that the lists need has to be registered before this line.
        deps.emplace(ObjectListWiring::dependencies());
    }
    ~Database()
    {
        bench::await(source->close());
        Clock::reset();
    }
    // Fetches the full rows and counts them here rather than asking SQL for a count, so a floor
    // includes the cost of carrying the rows back from the worker. No values are bound, so the
    // text must already be complete.
    int rows(const QString &sql)
    {
        return int(bench::await(source->executor().rawQuery({ sql, {} })).size());
    }

    std::shared_ptr<DatabaseDataSource> source;
    std::shared_ptr<AppSettings> settings = std::make_shared<Settings>();
    // Made once the services above are registered.
    std::optional<ObjectListDependencies> deps;
};

// Assigns the counters instead of adding to them, so they show the size of the last round's list
// and not a sum over the rounds.
void report(benchmark::State &state, const ListInfo &info)
{
    state.counters["rows"] = double(info.items.size());
    state.counters["sections"] = double(info.sections.size());
}

} // namespace

static void BM_FavoritesAll(benchmark::State &state)
{
    Database database;
    for (auto _ : state) {
        // The use case is made anew in each round, as are those of the other list benchmarks, so
        // nothing it holds itself carries over to the next one.
        GetFavoritesListUseCase useCase(*database.deps);
        report(state, *bench::await(useCase.call(FavoriteListType::all)));
    }
}
BENCHMARK(BM_FavoritesAll)->Unit(benchmark::kMillisecond);

static void BM_FavoritesFloor(benchmark::State &state)
{
    Database database;
    for (auto _ : state) {
        int rows = 0;
        // Four separate reads whose rows are added up, one for each kind of favourite. No sorting,
        // sections or domain objects are involved, so the gap to BM_FavoritesAll is the cost of
        // building the list.
        for (const char *table : { "Folder", "Context", "Project", "Task" })
            rows +=
                database.rows(QStringLiteral("SELECT * FROM \"%1\" WHERE \"favorite\" = 1 AND \"state\" = 0")
                                  .arg(QLatin1String(table)));
        state.counters["rows"] = double(rows);
    }
}
BENCHMARK(BM_FavoritesFloor)->Unit(benchmark::kMillisecond);

static void BM_ContextRoot(benchmark::State &state)
{
    Database database;
    for (auto _ : state) {
        // No context id means the root of the tree.
        GetContextListUseCase useCase(std::nullopt, *database.deps);
        report(state, *bench::await(useCase.get()));
    }
}
BENCHMARK(BM_ContextRoot)->Unit(benchmark::kMillisecond);

// Reads just the rows of the top contexts. The subtree counts for the subtitles are left out, so
// their cost shows in the difference to BM_ContextRoot.
static void BM_ContextRootFloor(benchmark::State &state)
{
    Database database;
    for (auto _ : state)
        state.counters["rows"] = double(database.rows(
            QStringLiteral("SELECT * FROM \"Context\" WHERE \"parent_id\" IS NULL AND \"state\" = 0")));
}
BENCHMARK(BM_ContextRootFloor)->Unit(benchmark::kMillisecond);

// The context is the uuid given by createDatabase(), passed in by the captures below; a name that
// was not created there would not find the 10,000 links.
static void BM_ContextOf10000Tasks(benchmark::State &state, const char *context)
{
    Database database;
    for (auto _ : state) {
        GetContextListUseCase useCase(QString::fromLatin1(context), *database.deps);
        report(state, *bench::await(useCase.get()));
    }
}
BENCHMARK_CAPTURE(BM_ContextOf10000Tasks, mixed, "big-context")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ContextOf10000Tasks, series, "series-context")->Unit(benchmark::kMillisecond);

// What the context shows first: the list of its first screen, with the full rows of that screen
// built as the view builds them. `stall_ms` is the longest processor time the UI thread spent
// between two turns of its event loop.
static void BM_ContextOf10000TasksFirstScreen(benchmark::State &state, const char *context)
{
    Database database;
    // Kept outside the loop to hold the worst stall of all rounds, while each round measures with
    // a meter of its own.
    double stall = 0;
    for (auto _ : state) {
        bench::StallMeter meter;
        GetContextListUseCase useCase(QString::fromLatin1(context), *database.deps);
        const GetContextListUseCase::FirstScreen first = bench::await(useCase.getFirstScreen());
        // Building the visible rows is part of the timed work and happens before the meter is
        // read, so a long build counts as a stall too.
        bench_first_screen::show(first.info->items);
        stall = std::max(stall, meter.longestBusyMs());
        report(state, *first.info);
        // 1 when the first screen already holds the whole list, 0 when more is to follow.
        state.counters["whole"] = first.whole ? 1 : 0;
    }
    state.counters["stall_ms"] = stall;
}
BENCHMARK_CAPTURE(BM_ContextOf10000TasksFirstScreen, mixed, "big-context")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ContextOf10000TasksFirstScreen, series, "series-context")->Unit(benchmark::kMillisecond);

// Finds the tasks through the link table in one statement. It takes the states 0 and 2, unlike the
// other floors, which take only 0. The uuid is put between quotes as plain text, which works
// because the captured names contain no quote.
static void BM_ContextOf10000TasksFloor(benchmark::State &state, const char *context)
{
    Database database;
    for (auto _ : state)
        state.counters["rows"] = double(database.rows(
            QStringLiteral(
                "SELECT \"Task\".* FROM \"Task\" JOIN \"Contexts_Tasks\" ON \"Contexts_Tasks\".\"task_id\" = "
                "\"Task\".\"internal_id\" WHERE \"Contexts_Tasks\".\"context_id\" = (SELECT \"internal_id\" "
                "FROM "
                "\"Context\" WHERE \"uuid\" = '%1') AND \"Task\".\"state\" IN (0, 2)")
                .arg(QLatin1String(context))));
}
BENCHMARK_CAPTURE(BM_ContextOf10000TasksFloor, mixed, "big-context")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ContextOf10000TasksFloor, series, "series-context")->Unit(benchmark::kMillisecond);

static void BM_NoContext(benchmark::State &state)
{
    Database database;
    for (auto _ : state) {
        GetNoContextListUseCase useCase(*database.deps);
        report(state, *bench::await(useCase.call()));
    }
}
BENCHMARK(BM_NoContext)->Unit(benchmark::kMillisecond);

// NOT EXISTS keeps a task only if the link table has no row for it, so the tasks linked to
// big-context and series-context drop out here.
static void BM_NoContextFloor(benchmark::State &state)
{
    Database database;
    for (auto _ : state)
        state.counters["rows"] = double(
            database.rows(QStringLiteral("SELECT * FROM \"Task\" WHERE \"state\" = 0 AND NOT EXISTS (SELECT "
                                         "1 FROM \"Contexts_Tasks\" WHERE "
                                         "\"Contexts_Tasks\".\"task_id\" = \"Task\".\"internal_id\")")));
}
BENCHMARK(BM_NoContextFloor)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // As the program does, before any thread runs.
    SystemTimeZone::pin();
    // Made before the benchmarks, whose awaited reads need Qt's event loop. It also takes Qt's own
    // options out of the arguments before the benchmark library reads the rest.
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}

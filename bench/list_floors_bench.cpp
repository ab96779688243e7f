// Every big list over both generated files of 100,000 tasks, in one run: "today", the work without
// a priority, an inbox of 10,000 tasks, a context of 10,000, a project of about 5,000, the
// favourites and the tasks without context. Each list is measured as it opens (its first screen,
// with the longest stretch of the UI thread) and whole, and beside each stands its floor, SQLite's
// own cost: the statements the read ran, run again on a connection of their own with every column
// read into nothing. The LIMIT floor is one screen of the same rows read in an order that SQL can
// give (`sorts` = 1 when no index gives it and SQLite sorts every row first).
//
// The arguments are the list (see ListKind) and the profile (0 stress, 1 realistic); the reads
// themselves are measured over unchanged data, after a folder write and after a rename of one of the
// list's tasks (the third argument, see `changeFirst`), and each reports its median
// beside both floors measured in the same run, with the ratios (see `reportFloors`).
#include "bench_await.h"
#include "bench_database.h"
#include "bench_stall_meter.h"
#include "core/common/clock.h"
#include "core/common/device_settings.h"
#include "core/common/localization/localization.h"
#include "core/common/release_off_thread.h"
#include "core/common/server_time_diff_source.h"
#include "core/common/system_time_zone.h"
#include "core/data/database/date_queries.h"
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
#include "core/data/settings/sp_app_settings.h"
#include "core/data/sync/qv_unsecure_sync_config.h"
#include "core/domain/util/data_change_notifier.h"
#include "core/presentation/navigation/route_visibility_service.h"
#include "core/presentation/widgets/lists/list_info.h"
#include "features/lists/common/get_context_list_use_case.h"
#include "features/lists/common/get_project_list_use_case.h"
#include "features/lists/contexts/get_no_context_list_use_case.h"
#include "features/lists/daily_plan/get_day_list_use_case.h"
#include "features/lists/daily_plan/kept_day_occurrences.h"
#include "features/lists/favorites/get_favorites_list_use_case.h"
#include "features/lists/priority_context/get_without_priority_list_use_case.h"
#include "first_screen.h"
#include "internal/daily_plan_wiring.h"
#include "internal/object_list_wiring.h"
#include "internal/service_locator.h"
#include "statement_floor.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEventLoop>
#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <optional>
#include <utility>
#include <vector>

namespace {

using namespace bench_database;

constexpr int kProjectTasks = 5000;
constexpr int kInboxTasks = 10000;
constexpr int kContextTasks = 10000;
constexpr int kFavoriteFolders = 1000;
const QString kProject = uuid("project", 1);
const QString kContext = QStringLiteral("big-context");

enum class ListKind { today, withoutPriority, inbox, context, project, favorites, noContext };

QDateTime now()
{
    return QDateTime::fromSecsSinceEpoch(kNow);
}

// The generated file of a profile with its first 5,000 tasks moved into one project, the next
// 10,000 into the inbox, a context linked to 10,000 tasks taken evenly through the file, and 1,000
// favourite folders and contexts beside every hundredth task and a thousand projects.
QString createListsDatabase(int profile)
{
    const QString path = folder().filePath(QStringLiteral("list_floors_%1.db").arg(profile));
    QFile::remove(path);
    QFile::copy(profile == 0 ? syncedDatabase() : realisticDatabase(), path);
    DatabaseDataSource source(path);
    bench::await(source.init());
    const QString project = QStringLiteral("(SELECT \"internal_id\" FROM \"Project\" WHERE \"uuid\" = ?)");
    std::vector<SqlStatement> statements {
        { QStringLiteral("UPDATE \"Task\" SET \"parent_id\" = %1 WHERE \"internal_id\" <= ?").arg(project),
          { kProject, kProjectTasks } },
        { QStringLiteral("UPDATE \"Task\" SET \"parent_id\" = %1 WHERE \"internal_id\" > ? AND "
                         "\"internal_id\" <= ?")
              .arg(project),
          { QStringLiteral("vorn_box"), kProjectTasks, kProjectTasks + kInboxTasks } },
        // A series always has its first start.
        { QStringLiteral("UPDATE \"Task\" SET \"start_date\" = \"end_date\" - 3600 WHERE \"repetition\" IS "
                         "NOT NULL AND \"start_date\" IS NULL"),
          {} },
        { QStringLiteral("UPDATE \"Task\" SET \"favorite\" = (\"internal_id\" % 100 = 0)"), {} },
        { QStringLiteral("UPDATE \"Project\" SET \"favorite\" = 1 WHERE \"internal_id\" <= ?"),
          { kFavoriteFolders + 2 } },
    };
    for (int i = 0; i < kFavoriteFolders; ++i) {
        for (const char *table : { "Folder", "Context" }) {
            ColumnMap values { { QStringLiteral("uuid"), uuid(table, i) },
                               { QStringLiteral("title"), QStringLiteral("Favourite %1").arg(i) },
                               { QStringLiteral("state"), 0 },
                               { QStringLiteral("type"), 0 },
                               { QStringLiteral("favorite"), 1 },
                               { QStringLiteral("changed_date"), kNow },
                               { QStringLiteral("creation_date"), kNow - i },
                               { QStringLiteral("is_synced"), 1 } };
            if (QLatin1String(table) == QLatin1String("Folder"))
                values.insert(QStringLiteral("icon_id"), 0);
            statements.push_back(insertInto(QString::fromLatin1(table), values));
        }
    }
    statements.push_back(insertInto(QStringLiteral("Context"),
                                    { { QStringLiteral("uuid"), kContext },
                                      { QStringLiteral("title"), kContext },
                                      { QStringLiteral("state"), 0 },
                                      { QStringLiteral("type"), 0 },
                                      { QStringLiteral("changed_date"), kNow },
                                      { QStringLiteral("creation_date"), kNow },
                                      { QStringLiteral("is_synced"), 1 } }));
    for (int i = 0; i < kContextTasks; ++i)
        statements.push_back(insertInto(
            QStringLiteral("Contexts_Tasks"),
            { { QStringLiteral("context_id"),
                sqlFragment(QStringLiteral("SELECT internal_id FROM Context WHERE uuid = ?"), { kContext }) },
              { QStringLiteral("task_id"), qint64(i * 10 + 1 + i % 10) } }));
    bench::await(source.executor().batch(std::move(statements)));
    bench::await(source.close());
    return path;
}

const QString &listsDatabase(int profile)
{
    static const std::array<QString, 2> paths { createListsDatabase(0), createListsDatabase(1) };
    return paths[size_t(profile)];
}

struct Device : DeviceSettings
{
    int firstWeekday() const override { return 0; }
    QString shortDateFormat() const override { return QStringLiteral("dd.MM.yyyy"); }
    QString longDateFormat() const override { return QStringLiteral("dd MMMM yyyy"); }
    QString timeFormat() const override { return QStringLiteral("HH:mm"); }
};

struct Lists
{
    explicit Lists(int profile)
        : path(listsDatabase(profile))
        , source(std::make_shared<DatabaseDataSource>(path))
    {
        Clock::setFixed(now());
        Localization::setLocale(QStringLiteral("en"));
        bench::await(source->init());
        ServiceLocator &locator = ServiceLocator::instance();
        locator.registerSingleton<DataSource>(source);
        locator.registerSingleton<ServerTimeDiffSource>(std::make_shared<ConfigServerTimeDiffSource>(source));
        locator.registerSingleton<DeviceSettings>(std::make_shared<Device>());
        locator.registerSingleton<RouteVisibilityService>(std::make_shared<RouteVisibilityService>());
        bench::await(settings->init());
        locator.registerSingleton<AppSettings>(settings);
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
        locator.registerSingleton<FileStorage>(std::make_shared<LocalFileStorage>(folder().path()));
    }
    ~Lists()
    {
        bench::await(source->close());
        ServiceLocator::instance().reset();
        Clock::reset();
    }

    struct Read
    {
        std::shared_ptr<const ListInfo> info;
        bool whole = true;
    };

    Read firstScreen(ListKind kind) const
    {
        const ObjectListDependencies deps = ObjectListWiring::dependencies();
        switch (kind) {
        case ListKind::today: {
            auto first = bench::await(
                GetDayListUseCase(now(), DailyPlanWiring::dependencies(occurrences)).getFirstScreen());
            return { first.info, first.whole };
        }
        case ListKind::withoutPriority: {
            auto first = bench::await(GetWithoutPriorityListUseCase(deps).getFirstScreen());
            return { first.info, first.whole };
        }
        case ListKind::inbox:
        case ListKind::project: {
            GetProjectListUseCase useCase(kind == ListKind::inbox ? QStringLiteral("vorn_box") : kProject,
                                          deps);
            auto first = bench::await(useCase.getFirstScreen());
            return { first.info, first.whole };
        }
        case ListKind::context: {
            auto first = bench::await(GetContextListUseCase(kContext, deps).getFirstScreen());
            return { first.info, first.whole };
        }
        case ListKind::favorites: {
            auto first = bench::await(GetFavoritesListUseCase(deps).getFirstScreen(FavoriteListType::all));
            return { first.info, first.whole };
        }
        case ListKind::noContext: {
            auto first = bench::await(GetNoContextListUseCase(deps).getFirstScreen());
            return { first.info, first.whole };
        }
        }
        return {};
    }

    Read whole(ListKind kind) const
    {
        const ObjectListDependencies deps = ObjectListWiring::dependencies();
        switch (kind) {
        case ListKind::today:
            return { bench::await(
                GetDayListUseCase(now(), DailyPlanWiring::dependencies(occurrences)).get()) };
        case ListKind::withoutPriority:
            return { bench::await(GetWithoutPriorityListUseCase(deps).call()) };
        case ListKind::inbox:
        case ListKind::project: {
            GetProjectListUseCase useCase(kind == ListKind::inbox ? QStringLiteral("vorn_box") : kProject,
                                          deps);
            return { bench::await(useCase.call()) };
        }
        case ListKind::context:
            return { bench::await(GetContextListUseCase(kContext, deps).get()) };
        case ListKind::favorites:
            return { bench::await(GetFavoritesListUseCase(deps).call(FavoriteListType::all)) };
        case ListKind::noContext:
            return { bench::await(GetNoContextListUseCase(deps).call()) };
        }
        return {};
    }

    QString path;
    std::shared_ptr<DatabaseDataSource> source;
    // The settings as a new user has them.
    std::shared_ptr<SpAppSettings> settings = std::make_shared<SpAppSettings>(folder().path());
    // What the program keeps of its days' series.
    std::shared_ptr<KeptDayOccurrences> occurrences = std::make_shared<KeptDayOccurrences>();
};

// A write of one folder's change date: nothing kept for the data version helps the read after it,
// but the lists' keys of tasks stay.
void writeFolder(const Lists &lists)
{
    bench::await(lists.source->executor().execute(
        { QStringLiteral(
              "UPDATE \"Folder\" SET \"changed_date\" = \"changed_date\" + 1 WHERE \"internal_id\" = 1"),
          {} }));
}

// A rename of the task `uuid`, one of the list's first rows: every second write gives back its
// title.
void writeTask(const Lists &lists, const QString &uuid)
{
    bench::await(lists.source->executor().execute(
        { QStringLiteral("UPDATE \"Task\" SET \"title\" = CASE WHEN \"title\" LIKE '% *' THEN "
                         "substr(\"title\", 1, length(\"title\") - 2) ELSE \"title\" || ' *' END, "
                         "\"changed_date\" = \"changed_date\" + 1 WHERE \"uuid\" = ?"),
          { uuid } }));
}

// The uuid of the first open one-off task of the list, on its first screen where it has one there:
// the task that `writeTask` renames.
QString shownTaskOf(const Lists &lists, ListKind kind);

// The third argument says what comes before each read (not timed): 0 nothing, so the list opens
// again over unchanged data; 1 a folder write (`writeFolder`); 2 a rename of a task of the list's
// first screen (`writeTask`), so that the list's own rows changed.
void changeFirst(benchmark::State &state, const Lists &lists, const QString &shownTask)
{
    if (!state.range(2))
        return;
    state.PauseTiming();
    if (state.range(2) == 2)
        writeTask(lists, shownTask);
    else
        writeFolder(lists);
    state.ResumeTiming();
}

void report(benchmark::State &state, const Lists::Read &read)
{
    bench_first_screen::show(read.info->items);
    state.counters["rows"] = double(read.info->items.size());
    state.counters["whole"] = read.whole ? 1 : 0;
}

void replayFloor(benchmark::State &state, const QString &path, const QList<QByteArray> &statements)
{
    bench_floor::Replay replay(path, statements);
    // QV_BENCH_STATEMENTS=1 lists the statements with their rows.
    if (qEnvironmentVariableIntValue("QV_BENCH_STATEMENTS"))
        replay.print();
    qint64 rows = 0;
    for (auto _ : state)
        rows = replay.run();
    state.counters["rows"] = double(rows);
    state.counters["statements"] = double(replay.statementCount());
    state.counters["failed"] = replay.failed();
    state.counters["sorts"] = replay.sortsWithoutIndex() ? 1 : 0;
}

// One screen of the list's own rows in an order that SQL can give, with the columns that its rows'
// keys need.
QByteArray limitStatement(ListKind kind)
{
    const QByteArray columns = "t.internal_id, t.uuid, t.title, t.state, t.status, t.start_date, t.end_date, "
                               "t.creation_date, t.completion_date, t.parent_id, t.repetition, t.favorite";
    const QByteArray screen = " LIMIT 80";
    const QByteArray parentIs = "t.parent_id = (SELECT internal_id FROM Project WHERE uuid = '%1')";
    switch (kind) {
    case ListKind::today:
        return "SELECT " + columns + " FROM Task t WHERE t.state = 0 AND t.status = 0 AND t.end_date <= " +
            QByteArray::number(DayBounds::of(now()).end) + " ORDER BY t.end_date, t.creation_date" + screen;
    case ListKind::withoutPriority:
        // The list's own head: the links to the priority contexts read once, the open one-off tasks
        // walked in the list's order.
        return "SELECT " + columns +
            " FROM Task t WHERE t.internal_id NOT IN (SELECT l.task_id FROM Context c CROSS JOIN "
            "Contexts_Tasks l ON l.context_id = c.internal_id WHERE c.uuid LIKE '%priority%') AND "
            "t.state = 0 AND t.status = 0 AND t.repetition IS NULL ORDER BY t.end_date IS NULL, t.end_date, "
            "((t.start_date IS NULL) = (t.end_date IS NULL)), t.start_date, t.creation_date" +
            screen;
    case ListKind::inbox:
    case ListKind::project:
        return "SELECT " + columns + " FROM Task t WHERE " +
            QString::fromLatin1(parentIs)
                .arg(kind == ListKind::inbox ? QStringLiteral("vorn_box") : kProject)
                .toUtf8() +
            " AND t.state IN (0, 2) AND t.status IN (0, 2) ORDER BY t.state, t.end_date" + screen;
    case ListKind::context:
        return "SELECT " + columns +
            " FROM Contexts_Tasks l JOIN Task t ON t.internal_id = l.task_id WHERE l.context_id = (SELECT "
            "internal_id FROM Context WHERE uuid = '" +
            kContext.toUtf8() + "') AND t.state IN (0, 2) ORDER BY t.state, t.end_date" + screen;
    case ListKind::favorites:
        return "SELECT " + columns + " FROM Task t WHERE t.favorite = 1 AND t.state = 0 ORDER BY t.end_date" +
            screen;
    case ListKind::noContext:
        return "SELECT " + columns +
            " FROM Task t WHERE t.state = 0 AND NOT EXISTS (SELECT 1 FROM Contexts_Tasks l WHERE l.task_id = "
            "t.internal_id) ORDER BY t.end_date" +
            screen;
    }
    return {};
}

ListKind kindOf(const benchmark::State &state)
{
    return ListKind(state.range(0));
}

double medianOf(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The median time of a replay of the statements, in milliseconds.
double floorMs(const QString &path, const QList<QByteArray> &statements)
{
    bench_floor::Replay replay(path, statements);
    if (qEnvironmentVariableIntValue("QV_BENCH_STATEMENTS"))
        replay.print();
    replay.run();
    std::vector<double> times;
    for (int i = 0; i < 7; ++i) {
        const auto start = std::chrono::steady_clock::now();
        replay.run();
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    return medianOf(std::move(times));
}

// The statements a read runs after the write of its benchmark (a folder write when it has none), when
// nothing kept for the data version stands in for them.
template<typename Read>
QList<QByteArray> statementsOf(const benchmark::State &state, const Lists &lists, const QString &shownTask,
                               Read &&read)
{
    if (state.range(2) == 2)
        writeTask(lists, shownTask);
    else
        writeFolder(lists);
    bench_floor::Recorder recorder;
    read();
    return recorder.stop();
}

QString shownTaskOf(const Lists &lists, ListKind kind)
{
    for (const Lists::Read &read : { lists.firstScreen(kind), lists.whole(kind) }) {
        for (const ListItemRef &row : read.info->items) {
            const auto *task = dynamic_cast<const TaskItemInfo *>(row.get());
            if (task && !task->isRecurring && !task->completed)
                return task->uuid;
        }
    }
    return {};
}

// The read's median beside its floors, measured in the same run: `floor_ms` its own statements on
// their own, `limit_floor_ms` one screen of the list's rows; `x_floor` and `x_limit` the ratios.
void reportFloors(benchmark::State &state, std::vector<double> times, double floor,
                  std::optional<double> limitFloor = std::nullopt)
{
    const double median = medianOf(std::move(times));
    state.counters["median_ms"] = median;
    state.counters["floor_ms"] = floor;
    state.counters["x_floor"] = floor > 0 ? median / floor : 0;
    if (limitFloor) {
        state.counters["limit_floor_ms"] = *limitFloor;
        state.counters["x_limit"] = *limitFloor > 0 ? median / *limitFloor : 0;
    }
}

} // namespace

// What the list shows first, its first screen's rows built as the view builds them. `stall_ms` is
// the longest processor time the UI thread spent between two turns of its event loop.
static void BM_ListFirstScreen(benchmark::State &state)
{
    const Lists lists(int(state.range(1)));
    const ListKind kind = kindOf(state);
    const QString shownTask = shownTaskOf(lists, kind);
    if (state.range(2) == 2 && shownTask.isEmpty()) {
        state.SkipWithError("no open one-off task in the list");
        return;
    }
    const double floor =
        floorMs(lists.path, statementsOf(state, lists, shownTask, [&] { lists.firstScreen(kind); }));
    const double limitFloor = floorMs(lists.path, { limitStatement(kind) });
    double stall = 0;
    std::vector<double> times;
    for (auto _ : state) {
        changeFirst(state, lists, shownTask);
        const auto start = std::chrono::steady_clock::now();
        bench::StallMeter meter;
        report(state, lists.firstScreen(kind));
        stall = std::max(stall, meter.longestBusyMs());
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["stall_ms"] = stall;
    reportFloors(state, std::move(times), floor, limitFloor);
}

// The statements of the first-screen read, on their own.
static void BM_ListFirstScreenFloor(benchmark::State &state)
{
    const Lists lists(int(state.range(1)));
    bench_floor::Recorder recorder;
    lists.firstScreen(kindOf(state));
    replayFloor(state, lists.path, recorder.stop());
}

static void BM_ListLimitFloor(benchmark::State &state)
{
    const Lists lists(int(state.range(1)));
    replayFloor(state, lists.path, { limitStatement(kindOf(state)) });
}

static void BM_ListWhole(benchmark::State &state)
{
    const Lists lists(int(state.range(1)));
    const ListKind kind = kindOf(state);
    const QString shownTask = shownTaskOf(lists, kind);
    if (state.range(2) == 2 && shownTask.isEmpty()) {
        state.SkipWithError("no open one-off task in the list");
        return;
    }
    const double floor =
        floorMs(lists.path, statementsOf(state, lists, shownTask, [&] { lists.whole(kind); }));
    // The list shown, which each read replaces as a list holder does; `stall_ms` is the longest
    // processor time the UI thread spent between two turns of its event loop, the replacement
    // included.
    Lists::Read shown = lists.whole(kind);
    double stall = 0;
    std::vector<double> times;
    for (auto _ : state) {
        changeFirst(state, lists, shownTask);
        const auto start = std::chrono::steady_clock::now();
        bench::StallMeter meter;
        Lists::Read read = lists.whole(kind);
        report(state, read);
        releaseOffThread(std::exchange(shown, std::move(read)));
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        state.PauseTiming();
        // The stretch that ends with the replacement counts once the loop comes round.
        QEventLoop loop;
        QTimer::singleShot(3, &loop, &QEventLoop::quit);
        loop.exec();
        stall = std::max(stall, meter.longestBusyMs());
        state.ResumeTiming();
    }
    state.counters["stall_ms"] = stall;
    reportFloors(state, std::move(times), floor);
}

static void BM_ListWholeFloor(benchmark::State &state)
{
    const Lists lists(int(state.range(1)));
    bench_floor::Recorder recorder;
    lists.whole(kindOf(state));
    replayFloor(state, lists.path, recorder.stop());
}

#define QV_LIST_BENCH(name)                                                                                  \
    BENCHMARK(name)                                                                                          \
        ->ArgNames({ "list", "realistic" })                                                                  \
        ->ArgsProduct({ { 0, 1, 2, 3, 4, 5, 6 }, { 0, 1 } })                                                 \
        ->Unit(benchmark::kMillisecond)
QV_LIST_BENCH(BM_ListFirstScreenFloor);
QV_LIST_BENCH(BM_ListLimitFloor);
QV_LIST_BENCH(BM_ListWholeFloor);
#define QV_LIST_READ_BENCH(name)                                                                             \
    BENCHMARK(name)                                                                                          \
        ->ArgNames({ "list", "realistic", "after_change" })                                                  \
        ->ArgsProduct({ { 0, 1, 2, 3, 4, 5, 6 }, { 0, 1 }, { 0, 1, 2 } })                                    \
        ->Unit(benchmark::kMillisecond)
QV_LIST_READ_BENCH(BM_ListFirstScreen);
QV_LIST_READ_BENCH(BM_ListWhole);

int main(int argc, char **argv)
{
    // As the program does, before any thread runs.
    SystemTimeZone::pin();
    bench_floor::traceNewConnections();
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The search, the trash and the activity log over the generated file of 100,000 tasks: a full
// reload of the search, the first page after a keystroke, a refinement, the first page of a trash
// of 10,000 objects and of the activity log, and the restore of a deleted folder of 50 projects of
// 100 tasks. The search's floor is the bare read of the tasks' titles and memos through the
// worker; the restore's, the bare statements that reactivate the same rows in one transaction.
#include "bench_database.h"
#include "bench_stall_meter.h"
#include "core/common/clock.h"
#include "core/common/device_settings.h"
#include "core/common/localization/localization.h"
#include "core/common/server_time_diff_source.h"
#include "core/common/system_time_zone.h"
#include "core/data/datasource/config_server_time_diff_source.h"
#include "core/data/datasource/data_source_activity_reads.h"
#include "core/data/datasource/data_source_search_reads.h"
#include "core/data/datasource/data_source_trash_bin_reads.h"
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
#include "features/activities/get_activity_list_use_case.h"
#include "features/search/get_search_list_use_case.h"
#include "features/trash_bin/get_trash_bin_list_use_case.h"
#include "features/trash_bin/restore_object_use_case.h"
#include "internal/object_list_wiring.h"
#include "internal/service_locator.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <benchmark/benchmark.h>

#include <ctime>

namespace {

// CPU time used by the calling thread alone, in whole milliseconds. The value means nothing by
// itself: the callers subtract two readings, and time the thread spends asleep or waiting for a
// core adds nothing to the difference.
qint64 threadCpuMs()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    // The seconds are widened before the multiplication, and the division drops the part below a
    // millisecond: 2 s and 345,678,901 ns give 2345.
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

using namespace bench_database;

// Fixed answers in place of stored settings, so two runs prepare the same rows whatever the
// machine's user has chosen.
struct Settings : TestAppSettings
{
    Settings()
    {
        provide(AppSettingKeys::showCompletedTasks, true);
        provide(AppSettingKeys::showCompletedProjects, true);
        provide(AppSettingKeys::showTaskStartTimes, true);
        provide(AppSettingKeys::showTaskEndTimes, true);
    }
};

// A fixed weekday and fixed formats keep the formatted dates, and the work of making them,
// independent of the machine's locale.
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
    // The search and activity benchmarks open this file itself, while the trash and restore
    // benchmarks change rows and therefore work on copies of it.
    return syncedDatabase();
}

// A copy of the generated file in which 10,000 tasks are deleted.
const QString &trashDatabase()
{
    // The lambda initialises a static local, so the copy is made on the first call in a process
    // and later calls just return its path.
    static const QString path = [] {
        const QString file = folder().filePath(QStringLiteral("trash.db"));
        // QFile::copy does not overwrite an existing file, so a leftover copy has to go first.
        QFile::remove(file);
        QFile::copy(searchDatabase(), file);
        DatabaseDataSource source(file);
        QCoro::waitFor(source.init());
        // Picks the rows by id, spread evenly through the table: ids 10, 20, 30 and so on. With
        // consecutive ids, 100,000 tasks give 10,000 deleted ones.
        QCoro::waitFor(source.executor().execute(
            { QStringLiteral("UPDATE \"Task\" SET \"state\" = 1 WHERE \"internal_id\" % 10 = 0"), {} }));
        // Waits for the close, so this connection is finished with the file before a Store opens
        // it by the returned path.
        QCoro::waitFor(source.close());
        return file;
    }();
    return path;
}

struct Store
{
    // Opens the database, then fills the process-wide ServiceLocator with services that share this
    // one source. Because the locator is global and the destructor empties it, two Stores must not
    // be alive at once. A benchmark declares its Store before its use case, so the use case is
    // destroyed first.
    explicit Store(const QString &path)
        : source(std::make_shared<DatabaseDataSource>(path))
    {
        QCoro::waitFor(source->init());
        ServiceLocator &locator = ServiceLocator::instance();
        locator.registerSingleton<DataSource>(source);
        locator.registerSingleton<ServerTimeDiffSource>(std::make_shared<ConfigServerTimeDiffSource>(source));
        locator.registerSingleton<DeviceSettings>(std::make_shared<Device>());
        locator.registerSingleton<RouteVisibilityService>(std::make_shared<RouteVisibilityService>());
        locator.registerSingleton<FileStorage>(std::make_shared<LocalFileStorage>());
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
    }
    // The locator lets go of its services before the database closes. The `source` member still
    // holds a reference at that point, so the close runs on a live object.
    ~Store()
    {
        ServiceLocator::instance().reset();
        QCoro::waitFor(source->close());
    }

    // Shared with the repositories in the locator and with the read objects that the benchmarks
    // build.
    std::shared_ptr<DatabaseDataSource> source;
};

// Handed to the trash and activity use cases as their function from a date to its text, for
// example "September 16, 2024".
QString dayTitle(const QDateTime &date)
{
    return date.toString(QStringLiteral("MMMM d, yyyy"));
}

void BM_SearchFullReload(benchmark::State &state)
{
    Store store(searchDatabase());
    GetSearchListUseCase search(std::make_shared<DataSourceSearchReads>(store.source),
                                ObjectListWiring::rows());
    // Both maxima run over all iterations of one call of this function, so each counter reports
    // the single worst stretch and not an average.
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
        // Started before the timer is, so the first stretch is counted from here and not from the
        // first tick.
        sinceTick.start();
        qint64 cpuAtTick = threadCpuMs();
        QTimer tick;
        tick.setInterval(1);
        // restart() returns the milliseconds since the previous tick and begins the next stretch
        // in one step. Ticks at 1, 2 and 42 ms give stretches of 1, 1 and 40, and the 40 is kept.
        // If the CPU clock advanced by just 5 ms in that stretch, the loop was mostly waiting and
        // not working.
        QObject::connect(&tick, &QTimer::timeout, &tick, [&] {
            longestStep = std::max(longestStep, sinceTick.restart());
            const qint64 cpu = threadCpuMs();
            longestCpuStep = std::max(longestCpuStep, cpu - cpuAtTick);
            cpuAtTick = cpu;
        });
        tick.start();
        // waitFor runs an event loop until the coroutine ends, which is what lets the tick fire
        // during the reload. Work that holds this thread delays the tick and so shows up as a long
        // stretch.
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
    GetSearchListUseCase search(std::make_shared<DataSourceSearchReads>(store.source),
                                ObjectListWiring::rows());
    // The load happens once, outside the timed loop, so the iterations measure the text change and
    // the page it returns.
    QCoro::waitFor(search.pullDatabaseData());
    // Starts at 0, so the first text is "task 7" and the second "task 4". Neither contains the
    // other, so a result for one cannot be narrowed into a result for the other.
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
    GetSearchListUseCase search(std::make_shared<DataSourceSearchReads>(store.source),
                                ObjectListWiring::rows());
    QCoro::waitFor(search.pullDatabaseData());
    for (auto _ : state) {
        // The untimed part puts back the starting point: an empty text, then "task 1". The timed
        // step extends that to "task 12", whose matches all lie among those of "task 1". Without
        // this part, the second iteration would apply "task 12" on top of itself.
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
        // Both columns are selected, but the row function turns just the title into a string. No
        // index, matching or list rows are built here, so the gap to the search benchmarks is the
        // cost of those.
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
        // Built inside the loop, so each iteration begins with a new use case and carries over no
        // list from the one before. The database stays open throughout, and opening it is not
        // timed.
        GetTrashBinListUseCase trash(std::make_shared<DataSourceTrashBinReads>(store.source), dayTitle,
                                     ObjectListWiring::rows());
        benchmark::DoNotOptimize(QCoro::waitFor(trash.get()).items.size());
    }
}

void BM_ActivityFirstPage(benchmark::State &state)
{
    Store store(searchDatabase());
    for (auto _ : state) {
        // The current time is passed in as the constant kNow, so the log is built relative to the
        // same moment on whatever day the benchmark runs.
        GetActivityListUseCase log(std::make_shared<DataSourceActivityReads>(store.source), dayTitle,
                                   QDateTime::fromSecsSinceEpoch(kNow), ObjectListWiring::rows());
        benchmark::DoNotOptimize(QCoro::waitFor(log.get()).items.size());
    }
}

// 50 projects of 100 tasks make the 5,000 tasks in the benchmark's name. The task numbering and
// the id ranges below are both derived from these two constants.
constexpr int kRestoredProjects = 50;
constexpr int kTasksPerProject = 100;

// A copy of the generated file with a deleted folder of 50 projects of 100 tasks, each task with
// up to three context links (one of them to a deleted context) and two deleted checklist items;
// every tenth task recurs. `deleteAll` deletes them all again after a restore.
struct DeletedFolder
{
    // Builds the rows level by level, because a child stores its parent's internal id and the
    // database assigns that id on insert. Each batch is awaited before the ids of its rows are
    // looked up by uuid: folder and context, then projects, then tasks, then checklist items and
    // context links. It uses its own source and registers nothing in the ServiceLocator.
    DeletedFolder()
    {
        const QString path = folder().filePath(QStringLiteral("restore.db"));
        QFile::remove(path);
        QFile::copy(searchDatabase(), path);
        source = std::make_shared<DatabaseDataSource>(path);
        // Stays in force until the destructor resets it, so code that asks Clock in the meantime,
        // in this or another benchmark, gets kNow.
        Clock::setFixed(QDateTime::fromSecsSinceEpoch(kNow));
        QCoro::waitFor(source->init());
        // Shared by the folder, context, project and task rows: deleted, created 30 days before
        // kNow, last changed one day before it and marked as synced.
        const ColumnMap common { { QStringLiteral("state"), 1 },
                                 { QStringLiteral("type"), 0 },
                                 { QStringLiteral("changed_date"), kNow - 86400 },
                                 { QStringLiteral("creation_date"), kNow - 86400 * 30 },
                                 { QStringLiteral("is_synced"), 1 } };
        ColumnMap folderRow = common;
        folderRow.insert(QStringLiteral("uuid"), QStringLiteral("bench_restore_folder"));
        folderRow.insert(QStringLiteral("title"), QStringLiteral("Deleted folder"));
        folderRow.insert(QStringLiteral("icon_id"), 0);
        ColumnMap contextRow = common;
        contextRow.insert(QStringLiteral("uuid"), QStringLiteral("bench_restore_context"));
        contextRow.insert(QStringLiteral("title"), QStringLiteral("Deleted context"));
        QCoro::waitFor(source->executor().batch({ insertInto(QStringLiteral("Folder"), folderRow),
                                                  insertInto(QStringLiteral("Context"), contextRow) }));
        const QVariant folderId = idOf(QStringLiteral("Folder"), QStringLiteral("bench_restore_folder"));
        const QVariant contextId = idOf(QStringLiteral("Context"), QStringLiteral("bench_restore_context"));
        std::vector<SqlStatement> statements;
        for (int p = 0; p < kRestoredProjects; ++p) {
            ColumnMap row = common;
            row.insert(QStringLiteral("uuid"), uuid("bench_restore_project", p));
            row.insert(QStringLiteral("title"), uuid("bench_restore_project", p));
            row.insert(QStringLiteral("icon_id"), 0);
            row.insert(QStringLiteral("parent_id"), folderId);
            statements.push_back(insertInto(QStringLiteral("Project"), row));
        }
        QCoro::waitFor(source->executor().batch(std::move(statements)));
        // A moved-from vector is valid but its content is unspecified, so it is assigned empty
        // before it is filled again.
        statements = {};
        const QString daily = *repetitionToString(Repetition(RepetitionType::daily));
        for (int p = 0; p < kRestoredProjects; ++p) {
            // Looked up once per project and reused for its 100 tasks.
            const QVariant project = idOf(QStringLiteral("Project"), uuid("bench_restore_project", p));
            for (int t = 0; t < kTasksPerProject; ++t) {
                // Numbers the tasks across all projects: project 2, task 30 is 230. The numbers
                // run without gaps in insertion order, which the lookup of the first and last task
                // for `ranges` relies on.
                const int i = p * kTasksPerProject + t;
                ColumnMap row = common;
                row.insert(QStringLiteral("uuid"), uuid("bench_restore_task", i));
                row.insert(QStringLiteral("title"), QStringLiteral("A task in the deleted folder"));
                // Each task lasts an hour and ends 0 to 29 days after kNow: task 45 of a project
                // ends 15 days after it.
                row.insert(QStringLiteral("start_date"), kNow + 86400 * (t % 30) - 3600);
                row.insert(QStringLiteral("end_date"), kNow + 86400 * (t % 30));
                row.insert(QStringLiteral("parent_id"), project);
                if (t % 10 == 0)
                    row.insert(QStringLiteral("repetition"), daily);
                statements.push_back(insertInto(QStringLiteral("Task"), row));
            }
        }
        QCoro::waitFor(source->executor().batch(std::move(statements)));
        statements = {};
        for (int i = 0; i < kRestoredProjects * kTasksPerProject; ++i) {
            const QVariant task = idOf(QStringLiteral("Task"), uuid("bench_restore_task", i));
            // Recovers the task's place in its project from the running number, so the test agrees
            // with the one that set the repetition: 230 gives 30, and 30 is a multiple of 10.
            const bool recurring = i % kTasksPerProject % 10 == 0;
            // Items are numbered i * 2 and i * 2 + 1, so task 7 has items 14 and 15 and the last
            // task ends at 9999. An item of a recurring task is dated to the UTC midnight of the
            // day its task ends, as the integer division by 86400 drops the time of day; other
            // items have no date.
            for (int item = 0; item < 2; ++item)
                statements.push_back(insertInto(
                    QStringLiteral("Checklist"),
                    { { QStringLiteral("uuid"), uuid("bench_restore_item", i * 2 + item) },
                      { QStringLiteral("parent_id"), task },
                      { QStringLiteral("title"), QStringLiteral("Step") },
                      { QStringLiteral("task_date"),
                        recurring ? QVariant((kNow + 86400 * (i % kTasksPerProject % 30)) / 86400 * 86400)
                                  : QVariant() },
                      { QStringLiteral("state"), 1 },
                      { QStringLiteral("changed_date"), kNow - 86400 },
                      { QStringLiteral("is_synced"), 1 } }));
            // The deleted context comes first, so each task links to it. The other two ids come
            // from separate ranges, 1 to 20 and 21 to 80, so they never coincide, and they count
            // on the generated file having contexts with those ids. Task 65 has 1 + 65 % 3 = 3
            // links: the deleted context, 6 and 26.
            const QList<QVariant> contexts { contextId, 1 + qint64(i % 20), 21 + qint64(i % 60) };
            for (int l = 0; l < 1 + i % 3; ++l)
                statements.push_back(insertInto(
                    QStringLiteral("Contexts_Tasks"),
                    { { QStringLiteral("context_id"), contexts[l] }, { QStringLiteral("task_id"), task } }));
        }
        QCoro::waitFor(source->executor().batch(std::move(statements)));
        const int tasks = kRestoredProjects * kTasksPerProject;
        // A range is found from the uuids of its first and last row. That holds as long as the
        // rows of a table were inserted in number order with rising ids and nothing else in
        // between. Context links have no entry, since neither the delete nor the floor changes
        // them.
        ranges = {
            { QStringLiteral("Folder"), { folderId, folderId } },
            { QStringLiteral("Context"), { contextId, contextId } },
            { QStringLiteral("Project"),
              { idOf(QStringLiteral("Project"), uuid("bench_restore_project", 0)),
                idOf(QStringLiteral("Project"), uuid("bench_restore_project", kRestoredProjects - 1)) } },
            { QStringLiteral("Task"),
              { idOf(QStringLiteral("Task"), uuid("bench_restore_task", 0)),
                idOf(QStringLiteral("Task"), uuid("bench_restore_task", tasks - 1)) } },
            { QStringLiteral("Checklist"),
              { idOf(QStringLiteral("Checklist"), uuid("bench_restore_item", 0)),
                idOf(QStringLiteral("Checklist"), uuid("bench_restore_item", tasks * 2 - 1)) } }
        };
        transactions = std::make_shared<DataTransactionRunner>(source);
    }
    // Waits for the database to close, then gives the process its running clock back.
    ~DeletedFolder()
    {
        QCoro::waitFor(source->close());
        Clock::reset();
    }

    // The table name is put into the text because SQL cannot bind an identifier, while the uuid is
    // bound. An unknown uuid gives an invalid QVariant, which callers pass on unchecked as a
    // parent id or range end.
    QVariant idOf(const QString &table, const QString &uuid) const
    {
        const QList<QVariantMap> rows = QCoro::waitFor(source->executor().rawQuery(
            { QStringLiteral("SELECT \"internal_id\" FROM \"%1\" WHERE \"uuid\" = ?").arg(table),
              { uuid } }));
        return rows.isEmpty() ? QVariant() : rows.first().value(QStringLiteral("internal_id"));
    }

    // The statements that set the state of the folder's rows (stored one after the other, so an id
    // range each): everything the restore writes.
    std::vector<SqlStatement> setState(int state) const
    {
        std::vector<SqlStatement> statements;
        // One statement per table, five in all, covering 1 folder, 1 context, 50 projects, 5,000
        // tasks and 10,000 checklist items.
        for (const auto &[table, range] : ranges)
            statements.push_back(
                { QStringLiteral("UPDATE \"%1\" SET \"state\" = ?, \"is_synced\" = 0, \"changed_date\" = ? "
                                 "WHERE \"internal_id\" BETWEEN ? AND ?")
                      .arg(table),
                  { state, kNow, range.first, range.second } });
        return statements;
    }
    // Brings back the deleted state but not the first values of the other two columns: after it
    // the rows are unsynced and changed at kNow, where the constructor had stored them as synced
    // and changed a day earlier.
    void deleteAll() const { QCoro::waitFor(source->executor().batch(setState(1))); }

    std::shared_ptr<DatabaseDataSource> source;
    std::shared_ptr<DataTransactionRunner> transactions;
    // Table -> first and last internal id of the folder's rows.
    QList<std::pair<QString, std::pair<QVariant, QVariant>>> ranges;
};

// Gives out the owning pointer itself, so that main can destroy the folder at a moment of its
// choosing and not leave it to the destruction of statics after main.
std::unique_ptr<DeletedFolder> &deletedFolderHolder()
{
    static std::unique_ptr<DeletedFolder> instance;
    return instance;
}

// Created on first use and shared by both restore benchmarks, so a run that selects neither does
// not pay for building it. Each of them must leave the rows deleted for the next user.
DeletedFolder &deletedFolder()
{
    if (!deletedFolderHolder())
        deletedFolderHolder() = std::make_unique<DeletedFolder>();
    return *deletedFolderHolder();
}

void BM_TrashRestoreFolderOf5000Tasks(benchmark::State &state)
{
    DeletedFolder &d = deletedFolder();
    bench::StallMeter stalls;
    qint64 longest = 0;
    double longestBusy = 0;
    for (auto _ : state) {
        // Clears what the meter gathered during the untimed deleteAll of the previous iteration,
        // so that those stretches are not reported as the restore's.
        stalls.reset();
        // The temporary use case lives until the end of the full expression, and so until waitFor
        // has returned and the coroutine no longer needs it.
        QCoro::waitFor(RestoreObjectUseCase(d.transactions, std::make_shared<DataChangeNotifier>(),
                                            QVObjectType::folder, QStringLiteral("bench_restore_folder"))
                           .call());
        // Read before deleteAll runs, since its work on the same thread would otherwise count too.
        longest = std::max(longest, stalls.longestMs());
        longestBusy = std::max(longestBusy, stalls.longestBusyMs());
        state.PauseTiming();
        d.deleteAll();
        state.ResumeTiming();
    }
    state.counters["longest_ui_step_ms"] = double(longest);
    state.counters["longest_ui_step_cpu_ms"] = longestBusy;
}

// The same rows reactivated by bare statements in one transaction.
void BM_TrashRestoreFloor(benchmark::State &state)
{
    DeletedFolder &d = deletedFolder();
    for (auto _ : state) {
        // Writes the same final state with five range updates, without looking up which objects
        // belong to the folder. The untimed deleteAll then gives the next iteration deleted rows
        // again.
        QCoro::waitFor(d.source->executor().batch(d.setState(0)));
        state.PauseTiming();
        d.deleteAll();
        state.ResumeTiming();
    }
}

} // namespace

// Benchmarks run in the order of registration by default, so the two that fix the clock come after
// the ones that use a Store.
BENCHMARK(BM_SearchFullReload)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchKeystrokeFirstPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchRefinement)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrashFirstPage10k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ActivityFirstPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrashRestoreFolderOf5000Tasks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrashRestoreFloor)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // As the program does, before any thread runs.
    SystemTimeZone::pin();
    // Has to exist before a benchmark runs, as timers and waitFor depend on Qt's event loop.
    QCoreApplication app(argc, argv);
    // A fixed language keeps the localized texts the same on every machine.
    Localization::setLocale(QStringLiteral("en"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Closing the database waits on a coroutine, so the folder is destroyed here while `app` still
    // exists. If no restore benchmark ran, the pointer is null and this does nothing.
    deletedFolderHolder().reset();
    return 0;
}

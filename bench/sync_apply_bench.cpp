// The synchronisation against the fake cloud service over loopback HTTP: the first full run of an
// empty database that receives 100,000 objects, and a later run that receives 1,000 changes.
#include "bench_stall_meter.h"
#include "core/common/system_time_zone.h"
#include "core/data/api/async_work_poller.h"
#include "core/data/api/http_client.h"
#include "core/data/api/wire_mappers.h"
#include "core/data/datasource/database_data_source.h"
#include "core/data/file_storage/local_file_storage.h"
#include "core/data/sync/qv_unsecure_sync_config.h"
#include "core/data/sync/server_data_handler.h"
#include "core/data/sync/sync_manager.h"
#include "core/domain/util/data_change_notifier.h"
#include "fake_cloud/fake_cloud_server.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtNetwork/QNetworkAccessManager>
#include <benchmark/benchmark.h>
#include <qcoro/qcorotask.h>
#include <sqlite3.h>

#include <algorithm>
#include <ctime>

namespace {

// Measures synchronisation at three depths over the same generated data: whole runs through
// SyncManager, the apply step alone through ServerDataHandler, and raw SQLite inserts as the lower
// bound. A Service, built once and shared by the benchmarks, holds the generated records; a Device
// joins a database file, a signed-in configuration and a SyncManager. Objects are derived from
// their index alone, so the service, the edits and the raw inserts agree on uuids and parents
// without sharing a list. Setup and teardown run with the timer paused or outside the loop, and
// the counters carry what the wall time cannot show.
constexpr int kFolders = 40;
constexpr int kContexts = 60;
constexpr int kProjects = 1500;
// What is left of 100,000 after the other kinds: 100000 - 40 - 60 - 1500 = 98,400 tasks.
constexpr int kTasks = 100000 - kFolders - kContexts - kProjects;
const QString kEmail = QStringLiteral("bench@example.org");

// Pads the index to eight digits, so uuid("task", 7) is "task-00000007". Parents and links are
// found by calling this again with the parent's prefix and index, so prefix and width must stay
// the same everywhere.
QString uuid(const char *prefix, int i)
{
    return QStringLiteral("%1-%2").arg(QLatin1String(prefix)).arg(i, 8, 10, QLatin1Char('0'));
}

// Goes through the application's own wire mappers, so the stored records and the hand-built
// replies have the shape the program itself writes.
template<typename T> QJsonObject record(const T &object)
{
    return wire_mappers::toJson(object).toJsonObject();
}

// Builds the same task for the same index and date, which lets an edit hit an existing record by
// its uuid. Parent, context and state all come from remainders of the index: task 1503 gets
// project 3, context 3 and, as 1503 is divisible by 3, the completed state. Since 1500 and 60 are
// also divisible by 3, the tasks of one project or context share one state.
QVTask task(int i, const QDateTime &changed)
{
    QVTask task;
    task.uuid = uuid("task", i);
    task.title = QStringLiteral("Task %1").arg(i);
    task.memo = QStringLiteral("Some notes about task %1").arg(i);
    task.parentUuid = uuid("project", i % kProjects);
    task.contextUuids = { uuid("context", i % kContexts) };
    task.state = i % 3 == 0 ? QVObjectState::completed : QVObjectState::active;
    task.creationDate = changed.addDays(-30);
    task.changedDate = changed;
    // Only completed tasks carry a completion date; insertRaw() binds NULL for the others.
    if (task.state == QVObjectState::completed)
        task.completionDate = changed;
    // Spreads the due dates over 20 days, at nine in the morning local time.
    task.endDate = QDateTime(changed.date().addDays(i % 20), QTime(9, 0));
    return task;
}

// The service with one account holding what a heavy user has.
struct Service
{
    Service()
    {
        server.start();
        // Set here because the origin belongs to the running server, and because Device asks for
        // service() before it calls getHttpClient(), so both variables are in place by then.
        qputenv("QV_API_ORIGIN", server.origin().toUtf8());
        qputenv("QV_ALLOW_LOOPBACK_HTTP", "1");
        token = server.addAccount(kEmail, QStringLiteral("secret"));
        // Stored long ago, so that no later delta fetches them again.
        server.setClockOffset(-100000);
        const QDateTime changed = QDateTime::fromSecsSinceEpoch(1700000000);
        for (int i = 0; i < kFolders; ++i) {
            QVFolder folder;
            folder.uuid = uuid("folder", i);
            folder.title = QStringLiteral("Folder %1").arg(i);
            // Folders 0 to 9 are roots and later ones hang in pairs below earlier ones: 10 and 11
            // under 0, 28 and 29 under 9, 30 and 31 under 10. That makes three levels, and a
            // parent's index is always lower than its child's.
            if (i >= 10)
                folder.parentUuid = uuid("folder", (i - 10) / 2);
            folder.changedDate = changed;
            server.putRecord(kEmail, QStringLiteral("folders"), record(folder));
        }
        for (int i = 0; i < kContexts; ++i) {
            QVContext context;
            context.uuid = uuid("context", i);
            context.title = QStringLiteral("Context %1").arg(i);
            context.changedDate = changed;
            server.putRecord(kEmail, QStringLiteral("contexts"), record(context));
        }
        for (int i = 0; i < kProjects; ++i) {
            QVProject project;
            project.uuid = uuid("project", i);
            project.title = QStringLiteral("Project %1").arg(i);
            project.parentUuid = uuid("folder", i % kFolders);
            project.changedDate = changed;
            server.putRecord(kEmail, QStringLiteral("projects"), record(project));
        }
        for (int i = 0; i < kTasks; ++i)
            server.putRecord(kEmail, QStringLiteral("tasks"), record(task(i, changed)));
        // Back to the present, so that sync runs see a server time well after the stamps of the
        // records above.
        server.setClockOffset(0);
    }

    fake_cloud::FakeCloudServer server;
    QString token;
};

// Built on the first call and kept until the program ends, so the cost of filling it is paid once,
// and only if a selected benchmark needs it. Records and clock offset that one benchmark changes
// stay changed for those that run after it.
Service &service()
{
    static Service instance;
    return instance;
}

// One device signed in to the service.
struct Device
{
    // Blocks on each step in turn, because the configuration writes through the opened database,
    // and the login and token must be stored before a run of the manager needs them.
    explicit Device(const QString &path)
        : database(std::make_shared<DatabaseDataSource>(path))
    {
        QCoro::waitFor(database->initWith(path));
        config = std::make_shared<QVUnsecureSyncConfig>(std::static_pointer_cast<DataSource>(database));
        QCoro::waitFor(config->setUserLogin(kEmail));
        QCoro::waitFor(config->setAuthToken(service().token));
        SyncDependencies dependencies { .changes = std::make_shared<DataChangeNotifier>(),
                                        .dataSource = database,
                                        .syncConfig = config,
                                        .fileStorage = std::make_shared<LocalFileStorage>(folder.path()) };
        dependencies.appInfo.client = getHttpClient();
        manager = std::make_unique<SyncManager>(dependencies);
    }
    // Waits for the close while the members still exist. The caller's folder with the database
    // file must outlive the Device, which is why the benchmarks declare the folder first.
    ~Device() { QCoro::waitFor(database->close()); }

    // Holds only the attachment storage; the database file lies at the path given by the caller.
    QTemporaryDir folder;
    std::shared_ptr<DatabaseDataSource> database;
    std::shared_ptr<QVUnsecureSyncConfig> config;
    std::unique_ptr<SyncManager> manager;
};

// The processor time all threads of this program used so far: beside the wall-clock time, which on
// a loaded machine mostly holds the waits for a free core.
double processCpuMs()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    // Joins seconds and nanoseconds into milliseconds: 2 s and 500,000,000 ns give 2500.0. Only
    // the difference of two readings is of use.
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1.0e6;
}

} // namespace

static void BM_FirstFullSyncOf100kObjects(benchmark::State &state)
{
    // Fills the service before the loop, so that the first iteration does not pay for it.
    service();
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir folder;
        {
            // A new file for each iteration, since a second run on the same database would no
            // longer be a first one. The inner block ends the Device, and so closes the database,
            // while the timer is paused and before the folder is removed.
            Device device(folder.filePath(QStringLiteral("quorvel_2.db")));
            state.ResumeTiming();
            QCoro::waitFor(device.manager->sync(false));
            state.PauseTiming();
            // Reads the tasks back as a check on the run: the service holds 98,400. Both states
            // are asked for because every third task is completed.
            const QList<QVTask> tasks = QCoro::waitFor(
                device.database->getAllObjects<QVTask>({ QVObjectState::active, QVObjectState::completed }));
            state.counters["tasks"] = double(tasks.size());
        }
        // The timer must be running when an iteration ends, as the next PauseTiming() and the end
        // of the loop expect it.
        state.ResumeTiming();
    }
}
// With a fixed count the library does not call the function again and again to find one, which
// would repeat the costly setup.
BENCHMARK(BM_FirstFullSyncOf100kObjects)->Unit(benchmark::kSecond)->Iterations(2);

// The apply step alone: the decoded full download written into an empty database, with the
// longest time the UI thread was held (the service of this program answers on the same thread, so
// the whole run cannot show it).
static void BM_ApplyFullDownloadOf100kObjects(benchmark::State &state)
{
    QJsonObject reply;
    // Collected once and reused by both iterations, so reading the service's records is not part
    // of the measurement.
    for (const char *name : { "folders", "contexts", "projects", "tasks" })
        reply.insert(QLatin1String(name), service().server.collection(kEmail, QLatin1String(name)));
    qint64 longestStall = 0;
    double longestBusy = 0;
    double cpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir folder;
        {
            Device device(folder.filePath(QStringLiteral("quorvel_2.db")));
            // Declared after the device, so it is gone before the database closes.
            ServerDataHandler handler(device.database, device.config);
            state.ResumeTiming();
            // Created only now, so that opening the database does not count as a stall.
            bench::StallMeter meter;
            const double cpuBefore = processCpuMs();
            QCoro::waitFor(handler.serverData(reply));
            cpu += processCpuMs() - cpuBefore;
            longestStall = std::max(longestStall, meter.longestMs());
            longestBusy = std::max(longestBusy, meter.longestBusyMs());
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    state.counters["longest_ui_stall_ms"] = double(longestStall);
    state.counters["longest_ui_busy_ms"] = longestBusy;
    // Sum in milliseconds to seconds per iteration; the two stall counters above are the worst of
    // all iterations instead.
    state.counters["cpu_all_threads_s"] = cpu / 1000.0 / double(state.iterations());
}
BENCHMARK(BM_ApplyFullDownloadOf100kObjects)->Unit(benchmark::kSecond)->Iterations(2);

static void BM_DeltaOf1000Changes(benchmark::State &state)
{
    service();
    QTemporaryDir folder;
    Device device(folder.filePath(QStringLiteral("quorvel_2.db")));
    // The full run that the deltas build on, outside the loop and so not timed.
    QCoro::waitFor(device.manager->sync(false));
    int round = 0;
    qint64 offset = 0;
    double cpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++round;
        // The changes are stamped a while after the previous run and a while before this one, so
        // that the delta holds exactly them (a run fetches again what changed in the minute before
        // the previous one); the run asks the server's time anew.
        offset += 1000;
        service().server.setClockOffset(offset);
        // Each round is a minute newer than the one before, and round 1 is already newer than the
        // stored 1700000000.
        const QDateTime changed = QDateTime::fromSecsSinceEpoch(1700000000 + round * 60);
        for (int i = 0; i < 1000; ++i) {
            // Picks 1,000 different tasks spread over the whole table: round 1 takes 1, 98, 195
            // and so on up to 96,904. The largest product is 999 * 97 = 96,903, so these five
            // rounds never wrap, and the shift by one gives each round tasks of its own.
            QVTask edited = task((i * 97 + round) % kTasks, changed);
            edited.title = QStringLiteral("Edited in round %1").arg(round);
            service().server.putRecord(kEmail, QStringLiteral("tasks"), record(edited));
        }
        offset += 1000;
        service().server.setClockOffset(offset);
        state.ResumeTiming();
        const double cpuBefore = processCpuMs();
        QCoro::waitFor(device.manager->sync(true));
        cpu += processCpuMs() - cpuBefore;
    }
    // With the service's own work, which runs in this program.
    state.counters["cpu_all_threads_ms"] = cpu / double(state.iterations());
}
BENCHMARK(BM_DeltaOf1000Changes)->Unit(benchmark::kMillisecond)->Iterations(5);

// The apply step of that delta alone: 1,000 changed tasks written over the 100k file, without the
// run's requests, the service's answers and the run's other transactions.
static void BM_ApplyDeltaOf1000Changes(benchmark::State &state)
{
    QJsonObject full;
    for (const char *name : { "folders", "contexts", "projects", "tasks" })
        full.insert(QLatin1String(name), service().server.collection(kEmail, QLatin1String(name)));
    QTemporaryDir folder;
    Device device(folder.filePath(QStringLiteral("quorvel_2.db")));
    ServerDataHandler handler(device.database, device.config);
    // Fills the database through the handler itself, with no sync run, before the timed loop.
    QCoro::waitFor(handler.serverData(full));
    int round = 0;
    double longestBusy = 0;
    double cpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++round;
        const QDateTime changed = QDateTime::fromSecsSinceEpoch(1700000000 + round * 60);
        QJsonArray tasks;
        for (int i = 0; i < 1000; ++i) {
            QVTask edited = task((i * 97 + round) % kTasks, changed);
            edited.title = QStringLiteral("Edited in round %1").arg(round);
            tasks.append(record(edited));
        }
        // Carries only the tasks, and is built while the timer is paused, so encoding the records
        // is not measured.
        const QJsonObject reply { { QStringLiteral("tasks"), tasks } };
        state.ResumeTiming();
        bench::StallMeter meter;
        const double cpuBefore = processCpuMs();
        QCoro::waitFor(handler.serverData(reply));
        cpu += processCpuMs() - cpuBefore;
        longestBusy = std::max(longestBusy, meter.longestBusyMs());
    }
    state.counters["longest_ui_busy_ms"] = longestBusy;
    state.counters["cpu_all_threads_ms"] = cpu / double(state.iterations());
}
BENCHMARK(BM_ApplyDeltaOf1000Changes)->Unit(benchmark::kMillisecond)->Iterations(5);

namespace {

// One prepared statement, run once per row with bound values.
class Prepared
{
public:
    Prepared(sqlite3 *db, const char *sql) { sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr); }
    ~Prepared() { sqlite3_finalize(m_stmt); }
    Prepared &text(int index, const QString &value)
    {
        const QByteArray utf8 = value.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes at once; the buffer is gone when this
        // method returns, long before run() steps the statement.
        sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Prepared &integer(int index, qint64 value)
    {
        sqlite3_bind_int64(m_stmt, index, value);
        return *this;
    }
    Prepared &null(int index)
    {
        sqlite3_bind_null(m_stmt, index);
        return *this;
    }
    // Runs the statement and gives the new row's id.
    qint64 run(sqlite3 *db)
    {
        sqlite3_step(m_stmt);
        // Makes the statement ready for the next row but keeps its bindings. A parameter that is
        // not bound again would repeat the previous row's value, which is why null() is called
        // explicitly.
        sqlite3_reset(m_stmt);
        return sqlite3_last_insert_rowid(db);
    }

private:
    sqlite3_stmt *m_stmt = nullptr;
};

// The rows of the full download, written with raw prepared statements in one transaction into a
// database with the application's schema: the floor that the apply step is measured against.
void insertRaw(sqlite3 *db)
{
    const qint64 changed = 1700000000;
    // One transaction for all rows; otherwise each insert would be committed on its own, and the
    // commits would dominate the time.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    // The tables refer to each other by integer row id, not by uuid. These maps lead from index to
    // id, so parents must be inserted before their children.
    QHash<int, qint64> folderIds;
    QHash<int, qint64> contextIds;
    QHash<int, qint64> projectIds;
    {
        Prepared insert(db,
                        "INSERT INTO \"Folder\" (\"uuid\", \"title\", \"state\", \"icon_id\", \"type\", "
                        "\"creation_date\", \"changed_date\", \"parent_id\", \"is_synced\") "
                        "VALUES (?, ?, 0, 0, 0, ?, ?, ?, 1)");
        for (int i = 0; i < kFolders; ++i) {
            insert.text(1, uuid("folder", i)).text(2, QStringLiteral("Folder %1").arg(i));
            insert.integer(3, changed).integer(4, changed);
            if (i >= 10)
                insert.integer(5, folderIds.value((i - 10) / 2));
            else
                insert.null(5);
            folderIds.insert(i, insert.run(db));
        }
    }
    {
        Prepared insert(db,
                        "INSERT INTO \"Context\" (\"uuid\", \"title\", \"state\", \"type\", "
                        "\"creation_date\", \"changed_date\", \"is_synced\") VALUES (?, ?, 0, 0, ?, ?, 1)");
        for (int i = 0; i < kContexts; ++i) {
            insert.text(1, uuid("context", i)).text(2, QStringLiteral("Context %1").arg(i));
            contextIds.insert(i, insert.integer(3, changed).integer(4, changed).run(db));
        }
    }
    {
        Prepared insert(db,
                        "INSERT INTO \"Project\" (\"uuid\", \"title\", \"state\", \"type\", \"icon_id\", "
                        "\"creation_date\", \"changed_date\", \"parent_id\", \"is_synced\") "
                        "VALUES (?, ?, 0, 0, 0, ?, ?, ?, 1)");
        for (int i = 0; i < kProjects; ++i) {
            insert.text(1, uuid("project", i)).text(2, QStringLiteral("Project %1").arg(i));
            insert.integer(3, changed).integer(4, changed).integer(5, folderIds.value(i % kFolders));
            projectIds.insert(i, insert.run(db));
        }
    }
    Prepared insertTask(db,
                        "INSERT INTO \"Task\" (\"uuid\", \"title\", \"memo\", \"state\", \"type\", "
                        "\"end_date\", \"changed_date\", \"creation_date\", \"completion_date\", "
                        "\"parent_id\", \"is_synced\") VALUES (?, ?, ?, ?, 0, ?, ?, ?, ?, ?, 1)");
    Prepared insertLink(db, "INSERT INTO \"Contexts_Tasks\" (\"context_id\", \"task_id\") VALUES (?, ?)");
    for (int i = 0; i < kTasks; ++i) {
        // Rows are built inside the timed part, so the floor includes the making of the task
        // objects.
        const QVTask row = task(i, QDateTime::fromSecsSinceEpoch(changed));
        insertTask.text(1, row.uuid)
            .text(2, row.title)
            .text(3, row.memo.value_or(QString()))
            .integer(4, int(row.state));
        // Parameter numbers count only the question marks: type is a literal 0 in the statement,
        // so end_date is the fifth parameter though the sixth column.
        insertTask.integer(5, row.endDate->toSecsSinceEpoch()).integer(6, changed);
        insertTask.integer(7, row.creationDate.toSecsSinceEpoch());
        if (row.completionDate)
            insertTask.integer(8, row.completionDate->toSecsSinceEpoch());
        else
            insertTask.null(8);
        // The id is taken before the link is inserted, since that insert changes the connection's
        // last row id.
        const qint64 id = insertTask.integer(9, projectIds.value(i % kProjects)).run(db);
        insertLink.integer(1, contextIds.value(i % kContexts)).integer(2, id).run(db);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

} // namespace

// The floor of the full download's apply step, in the same run.
static void BM_FloorRawInsertsOf100kObjects(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("quorvel_2.db"));
        {
            // Lets the application create its schema, then closes, so that the raw connection has
            // the file to itself.
            DatabaseDataSource schema(path);
            QCoro::waitFor(schema.initWith(path));
            QCoro::waitFor(schema.close());
        }
        sqlite3 *db = nullptr;
        // A separate connection: settings the data source makes for its own connection only do not
        // apply here.
        sqlite3_open(path.toUtf8().constData(), &db);
        state.ResumeTiming();
        // Returns after the commit and after its statements are finalized, so the commit is timed
        // and sqlite3_close() finds no open statement.
        insertRaw(db);
        state.PauseTiming();
        sqlite3_close(db);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FloorRawInsertsOf100kObjects)->Unit(benchmark::kSecond)->Iterations(2);

int main(int argc, char **argv)
{
    // As the program does, before any thread runs.
    SystemTimeZone::pin();
    // Must exist before the benchmarks run, as their waits and the HTTP traffic depend on Qt's
    // event loop.
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}

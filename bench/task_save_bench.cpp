// The task save over the generated file of 100,000 tasks: a plain edit; a daily task whose end moves
// three years on (about 1,100 skipped occurrences) with 100 checklist items and 20 links; and a new
// task with a 1 GiB file, beside the floor of copying that file with the file system alone.
//
// Each run also reports, as a counter, the longest stretch the event loop went without turning
// while the save ran ("ui_stall_ms", measured with a 1 ms timer). Goals: the plain edit under
// 10 ms, the large save under 300 ms, the copy within twice the floor, no stall over 16 ms.
#include "bench_database.h"
#include "core/common/clock.h"
#include "core/common/system_time_zone.h"
#include "core/data/datasource/database_data_source.h"
#include "core/data/file_storage/local_file_storage.h"
#include "core/data/repository/data_transaction_runner.h"
#include "core/data/settings/test_app_settings.h"
#include "core/domain/model/checklist_item_data.h"
#include "core/domain/model/qv_resource.h"
#include "core/domain/model/qv_task.h"
#include "core/domain/repository/task_repository.h"
#include "core/domain/util/data_change_notifier.h"
#include "features/edit/task/save_task_use_case.h"
#include "features/shared/file_drop/file_import_queue.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

namespace {

using namespace bench_database;

// Times a task save from request to stored rows, over a private copy of the generated database.
// One Saves object seeds that copy at first use and serves the three save benchmarks, which build
// a request with the timer paused and hand it to run(). There a StallProbe lives for just as long
// as the save is awaited. Because the database is shared, rows that would change the work of the
// next run are taken out again between runs, also untimed. BM_CopyFloor needs no database and
// shares only the large file with the import benchmark.
constexpr int kChecklistItems = 100;
constexpr int kLinks = 20;
// 2^30 = 1,073,741,824 bytes. The 64-bit type matters once runs are added up: three of them make
// 3,221,225,472 bytes, more than a 32-bit int can hold.
constexpr qint64 kLargeFile = qint64(1) << 30;

// The longest gap between two turns of the event loop while it is alive.
class StallProbe
{
public:
    // The clock starts before the timer and m_last begins at 0, so the first gap counts from
    // construction. The timeout can only be delivered when the event loop of this thread turns, so
    // a blocked loop shows up as a large difference between two ticks.
    StallProbe()
    {
        m_clock.start();
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
            const qint64 now = m_clock.elapsed();
            m_longest = std::max(m_longest, now - m_last);
            m_last = now;
        });
        m_timer.start();
    }
    // Adds the stretch still open since the last tick, which no timeout has recorded yet. With
    // ticks at 1 and 2 ms and a call at 40 ms, m_longest is 1 but the result is 40 - 2 = 38. If
    // the loop never turned, the result is the whole life of the probe.
    qint64 longest() const { return std::max(m_longest, m_clock.elapsed() - m_last); }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    // Reading of m_clock at the latest tick, in milliseconds.
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

// The open data source, the file storage and the dependencies of the use case, together with the
// rows the benchmarks save over. All its database calls block through QCoro::waitFor, so it needs
// a running application object from construction to destruction.
struct Saves
{
    // The order is fixed: copy the file, open it, insert the rows, and only then build the links,
    // whose ids exist once the rows are stored.
    Saves()
    {
        const QString path = folder().filePath(QStringLiteral("task_save.db"));
        // QFile::copy does not overwrite, so a file left by an earlier run would otherwise stay in
        // use with its old rows.
        QFile::remove(path);
        QFile::copy(syncedDatabase(), path);
        source = std::make_shared<DatabaseDataSource>(path);
        // Pins the time to the moment the seeded dates are counted from, so code that asks Clock
        // sees the same distance to them on every run.
        Clock::setFixed(QDateTime::fromSecsSinceEpoch(kNow));
        QCoro::waitFor(source->init());
        // Tasks refer to their parent by internal id, not by uuid, so the id is looked up before
        // the rows are written.
        const QVariant inbox = idOf(QStringLiteral("Project"), QStringLiteral("vorn_box"));
        std::vector<SqlStatement> statements;
        statements.push_back(insertInto(QStringLiteral("Task"),
                                        { { QStringLiteral("uuid"), QStringLiteral("bench_plain") },
                                          { QStringLiteral("title"), QStringLiteral("Plain") },
                                          { QStringLiteral("state"), 0 },
                                          { QStringLiteral("type"), 0 },
                                          { QStringLiteral("end_date"), kNow + 86400 },
                                          { QStringLiteral("changed_date"), kNow - 86400 },
                                          { QStringLiteral("creation_date"), kNow - 86400 },
                                          { QStringLiteral("parent_id"), inbox },
                                          { QStringLiteral("is_synced"), 1 } }));
        // The series ended 1095 days (3 x 365) before kNow and began an hour before that end. It
        // is created 1100 days back, so its creation still precedes its first start.
        statements.push_back(insertInto(
            QStringLiteral("Task"),
            { { QStringLiteral("uuid"), QStringLiteral("bench_series") },
              { QStringLiteral("title"), QStringLiteral("Every day") },
              { QStringLiteral("state"), 0 },
              { QStringLiteral("type"), 0 },
              { QStringLiteral("start_date"), kNow - 86400 * 1095 - 3600 },
              { QStringLiteral("end_date"), kNow - 86400 * 1095 },
              { QStringLiteral("repetition"), *repetitionToString(Repetition(RepetitionType::daily)) },
              { QStringLiteral("changed_date"), kNow - 86400 },
              { QStringLiteral("creation_date"), kNow - 86400 * 1100 },
              { QStringLiteral("parent_id"), inbox },
              { QStringLiteral("is_synced"), 1 } }));
        // These resources belong to no task yet; the large save links them.
        for (int i = 0; i < kLinks; ++i)
            statements.push_back(
                insertInto(QStringLiteral("Resource"),
                           { { QStringLiteral("uuid"), uuid("bench_resource", i) },
                             { QStringLiteral("type"), 0 },
                             { QStringLiteral("metadata"),
                               QVFileResource::encodeMetaData(uuid("file", i), uuid("file", i), 10) },
                             { QStringLiteral("state"), 0 },
                             { QStringLiteral("creation_date"), kNow },
                             { QStringLiteral("changed_date"), kNow },
                             { QStringLiteral("is_synced"), 1 } }));
        // Waits for the whole batch, because the loop that fills links reads these rows back.
        QCoro::waitFor(source->executor().batch(std::move(statements)));

        transactions = std::make_shared<DataTransactionRunner>(source);
        storage = std::make_shared<LocalFileStorage>(folder().filePath(QStringLiteral("app")));
        const auto changes = std::make_shared<DataChangeNotifier>();
        // Task commands and file import get the same transaction runner and the same change
        // notifier, so both sides of one save work on one database and report to one place.
        services.emplace(
            SaveTaskUseCase::Dependencies { .commands = { .transactions = transactions, .changes = changes },
                                            .files = { .storage = storage,
                                                       .transactions = transactions,
                                                       .changes = changes,
                                                       .queue = std::make_shared<FileImportQueue>(),
                                                       .settings = std::make_shared<TestAppSettings>() } });
        // Builds the model objects that match the seeded rows. The inserts name no internal id, so
        // it is read back by uuid; a missing row would give 0 here.
        for (int i = 0; i < kLinks; ++i) {
            QVResource resource(QVResourceType::file, QDateTime::fromSecsSinceEpoch(kNow), {}, std::nullopt);
            resource.uuid = uuid("bench_resource", i);
            resource.internalId = idOf(QStringLiteral("Resource"), resource.uuid).toLongLong();
            links.append(resource);
        }
    }
    // Waits for the data source to close while its members still exist, then ends the fixed time
    // set in the constructor.
    ~Saves()
    {
        QCoro::waitFor(source->close());
        Clock::reset();
    }

    // The table name goes into the text because SQL cannot bind an identifier, while the uuid is
    // bound as a value. Gives an empty QVariant when no row matches.
    QVariant idOf(const QString &table, const QString &uuid) const
    {
        const QList<QVariantMap> rows = QCoro::waitFor(source->executor().rawQuery(
            { QStringLiteral("SELECT \"internal_id\" FROM \"%1\" WHERE \"uuid\" = ?").arg(table),
              { uuid } }));
        return rows.isEmpty() ? QVariant() : rows.first().value(QStringLiteral("internal_id"));
    }
    // Runs the text as it stands with nothing bound, so callers write ids and times into it.
    void exec(const QString &sql) const { QCoro::waitFor(source->executor().execute({ sql, {} })); }
    // The uuid must name a stored task, since the result is dereferenced without a check.
    QVTask task(const QString &uuid) const
    {
        return *QCoro::waitFor(transactions->repositories().tasks().getTask(uuid));
    }
    // Carries the stored fields over unchanged, so a benchmark alters just the fields whose cost
    // it measures. Setting request.task ties the request to an existing task; the import benchmark
    // leaves it unset to get a new one.
    static SaveTaskRequest requestFor(const QVTask &task)
    {
        SaveTaskRequest request;
        request.title = task.title;
        request.memo = task.memo;
        request.parentUuid = task.parentUuid;
        request.isFavorite = task.isFavorite;
        request.startDate = task.startDate;
        request.endDate = task.endDate;
        request.repetition = task.repetition;
        request.contextUuids = task.contextUuids;
        request.task = task;
        return request;
    }
    // Runs the save and records the counters of one run.
    void run(benchmark::State &state, SaveTaskRequest request)
    {
        // Made after the request is ready, so preparing it does not count as a stall.
        // QCoro::waitFor turns the event loop while it waits, which is what lets the probe tick.
        StallProbe probe;
        QCoro::waitFor(SaveTaskUseCase(*services, std::move(request)).call());
        state.counters["ui_stall_ms"] =
            benchmark::Counter(double(probe.longest()), benchmark::Counter::kAvgIterations);
    }

    std::shared_ptr<DatabaseDataSource> source;
    std::shared_ptr<DataTransactionRunner> transactions;
    std::shared_ptr<LocalFileStorage> storage;
    // Made once the file is seeded.
    std::optional<SaveTaskUseCase::Dependencies> services;
    // In the order of the seeded resources: entry i has the uuid made from "bench_resource" and i.
    QList<QVResource> links;
};

// Made at first use and ended in main while the application object still exists: closing the
// data source waits on its worker through the event loop, which cannot run after main.
std::unique_ptr<Saves> &savesHolder()
{
    static std::unique_ptr<Saves> instance;
    return instance;
}

// Called ahead of the timing loops, so the seeding is in no measurement. The reference holds until
// main resets the holder.
Saves &saves()
{
    if (!savesHolder())
        savesHolder() = std::make_unique<Saves>();
    return *savesHolder();
}

void BM_PlainEdit(benchmark::State &state)
{
    Saves &s = saves();
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        SaveTaskRequest request = Saves::requestFor(s.task(QStringLiteral("bench_plain")));
        // A new number each time makes the title differ from the stored one, so every run has a
        // real change to write.
        request.title = QStringLiteral("Plain %1").arg(++n);
        state.ResumeTiming();
        s.run(state, std::move(request));
    }
}

// Moves the end from kNow - 1095 days to kNow, then puts the database back so that the next run
// crosses the same days.
void BM_MoveADailyTaskThreeYearsOnWithChecklistAndLinks(benchmark::State &state)
{
    Saves &s = saves();
    const QDateTime now = QDateTime::fromSecsSinceEpoch(kNow);
    for (auto _ : state) {
        state.PauseTiming();
        const QVTask series = s.task(QStringLiteral("bench_series"));
        SaveTaskRequest request = Saves::requestFor(series);
        request.startDate = now.addSecs(-3600);
        request.endDate = now;
        request.openedDayDate = now;
        for (int i = 0; i < kChecklistItems; ++i)
            request.checklists.append(ChecklistItemData(series.uuid, QStringLiteral("Item %1").arg(i)));
        // The sort order lists the uuids of the items just made, in the same sequence.
        for (const ChecklistItemData &item : std::as_const(request.checklists))
            request.checklistSortOrder.append(item.uuid);
        request.linkedResources = s.links;
        state.ResumeTiming();
        s.run(state, std::move(request));
        // Everything from here to the resume is cleanup and stays out of the figure.
        state.PauseTiming();
        // Checklist and Resources_Objects point to the task by internal id, Event and Sorting by
        // its uuid, so both keys are needed below.
        const QString id = s.idOf(QStringLiteral("Task"), QStringLiteral("bench_series")).toString();
        s.exec(QStringLiteral("DELETE FROM \"Event\" WHERE \"object_uuid\" = 'bench_series'"));
        s.exec(QStringLiteral("DELETE FROM \"Checklist\" WHERE \"parent_id\" = %1").arg(id));
        // Removes just the links; the resources themselves stay, as s.links is used again in the
        // next run.
        s.exec(QStringLiteral("DELETE FROM \"Resources_Objects\" WHERE \"object_id\" = %1").arg(id));
        s.exec(QStringLiteral("DELETE FROM \"Sorting\" WHERE \"list_id\" LIKE 'bench_series%'"));
        // Must write the same two dates as the seed in the constructor. Otherwise the next run
        // would start from a task that already ends at kNow and have nothing to skip.
        s.exec(QStringLiteral("UPDATE \"Task\" SET \"start_date\" = %1, \"end_date\" = %2 WHERE \"uuid\" = "
                              "'bench_series'")
                   .arg(kNow - 86400 * 1095 - 3600)
                   .arg(kNow - 86400 * 1095));
        state.ResumeTiming();
    }
}

// A 1 GiB file of pseudo-random bytes, written once.
const QString &largeFile()
{
    // The lambda runs on the first call only. The fixed seed gives the same bytes in every
    // process, and 1024 chunks of 1 MiB add up to exactly kLargeFile.
    static const QString path = [] {
        const QString file = folder().filePath(QStringLiteral("large.bin"));
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        QByteArray chunk(1 << 20, Qt::Uninitialized);
        QRandomGenerator random(7);
        for (qint64 written = 0; written < kLargeFile; written += chunk.size()) {
            // fillRange counts 32-bit words, not bytes: 1,048,576 / 4 = 262,144 for each chunk.
            random.fillRange(reinterpret_cast<quint32 *>(chunk.data()), chunk.size() / int(sizeof(quint32)));
            out.write(chunk);
        }
        return file;
    }();
    return path;
}

// Reads the file once, so that the import and its floor both start from the page cache (memory
// is shared with other work here, and whichever ran second would otherwise find it cached).
void warm(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    QByteArray block(4 << 20, Qt::Uninitialized);
    // The data is thrown away. read() gives 0 at the end of the file and -1 on an error, and
    // either one ends the loop.
    while (file.read(block.data(), block.size()) > 0) { }
}

void BM_NewTaskWithA1GiBFile(benchmark::State &state)
{
    Saves &s = saves();
    PlatformFileData file;
    file.fileName = QStringLiteral("large.bin");
    file.path = largeFile();
    file.fileSize = kLargeFile;
    for (auto _ : state) {
        state.PauseTiming();
        // Repeated before each run, since the copy just made may have pushed the source out of the
        // cache.
        warm(largeFile());
        state.ResumeTiming();
        SaveTaskRequest request;
        request.title = QStringLiteral("With a large file");
        request.newFiles = { file };
        s.run(state, std::move(request));
        state.PauseTiming();
        // The link rows go first: the subquery finds them through the Resource rows that the next
        // statement deletes.
        s.exec(QStringLiteral(
            "DELETE FROM \"Resources_Objects\" WHERE \"resource_id\" IN (SELECT \"internal_id\" "
            "FROM \"Resource\" WHERE \"metadata\" LIKE '%large.bin%')"));
        s.exec(QStringLiteral("DELETE FROM \"Resource\" WHERE \"metadata\" LIKE '%large.bin%'"));
        // Empties the storage so that imported copies of 1 GiB do not pile up from run to run.
        QCoro::waitFor(s.storage->removeAll());
        state.ResumeTiming();
    }
    // Bytes over time gives a rate that can be set directly against the one from BM_CopyFloor.
    state.SetBytesProcessed(state.iterations() * kLargeFile);
}

// The floor of the copy: the same file copied by the file system alone.
void BM_CopyFloor(benchmark::State &state)
{
    // Lies under the same folder() as the app storage, so both copies write to the same place.
    const QString target = folder().filePath(QStringLiteral("large_copy.bin"));
    for (auto _ : state) {
        state.PauseTiming();
        warm(largeFile());
        state.ResumeTiming();
        QFile::copy(largeFile(), target);
        state.PauseTiming();
        // QFile::copy would refuse an existing target, so the next run needs it gone.
        QFile::remove(target);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * kLargeFile);
}

// The run counts are fixed because the library otherwise chooses them from the timed part alone,
// and would repeat the much longer untimed work, such as rereading 1 GiB, just as often.
BENCHMARK(BM_PlainEdit)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_MoveADailyTaskThreeYearsOnWithChecklistAndLinks)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_NewTaskWithA1GiBFile)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CopyFloor)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    // As the program does, before any thread runs.
    SystemTimeZone::pin();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Does nothing if the chosen benchmarks never asked for the database.
    savesHolder().reset();
    return 0;
}

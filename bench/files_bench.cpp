// Attachments: importing one file of 1 GiB beside the floor of hashing it and copying it (what
// sha256sum then cp do), importing 1,000 small files, and reading the list of 10,000 stored
// attachments as the attachment screens, their state holder, the viewer and the attachment picker
// do, beside the floor of reading the same rows. The imports report the
// longest time the event loop waited (`stall_ms`): hashing and copying run off the UI thread.
#include "bench_database.h"
#include "core/common/localization/localization.h"
#include "core/common/system_time_zone.h"
#include "core/data/datasource/database_data_source.h"
#include "core/data/file_storage/local_file_storage.h"
#include "core/data/repository/data_transaction_runner.h"
#include "core/data/settings/test_app_settings.h"
#include "core/domain/model/qv_resource.h"
#include "core/domain/repository/resource_repository.h"
#include "core/domain/util/data_change_notifier.h"
#include "features/lists/files/get_resources_list_use_case.h"
#include "features/lists/files/resources_bloc.h"
#include "features/shared/file_drop/file_import_dependencies.h"
#include "features/shared/file_drop/file_import_queue.h"
#include "features/shared/file_drop/save_files_usecase.h"
#include "features/shared/files/files_dependencies.h"
#include "features/shared/files/resource_containers.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

using namespace bench_database;

constexpr qint64 kBigFile = qint64(1) << 30;
constexpr int kSmallFiles = 1000;
constexpr int kSmallFileSize = 4096;
constexpr int kStoredAttachments = 10000;

// A store and a fresh database in one temporary folder.
struct Store
{
    explicit Store(const QString &name)
        : root(folder().filePath(name))
    {
        QDir().mkpath(root);
        source = std::make_shared<DatabaseDataSource>(QDir(root).filePath(QStringLiteral("store.db")));
        QCoro::waitFor(source->init());
        transactions = std::make_shared<DataTransactionRunner>(source);
        storage = std::make_shared<LocalFileStorage>(root);
    }
    ~Store() { QCoro::waitFor(source->close()); }

    FileImportDependencies importServices() const
    {
        return FileImportDependencies { .storage = storage,
                                        .transactions = transactions,
                                        .changes = changes,
                                        .queue = std::make_shared<FileImportQueue>(),
                                        .settings = std::make_shared<TestAppSettings>() };
    }

    QString root;
    std::shared_ptr<DatabaseDataSource> source;
    std::shared_ptr<DataTransactionRunner> transactions;
    std::shared_ptr<LocalFileStorage> storage;
    std::shared_ptr<DataChangeNotifier> changes = std::make_shared<DataChangeNotifier>();
};

PlatformFileData fileAt(const QString &path)
{
    PlatformFileData data;
    data.fileName = QFileInfo(path).fileName();
    data.path = path;
    data.fileSize = QFileInfo(path).size();
    return data;
}

// Writes `size` bytes of varied content to `path` once.
void writeFile(const QString &path, qint64 size)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    QByteArray block(int(qMin<qint64>(size, 1 << 20)), Qt::Uninitialized);
    for (int i = 0; i < block.size(); ++i)
        block[i] = char(i * 31 + 7);
    for (qint64 written = 0; written < size; written += block.size())
        file.write(block.constData(), qMin<qint64>(block.size(), size - written));
}

// Reads the file once, so that the import and its floor both start from the page cache (memory
// is shared with other work here, and whichever ran second would otherwise find it cached).
void warm(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    QByteArray block(4 << 20, Qt::Uninitialized);
    while (file.read(block.data(), block.size()) > 0) { }
}

// Makes the file's content new (its first bytes), so that each import meets unknown content.
void stamp(const QString &path, int round)
{
    QFile file(path);
    file.open(QIODevice::ReadWrite);
    const QByteArray mark = QByteArray::number(round).rightJustified(16, '0');
    file.write(mark);
}

// Runs `work` in the event loop and gives the longest gap between the ticks of a 1 ms timer.
template<typename Work> double longestStallMs(Work work)
{
    QElapsedTimer sinceTick;
    sinceTick.start();
    qint64 longest = 0;
    QTimer ticks;
    ticks.setInterval(1);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        longest = qMax(longest, sinceTick.nsecsElapsed());
        sinceTick.restart();
    });
    ticks.start();
    QCoro::waitFor(work());
    ticks.stop();
    return double(longest) / 1e6;
}

void BM_ImportOneGiB(benchmark::State &state)
{
    Store store(QStringLiteral("import_big"));
    const QString path = folder().filePath(QStringLiteral("big.bin"));
    writeFile(path, kBigFile);
    int round = 0;
    double stall = 0;
    for (auto _ : state) {
        state.PauseTiming();
        stamp(path, ++round);
        warm(path);
        state.ResumeTiming();
        stall = qMax(stall, longestStallMs([&]() -> QCoro::Task<> {
                         SaveFilesUsecase useCase(store.importServices());
                         useCase.files = { fileAt(path) };
                         co_await useCase.exec();
                     }));
    }
    state.counters["stall_ms"] = stall;
    state.SetBytesProcessed(state.iterations() * kBigFile);
}

// What the import is weighed against: `sha256sum` of the file, then `cp` of it.
void BM_ImportOneGiBFloor(benchmark::State &state)
{
    const QString path = folder().filePath(QStringLiteral("big_floor.bin"));
    writeFile(path, kBigFile);
    const QString copy = folder().filePath(QStringLiteral("big_floor_copy.bin"));
    const auto run = [](const QString &program, const QStringList &arguments) {
        QProcess process;
        process.setStandardOutputFile(QProcess::nullDevice());
        process.start(program, arguments);
        process.waitForFinished(-1);
    };
    for (auto _ : state) {
        state.PauseTiming();
        warm(path);
        state.ResumeTiming();
        run(QStringLiteral("sha256sum"), { path });
        run(QStringLiteral("cp"), { path, copy });
        state.PauseTiming();
        QFile::remove(copy);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * kBigFile);
}

void BM_ImportThousandSmallFiles(benchmark::State &state)
{
    Store store(QStringLiteral("import_small"));
    const QString sources = folder().filePath(QStringLiteral("small"));
    QDir().mkpath(sources);
    int round = 0;
    double stall = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++round;
        QList<PlatformFileData> files;
        for (int i = 0; i < kSmallFiles; ++i) {
            const QString path = QDir(sources).filePath(
                QStringLiteral("r%1_f%2.txt").arg(round).arg(i, 4, 10, QLatin1Char('0')));
            writeFile(path, kSmallFileSize);
            stamp(path, round * kSmallFiles + i);
            files.append(fileAt(path));
        }
        state.ResumeTiming();
        stall = qMax(stall, longestStallMs([&]() -> QCoro::Task<> {
                         SaveFilesUsecase useCase(store.importServices());
                         useCase.files = files;
                         co_await useCase.exec();
                     }));
    }
    state.counters["stall_ms"] = stall;
    state.counters["files"] = kSmallFiles;
}

// 10,000 attachments over 36 months, each with its file in the store: of every kind, or only
// pictures and videos.
Store &seededStore(const QString &name, QList<QVResourceType> kinds)
{
    auto *made = new Store(name);
    QDir().mkpath(QDir(made->root).filePath(QStringLiteral("storage")));
    std::vector<SqlStatement> statements;
    for (int i = 0; i < kStoredAttachments; ++i) {
        const QString shown = QStringLiteral("attachment %1.bin").arg(i);
        const QString stored = QStringLiteral("%1_%2").arg(kNow - i * 9000).arg(shown);
        QFile(QDir(made->root).filePath(QStringLiteral("storage/") + stored)).open(QIODevice::WriteOnly);
        statements.push_back(insertInto(
            QStringLiteral("Resource"),
            { { QStringLiteral("uuid"), uuid("resource", i) },
              { QStringLiteral("type"), enumCode(kinds.at(i % kinds.size())) },
              { QStringLiteral("metadata"), QVFileResource::encodeMetaData(shown, stored, 1000 + i) },
              { QStringLiteral("changed_date"), kNow - i * 9000 },
              { QStringLiteral("creation_date"), kNow - i * 9000 },
              { QStringLiteral("state"), 0 },
              { QStringLiteral("is_synced"), i % 7 != 0 } }));
    }
    QCoro::waitFor(made->source->executor().batch(std::move(statements)));
    return *made;
}

Store &storedAttachments()
{
    // Made once and kept for the whole run.
    static Store &store = seededStore(QStringLiteral("stored"),
                                      { QVResourceType::file, QVResourceType::image, QVResourceType::audio,
                                        QVResourceType::pdf, QVResourceType::video });
    return store;
}

Store &storedPhotos()
{
    static Store &store = seededStore(
        QStringLiteral("photos"),
        { QVResourceType::image, QVResourceType::image, QVResourceType::image, QVResourceType::video });
    return store;
}

// The viewer's list of one kind over 10,000 pictures and videos: the records, newest first, and
// each one's name, size and place in the store.
void BM_ViewerListOfTenThousandPhotos(benchmark::State &state)
{
    Store &store = storedPhotos();
    qsizetype rows = 0;
    for (auto _ : state) {
        // As the viewer asks: the store is listed while the records are read.
        rows = QCoro::waitFor(ResourceContainers::buildAll(
                                  store.storage,
                                  store.transactions->repositories().resources().getResourcesByTypes(
                                      { QVResourceType::image, QVResourceType::video }),
                                  ResourceContainers::Date::creation))
                   .size();
    }
    state.counters["rows"] = double(rows);
}

void BM_ReadTenThousandAttachments(benchmark::State &state)
{
    Store &store = storedAttachments();
    const GetResourcesListUseCase useCase(
        FilesDependencies { store.storage, store.transactions, store.changes });
    const auto type = static_cast<ResourceListType>(state.range(0));
    qsizetype rows = 0;
    for (auto _ : state)
        rows = QCoro::waitFor(useCase.call(type, state.range(1) != 0)).items.size();
    state.counters["rows"] = double(rows);
}

void BM_ReadTenThousandPhotos(benchmark::State &state)
{
    Store &store = storedPhotos();
    const GetResourcesListUseCase useCase(
        FilesDependencies { store.storage, store.transactions, store.changes });
    qsizetype rows = 0;
    for (auto _ : state)
        rows = QCoro::waitFor(useCase.call(ResourceListType::media, false)).items.size();
    state.counters["rows"] = double(rows);
}

// The photo list's state holder reading 10,000 pictures and videos as the screen shows them: the
// rows with their month sections, the counts and sizes of every kind and the folders, from the
// request to the state it publishes.
void BM_ControllerReadTenThousandPhotos(benchmark::State &state)
{
    Store &store = storedPhotos();
    ResourcesBloc bloc(store.importServices(), {}, ResourceListType::image);
    for (auto _ : state) {
        bloc.requestData();
        while (bloc.isBusy())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    state.counters["rows"] = double(bloc.state().items.size());
}

// The floor of the readers above: the columns of the same 10,000 rows through the worker, each
// row turned into its uuid only.
void BM_TenThousandPhotosFloor(benchmark::State &state)
{
    Store &store = storedPhotos();
    qsizetype rows = 0;
    for (auto _ : state) {
        rows = QCoro::waitFor(
                   store.source->executor().readRows<QString>(
                       { QStringLiteral("SELECT \"internal_id\", \"type\", \"uuid\", \"metadata\", "
                                        "\"creation_date\", \"changed_date\", \"state\", "
                                        "\"is_synced\" FROM \"Resource\" WHERE \"type\" IN (?, ?) AND "
                                        "\"state\" IN (0)"),
                         { enumCode(QVResourceType::image), enumCode(QVResourceType::video) } },
                       [](const SqlRow &row) { return row.text(2); }))
                   .size();
    }
    state.counters["rows"] = double(rows);
}

} // namespace

BENCHMARK(BM_ImportOneGiB)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ImportOneGiBFloor)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ImportThousandSmallFiles)->Unit(benchmark::kMillisecond)->Iterations(3);
// Arguments: the list kind (documents, then pictures and videos), and whether only files in the
// store are listed (the attachment picker).
BENCHMARK(BM_ReadTenThousandAttachments)
    ->Unit(benchmark::kMillisecond)
    ->Args({ int(ResourceListType::file), 0 })
    ->Args({ int(ResourceListType::media), 1 });
BENCHMARK(BM_ViewerListOfTenThousandPhotos)->Unit(benchmark::kMillisecond);
// The photo list over 10,000 pictures and videos.
BENCHMARK(BM_ReadTenThousandPhotos)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ControllerReadTenThousandPhotos)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TenThousandPhotosFloor)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // As the program does, before any thread runs.
    SystemTimeZone::pin();
    QCoreApplication application(argc, argv);
    Localization::setLocale(QStringLiteral("en"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

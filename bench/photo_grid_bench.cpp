// The photo list's first screen over 10,000 pictures and videos in 36 month sections: once the
// rows are read, the page is made, laid out and painted once (the frame a user waits for), as the
// attachment list shows it and as the attachment picker's grid page shows it. `stall_ms` is the
// longest stretch the UI thread stayed busy in the second after the frame (thumbnails are decoded
// off the UI thread).
#include "bench_database.h"
#include "bench_stall_meter.h"
#include "core/common/localization/localization.h"
#include "core/common/system_time_zone.h"
#include "core/data/datasource/database_data_source.h"
#include "core/data/file_storage/local_file_storage.h"
#include "core/data/repository/data_transaction_runner.h"
#include "core/data/settings/test_app_settings.h"
#include "core/domain/model/qv_resource.h"
#include "core/domain/util/data_change_notifier.h"
#include "core/presentation/widgets/list_section_header.h"
#include "features/file_selection/image_selection_list_item.h"
#include "features/lists/files/resources_bloc.h"
#include "features/lists/files/resources_list_page.h"
#include "features/shared/file_drop/file_import_queue.h"
#include "features/shared/files/grid_page.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtGui/QImage>
#include <QtGui/QPixmap>
#include <QtWidgets/QApplication>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace bench_database;

// Times widget pages built from rows that are already in memory, so neither the database read nor
// the making of the data counts. PhotoStore writes the files and the database, readBloc loads them
// into one long-lived state holder, and both grid benchmarks build a fresh page from that holder's
// rows on each iteration. The store and the holder are created by the first call that needs them.
// Grabbing the page forces layout and painting inside the timed part; in the grid benchmarks,
// settling and the page's destruction then run with the timer paused.
constexpr int kPhotos = 10000;

struct PhotoStore
{
    PhotoStore()
        : root(folder().filePath(QStringLiteral("photo_grid")))
    {
        // Clears what an earlier run left before the database file is opened, so old rows and
        // pictures do not mix with the new ones. The storage folder has to exist because opening a
        // file for writing does not create its parents.
        QDir(root).removeRecursively();
        QDir().mkpath(QDir(root).filePath(QStringLiteral("storage")));
        source = std::make_shared<DatabaseDataSource>(QDir(root).filePath(QStringLiteral("store.db")));
        QCoro::waitFor(source->init());
        transactions = std::make_shared<DataTransactionRunner>(source);
        storage = std::make_shared<LocalFileStorage>(root);
        // One small picture stands for every stored file: the tiles decode what they find.
        QImage picture(640, 480, QImage::Format_RGB32);
        picture.fill(QColor(90, 140, 200));
        QByteArray jpeg;
        {
            // Saving by file name lets the suffix choose the JPEG encoder, and reading the file
            // back yields the encoded bytes that are then written once per image.
            const QString sample = QDir(root).filePath(QStringLiteral("sample.jpg"));
            picture.save(sample);
            QFile file(sample);
            file.open(QIODevice::ReadOnly);
            jpeg = file.readAll();
        }
        std::vector<SqlStatement> statements;
        for (int i = 0; i < kPhotos; ++i) {
            // Indexes 3, 7, 11 and so on become videos, which makes 2,500 of the 10,000 rows.
            const bool video = i % 4 == 3;
            const QString shown = QStringLiteral("photo %1.%2").arg(i).arg(video ? "mp4" : "jpg");
            // Each row is 9,000 seconds (two and a half hours) older than the one before, so
            // 10,000 rows reach back about 1,042 days. The same time prefixes the stored name, and
            // the metadata ties the row to that file.
            const QString stored = QStringLiteral("%1_%2").arg(kNow - i * 9000).arg(shown);
            QFile file(QDir(root).filePath(QStringLiteral("storage/") + stored));
            file.open(QIODevice::WriteOnly);
            if (!video)
                file.write(jpeg);
            statements.push_back(insertInto(
                QStringLiteral("Resource"),
                { { QStringLiteral("uuid"), uuid("photo", i) },
                  { QStringLiteral("type"), enumCode(video ? QVResourceType::video : QVResourceType::image) },
                  { QStringLiteral("metadata"), QVFileResource::encodeMetaData(shown, stored, jpeg.size()) },
                  { QStringLiteral("changed_date"), kNow - i * 9000 },
                  { QStringLiteral("creation_date"), kNow - i * 9000 },
                  { QStringLiteral("state"), 0 },
                  { QStringLiteral("is_synced"), 1 } }));
        }
        QCoro::waitFor(source->executor().batch(std::move(statements)));
    }
    ~PhotoStore() { QCoro::waitFor(source->close()); }

    FileImportDependencies importServices() const
    {
        // Callers share the storage, the transaction runner and the notifier, while each call
        // makes its own import queue and settings.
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

PhotoStore &photos()
{
    // Kept for the whole run: closing it after the application has gone would wait for ever.
    static PhotoStore *store = new PhotoStore;
    return *store;
}

// The photo list's state holder with its 10,000 rows read.
ResourcesBloc &readBloc()
{
    static ResourcesBloc *bloc = [] {
        auto *made = new ResourcesBloc(photos().importServices(), {}, ResourceListType::image);
        made->requestData();
        QElapsedTimer waited;
        waited.start();
        // Events have to be turned while waiting, or the read's results could not reach the
        // holder. Checking the row count as well keeps the loop from ending merely because the
        // loading flag is down. After 60 seconds the holder is returned with whatever it has,
        // which the `rows` counter then shows.
        while ((made->state().isLoading || made->state().items.size() < kPhotos) && waited.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return made;
    }();
    return *bloc;
}

// The longest busy stretch of the UI thread in the second after the frame.
double settle()
{
    bench::StallMeter meter;
    QElapsedTimer total;
    total.start();
    while (total.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return meter.longestBusyMs();
}

void BM_PhotoListFirstScreen(benchmark::State &state)
{
    ResourcesBloc &bloc = readBloc();
    const FileImportDependencies imports = photos().importServices();
    const ResourceScreenDependencies services {
        .importServices = imports,
        .folderDialog = { .files = { imports.storage, imports.transactions, imports.changes } },
    };
    double stall = 0;
    for (auto _ : state) {
        auto page = std::make_unique<ResourcesListPage>(&bloc, services);
        // The page is never shown, so its size is set by hand before the grab; the size decides
        // how much of the list fits the first screen.
        page->resize(1000, 800);
        const QPixmap frame = page->grab();
        benchmark::DoNotOptimize(frame.cacheKey());
        // The wait of a second must stay out of the frame's time, and the page must still be alive
        // during it, since the work it causes after the first frame is what the meter watches.
        state.PauseTiming();
        stall = std::max(stall, settle());
        page.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["rows"] = double(bloc.state().items.size());
    state.counters["stall_ms"] = stall;
}

void BM_PickerGridFirstScreen(benchmark::State &state)
{
    const ResourcesState &rows = readBloc().state();
    double stall = 0;
    for (auto _ : state) {
        // Built anew each time because the options are moved into the page below.
        GridPage::Options options;
        options.sectionHeaderBuilder = [](const ListSection &section) {
            return new ListSectionHeader(section.title);
        };
        options.itemBuilder = [](const ListItemRef &item) -> QWidget * {
            const auto *row = dynamic_cast<const ResourceContainerItem *>(item.get());
            return new ImageSelectionListItem(*row->data, false, {}, nullptr, nullptr, true);
        };
        options.sections = rows.sections;
        options.items = rows.items;
        auto page = std::make_unique<GridPage>(std::move(options));
        page->resize(1000, 800);
        const QPixmap frame = page->grab();
        benchmark::DoNotOptimize(frame.cacheKey());
        state.PauseTiming();
        stall = std::max(stall, settle());
        page.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["rows"] = double(rows.items.size());
    state.counters["stall_ms"] = stall;
}

// The floor: one empty frame of the same size.
void BM_EmptyFrameFloor(benchmark::State &state)
{
    // Here the widget's destruction is timed too, since it goes at the end of each pass with the
    // timer running.
    for (auto _ : state) {
        auto page = std::make_unique<QWidget>();
        page->resize(1000, 800);
        const QPixmap frame = page->grab();
        benchmark::DoNotOptimize(frame.cacheKey());
    }
}

} // namespace

// The count is fixed because each pass adds an untimed second: five passes wait about five
// seconds, whereas a count chosen from the timed part alone could wait far longer.
BENCHMARK(BM_PhotoListFirstScreen)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PickerGridFirstScreen)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_EmptyFrameFloor)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // As the program does, before any thread runs.
    SystemTimeZone::pin();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    Localization::setLocale(QStringLiteral("en"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The task editor dialog opened on a heavy task of the generated file of 100,000 tasks: 200
// checklist items and 100 attachments (40 photographs of 2000 x 1500 pixels, 10 videos, 50
// documents), with 10,000 more files in the attachment store. One run measures the wall time from
// the call to the first painted frame of the editor ("first_frame_ms"; goal: 100 ms) and, from the
// call until the pictures have arrived, the longest stretch the UI thread was busy, as processor
// time ("longest_ui_busy_ms"; goal: 16 ms). The process's first editor, which also loads the fonts,
// is reported apart ("cold_...").
#include "bench_await.h"
#include "bench_database.h"
#include "bench_stall_meter.h"
#include "core/common/clock.h"
#include "core/common/device_settings.h"
#include "core/common/localization/localization.h"
#include "core/common/server_time_diff_source.h"
#include "core/common/system_time_zone.h"
#include "core/data/datasource/config_server_time_diff_source.h"
#include "core/data/datasource/database_data_source.h"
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
#include "core/domain/model/checklist_item_data.h"
#include "core/domain/util/data_change_notifier.h"
#include "core/presentation/navigation/route_visibility_service.h"
#include "core/presentation/widgets/date_time_pickers.h"
#include "core/presentation/widgets/overlay_route.h"
#include "core/presentation/widgets/root_navigator.h"
#include "features/edit/task/edit_task_body.h"
#include "features/edit/task/pending_task_saves.h"
#include "features/edit/task/save_task_use_case.h"
#include "features/edit/task/show_task_dialog.h"
#include "features/shared/file_drop/file_import_queue.h"
#include "internal/object_list_wiring.h"
#include "internal/service_locator.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtGui/QImage>
#include <QtWidgets/QApplication>
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

namespace {

using namespace bench_database;

// Prepares one task with many parts in a copy of the generated database, then opens its editor
// again and again and times each opening. Dialog holds the whole setup: its constructor wires the
// services, saves the tasks with the editor's own save services and shows the window.
// openHeavyTask() then turns the event loop by hand, since nothing here calls exec(), and
// closeEditor() brings the window back to its empty state between two openings. The device
// settings are the exception to that setup: main() registers them, and Dialog reads them from the
// locator.
constexpr int kChecklistItems = 200;
constexpr int kPhotos = 40;
constexpr int kVideos = 10;
constexpr int kDocuments = 50;
constexpr int kStoredFiles = 10000;

// Fixed answers, so the dates and times in the editor do not follow the settings of the machine
// that runs the benchmark.
struct Device : DeviceSettings
{
    int firstWeekday() const override { return 0; }
    QString shortDateFormat() const override { return QStringLiteral("dd.MM.yyyy"); }
    QString longDateFormat() const override { return QStringLiteral("dd MMMM yyyy"); }
    QString timeFormat() const override { return QStringLiteral("HH:mm"); }
};

// Dialog makes one instance and hands it to the locator, the editor, its file import and the main
// tab, so they all read the same values.
struct Settings : TestAppSettings
{
    Settings()
    {
        provide(AppSettingKeys::showCompletedTasks, true);
        provide(AppSettingKeys::showCompletedProjects, true);
        provide(AppSettingKeys::showTaskStartTimes, true);
        provide(AppSettingKeys::showTaskEndTimes, true);
        provide(AppSettingKeys::actionSoundsEnabled, false);
        provide(AppSettingKeys::defaultStartTime, QDateTime(QDate(2024, 1, 1), QTime(9, 0)));
        provide(AppSettingKeys::defaultEndTime, QDateTime(QDate(2024, 1, 1), QTime(18, 0)));
    }
};

// Writes an input file and returns the description a save request takes. The folder must exist
// already, as QFile does not create it. WriteOnly empties a file left from an earlier run, and the
// QFile destructor closes the file on return, so the content is on disk before the save reads it.
PlatformFileData written(const QString &path, const QByteArray &content)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
    return PlatformFileData { .fileName = QFileInfo(path).fileName(), .path = path };
}

struct Dialog
{
    Dialog()
    {
        const QString path = folder().filePath(QStringLiteral("task_dialog.db"));
        // QFile::copy() refuses to overwrite, so a copy left by an earlier run has to go first.
        // Working on a copy keeps the tasks of seed() out of the generated database.
        QFile::remove(path);
        QFile::copy(syncedDatabase(), path);
        source = std::make_shared<DatabaseDataSource>(path);
        Clock::setFixed(QDateTime::fromSecsSinceEpoch(kNow));
        bench::await(source->init());
        transactions = std::make_shared<DataTransactionRunner>(source);
        // The inputs of seed() are written here, beside the store's folder and not in it;
        // written() relies on this folder.
        QDir().mkpath(folder().filePath(QStringLiteral("dialog/in")));
        storage = std::make_shared<LocalFileStorage>(folder().filePath(QStringLiteral("dialog/app")));
        settings = std::make_shared<Settings>();

        // What the editor and the shared list and picture pieces find through the service registry,
        // as the program registers it.
        ServiceLocator &locator = ServiceLocator::instance();
        locator.registerSingleton<DataSource>(source);
        locator.registerSingleton<RouteVisibilityService>(std::make_shared<RouteVisibilityService>());
        locator.registerSingleton<ServerTimeDiffSource>(std::make_shared<ConfigServerTimeDiffSource>(source));
        locator.registerSingleton<AppSettings>(settings);
        locator.registerSingleton<SyncConfig>(std::make_shared<QVUnsecureSyncConfig>(source));
        locator.registerSingleton<DataChangeNotifier>(std::make_shared<DataChangeNotifier>());
        locator.registerSingleton<FileStorage>(storage);
        locator.registerSingleton<TaskRepository>(std::make_shared<TaskDataRepository>(source));
        locator.registerSingleton<ProjectRepository>(std::make_shared<ProjectDataRepository>(source));
        locator.registerSingleton<FolderRepository>(std::make_shared<FolderDataRepository>(source));
        locator.registerSingleton<ContextRepository>(std::make_shared<ContextDataRepository>(source));
        locator.registerSingleton<SortingRepository>(std::make_shared<SortingDataRepository>(source));
        locator.registerSingleton<EventRepository>(std::make_shared<EventDataRepository>(source));
        locator.registerSingleton<ChecklistRepository>(std::make_shared<ChecklistDataRepository>(source));
        locator.registerSingleton<ReminderRepository>(std::make_shared<ReminderDataRepository>(source));
        locator.registerSingleton<ResourceRepository>(std::make_shared<ResourceDataRepository>(source));

        // The notifier registered above, not a new one: changes made by the editor's commands and
        // imports reach those who listen through the locator.
        const std::shared_ptr<DataChangeNotifier> changes = locator.get<DataChangeNotifier>();
        // The analytics callback is empty, so events passed to it go nowhere. The reminders and
        // device settings are fetched from the locator, which is why this comes after the
        // registrations and after main() has supplied DeviceSettings.
        EditTaskDependencies editor { .commands = { transactions, changes, [](AnalyticsEventType) {} },
                                      .files = { .storage = storage,
                                                 .transactions = transactions,
                                                 .changes = changes,
                                                 .queue = std::make_shared<FileImportQueue>(),
                                                 .settings = settings },
                                      .lists = ObjectListWiring::dependencies(),
                                      .reminders = locator.get<ReminderRepository>(),
                                      .settings = settings,
                                      .deviceSettings = locator.get<DeviceSettings>() };
        // Copied out beforehand because the initializer below moves `editor` in its first field
        // and needs this pointer again for the main tab.
        const std::shared_ptr<const DeviceSettings> device = editor.deviceSettings;
        services.emplace(TaskDialogDependencies { .editor = std::move(editor),
                                                  .mainTab = { .pickers = std::make_shared<DateTimePickers>(),
                                                               .settings = settings,
                                                               .deviceSettings = device } });
        // The same store that the editor's file services write to, so the attachments saved by
        // seed() are found here.
        services->resources.storage = storage;
        locator.registerSingleton<SortingRepository>(editor.lists.sortings);
        locator.registerSingleton<ReminderRepository>(editor.reminders);
        locator.registerSingleton<EventRepository>(std::make_shared<EventDataRepository>(source));
        locator.registerSingleton<ChecklistRepository>(std::make_shared<ChecklistDataRepository>(source));
        locator.registerSingleton<ResourceRepository>(std::make_shared<ResourceDataRepository>(source));
        locator.registerSingleton<FileStorage>(storage);
        // The rows of the editor's lists (the picker's and the subtasks') read the same repositories.
        editor.lists.rows = ObjectListWiring::rows();

        // Needs `services`, which save() dereferences, and runs before the window is shown, so the
        // cost of saving is outside what openHeavyTask() measures.
        seed();
        window.resize(1000, 900);
        window.show();
        QApplication::setActiveWindow(&window);
    }
    // The editor goes first, while the database is still open, because closeEditor() also waits
    // for saves that are still pending.
    ~Dialog()
    {
        closeEditor();
        bench::await(source->close());
        Clock::reset();
    }

    // Saves one new task and waits for the result. `fill` is called once, before the save starts,
    // and adds what differs between the tasks.
    void save(const QString &title, const std::function<void(SaveTaskRequest &)> &fill)
    {
        SaveTaskRequest request;
        request.title = title;
        request.parentUuid = QStringLiteral("vorn_box");
        fill(request);
        // The editor's own command and file services, so the attachments take the same way into
        // the store as those added in the dialog.
        const SaveTaskUseCase::Dependencies saveServices { services->editor.commands,
                                                           services->editor.files };
        // The temporary use case lives until the end of the full statement, and so until await()
        // has returned.
        const SaveTaskUseCase::Result result =
            bench::await(SaveTaskUseCase(saveServices, std::move(request)).call());
        // Must match the title given in seed(). Otherwise heavyUuid stays empty and
        // openHeavyTask() has no task to name.
        if (title == QLatin1String("Heavy task"))
            heavyUuid = result.task.uuid;
    }

    void seed()
    {
        const QString in = folder().filePath(QStringLiteral("dialog/in"));
        // The store's other files: one task holding them all.
        save(QStringLiteral("Store"), [&](SaveTaskRequest &request) {
            // The contents all differ: file 42 holds "42" ten times, 20 bytes, while file 4 holds
            // ten bytes of "4".
            for (int i = 0; i < kStoredFiles; ++i)
                request.newFiles.append(written(QStringLiteral("%1/stored%2.txt").arg(in).arg(i),
                                                QByteArray::number(i).repeated(10)));
        });
        save(QStringLiteral("Heavy task"), [&](SaveTaskRequest &request) {
            // The flag is true for items 0, 3, 6 and so on up to 198, which makes 67 of the 200.
            for (int i = 0; i < kChecklistItems; ++i)
                request.checklists.append(
                    ChecklistItemData(QString(), QStringLiteral("Checklist item %1").arg(i), i % 3 == 0));
            // One image serves all the photographs: it is refilled and saved again each time, so
            // its 2000 x 1500 x 4 = 12,000,000 bytes are allocated once.
            QImage photo(2000, 1500, QImage::Format_RGB32);
            for (int i = 0; i < kPhotos; ++i) {
                // The hue runs from 0 to 39 x 9 = 351, within the 0 to 359 that fromHsv() takes,
                // so each photograph has its own colour. More than 40 photographs would need a
                // smaller step.
                photo.fill(QColor::fromHsv(i * 9, 160, 200));
                const QString path = QStringLiteral("%1/photo%2.jpg").arg(in).arg(i);
                // The format follows from the .jpg suffix, so showing the picture includes real
                // JPEG decoding.
                photo.save(path);
                request.newImages.append(
                    PlatformFileData { .fileName = QFileInfo(path).fileName(), .path = path });
            }
            // Only the names say video: the content is a short text ending in a letter from a to
            // j, so there is no picture in it to decode.
            for (int i = 0; i < kVideos; ++i)
                request.newVideos.append(written(QStringLiteral("%1/clip%2.mp4").arg(in).arg(i),
                                                 QByteArray("not a video ") + char('a' + i)));
            // Sizes grow from 1,000 to 50,000 bytes, 1,275,000 in all. The fill letter repeats
            // after 26 documents, but the length still tells them apart: documents 0 and 26 are
            // both made of "a", with 1,000 and 27,000 bytes.
            for (int i = 0; i < kDocuments; ++i)
                request.newFiles.append(written(QStringLiteral("%1/document %2.pdf").arg(in).arg(i),
                                                QByteArray(1000 * (i + 1), char('a' + i % 26))));
        });
    }

    // Finds the editor that is open now, or null. One whose route is closing can still be a
    // visible child of the window, and taking it for the new editor would end the wait in
    // openHeavyTask() too early.
    EditTaskBody *shownBody() const
    {
        for (EditTaskBody *candidate : window.findChildren<EditTaskBody *>())
            if (candidate->isVisible() && !OverlayRoute::of(candidate)->isClosing())
                return candidate;
        return nullptr;
    }
    // Pops routes until none is left to pop, then waits for saves that outlive their editor. Both
    // waits turn the event loop, as closing and saving make progress there, and both give up at a
    // time limit instead of hanging.
    void closeEditor()
    {
        RootNavigator *navigator = RootNavigator::of(&window);
        QElapsedTimer waited;
        waited.start();
        while (navigator && navigator->canPop() && waited.elapsed() < 10000) {
            // A route that is already closing stays on top for some passes; it is left to finish
            // and not popped a second time.
            if (!navigator->topRoute()->isClosing())
                navigator->pop();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        // The timer is not restarted: the 20 s count from the start of the method, so about 10 s
        // remain even when the first loop used up its limit.
        while (PendingTaskSaves::count() > 0 && waited.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    std::shared_ptr<DatabaseDataSource> source;
    std::shared_ptr<DataTransactionRunner> transactions;
    std::shared_ptr<LocalFileStorage> storage;
    std::shared_ptr<Settings> settings;
    // Made once the services above are registered.
    std::optional<TaskDialogDependencies> services;
    QString heavyUuid;
    // Declared last, so it is destroyed first, together with any widgets still in it, while the
    // services they use exist. As a QWidget it also needs the QApplication to be there before a
    // Dialog is made.
    QWidget window;
};

// Opens the heavy task's editor, paints its first frame and lets the pictures arrive. Returns the
// call-to-first-frame wall time and the longest busy stretch of the UI thread, or none when the
// editor did not open.
std::optional<std::pair<double, double>> openHeavyTask(Dialog &dialog)
{
    // Started before the call, so the longest busy stretch covers the opening, the first paint and
    // the arrival of the pictures.
    bench::StallMeter meter;
    QElapsedTimer clock;
    clock.start();
    ShowTaskDialogOptions options;
    options.editTaskUuid = dialog.heavyUuid;
    bench::await(showTaskDialog(&dialog.window, *dialog.services, std::move(options)));
    EditTaskBody *body = nullptr;
    // The end of the await is not taken as proof that the editor is visible, so the loop turns
    // until shownBody() finds it. The 10 s limit counts from the call.
    while (!(body = dialog.shownBody()) && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    if (!body)
        return std::nullopt;
    // repaint() paints before it returns, whereas update() would only queue the painting. The
    // clock read next therefore includes the finished frame.
    dialog.window.repaint();
    const double frame = double(clock.nsecsElapsed()) / 1e6;
    // The pictures arrive off the UI thread meanwhile.
    while (clock.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // The loop above ends 3 s after the call, not after the frame: with a first frame at 80 ms,
    // about 2.9 s are left for the pictures.
    return std::pair { frame, meter.longestBusyMs() };
}

} // namespace

static void BM_HeavyTaskDialogFirstFrame(benchmark::State &state)
{
    // One setup serves the cold opening and all the iterations, so the thousands of files are
    // saved once per run of this function.
    Dialog dialog;
    double longestBusy = 0;
    double firstFrame = 0;
    // The first editor of the process loads the fonts and fills the style caches, as the main
    // window does at start-up in the program: reported apart, not counted.
    if (const auto first = openHeavyTask(dialog)) {
        state.counters["cold_first_frame_ms"] = first->first;
        state.counters["cold_longest_ui_busy_ms"] = first->second;
    }
    // Without this the first counted round would find the cold editor still open and measure that
    // one.
    dialog.closeEditor();
    for (auto _ : state) {
        const auto opened = openHeavyTask(dialog);
        if (!opened) {
            // SkipWithError() only marks the run as failed and does not leave the loop, hence the
            // break.
            state.SkipWithError("the editor did not open");
            break;
        }
        firstFrame += opened->first;
        // The library expects seconds: a first frame of 80 ms is passed as 0.08. The 3 s spent on
        // the pictures stay out of the reported time.
        state.SetIterationTime(opened->first / 1000.0);
        longestBusy = std::max(longestBusy, opened->second);
        state.PauseTiming();
        dialog.closeEditor();
        state.ResumeTiming();
    }
    // The sum is divided by the number of iterations when reported: five frames adding up to 400
    // ms show as 80. The busy time below is the worst of all rounds, not an average.
    state.counters["first_frame_ms"] = benchmark::Counter(firstFrame, benchmark::Counter::kAvgIterations);
    state.counters["longest_ui_busy_ms"] = longestBusy;
}
BENCHMARK(BM_HeavyTaskDialogFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char **argv)
{
    // As the program does, before any thread runs.
    SystemTimeZone::pin();
    // Qt chooses its platform plugin when the QApplication is made, so the variable has to be set
    // before that. A platform chosen by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    Localization::setLocale(QStringLiteral("en"));
    // Has to precede the benchmarks, since Dialog's constructor fetches DeviceSettings from the
    // locator and does not register it.
    ServiceLocator::instance().registerSingleton<DeviceSettings>(std::make_shared<Device>());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

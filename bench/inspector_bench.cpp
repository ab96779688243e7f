// The inspector pane showing a project of the generated file of 100,000 tasks (the project with the
// most tasks, in a folder, carrying contexts) while a task of it is timed: what one data-change
// broadcast costs. Wall time is the whole re-read and re-render; CPU time is what the calling
// (interface) thread spent on it. The floor is the bare read of the rows a broadcast needs: the
// project, its folder, the running timing and the timed task.
#include "bench_await.h"
#include "bench_database.h"
#include "core/common/clock.h"
#include "core/common/device_settings.h"
#include "core/common/localization/localization.h"
#include "core/common/system_time_zone.h"
#include "core/data/repository/context_data_repository.h"
#include "core/data/repository/data_transaction_runner.h"
#include "core/data/repository/event_data_repository.h"
#include "core/data/repository/folder_data_repository.h"
#include "core/data/repository/project_data_repository.h"
#include "core/data/repository/task_data_repository.h"
#include "core/data/repository/timing_data_repository.h"
#include "core/data/settings/sp_app_settings.h"
#include "core/data/sync/qv_unsecure_sync_config.h"
#include "core/domain/util/data_change_notifier.h"
#include "core/presentation/widgets/date_time_pickers.h"
#include "features/inspector_view/domain/inspector_dependencies.h"
#include "features/inspector_view/presentation/bloc/inspector_view_bloc.h"
#include "features/inspector_view/presentation/inspector_view.h"
#include "features/inspector_view/presentation/widgets/iv_timer_section.h"
#include "features/lists/common/desktop_date.h"
#include "features/shared/timer/time_tracker_section_bloc.h"
#include "internal/service_locator.h"
#include "internal/timer_wiring.h"

#include <QtCore/QEventLoop>
#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <optional>

namespace {

using namespace bench_database;

struct Inspected
{
    QString file;
    QString project;
};

// A copy of the generated file in which a task of the inspected project runs a timing.
const Inspected &inspected()
{
    static const Inspected value = [] {
        Inspected result;
        result.file = folder().filePath(QStringLiteral("inspector.db"));
        QFile::remove(result.file);
        QFile::copy(syncedDatabase(), result.file);
        DatabaseDataSource source(result.file);
        bench::await(source.init());
        const DbExecutor executor = source.executor();
        const QList<QVariantMap> projects = bench::await(executor.rawQuery(
            { QStringLiteral(
                  "SELECT \"Project\".\"uuid\" AS \"uuid\", MIN(\"Task\".\"internal_id\") AS \"task\" "
                  "FROM \"Project\" JOIN \"Task\" ON \"Task\".\"parent_id\" = \"Project\".\"internal_id\" "
                  "WHERE \"Project\".\"state\" = 0 AND \"Project\".\"parent_id\" IS NOT NULL "
                  "AND \"Task\".\"state\" = 0 GROUP BY \"Project\".\"internal_id\" "
                  "ORDER BY COUNT(*) DESC LIMIT 1"),
              {} }));
        if (projects.isEmpty())
            qFatal("the generated file has no project with tasks");
        result.project = projects.first().value(QStringLiteral("uuid")).toString();
        bench::await(executor.batch(
            { insertInto(QStringLiteral("Timing"),
                         { { QStringLiteral("uuid"), QStringLiteral("inspector-running") },
                           { QStringLiteral("parent_id"), projects.first().value(QStringLiteral("task")) },
                           { QStringLiteral("parent_type"), int(QVObjectType::task) },
                           { QStringLiteral("start_date"), kNow - 1800 },
                           { QStringLiteral("state"), 0 },
                           { QStringLiteral("is_synced"), 1 },
                           { QStringLiteral("changed_date"), kNow - 1800 } }) }));
        bench::await(source.close());
        return result;
    }();
    return value;
}

struct Device : DeviceSettings
{
    int firstWeekday() const override { return 0; }
    QString shortDateFormat() const override { return QStringLiteral("dd.MM.yyyy"); }
    QString longDateFormat() const override { return QStringLiteral("MMMM d, yyyy"); }
    QString timeFormat() const override { return QStringLiteral("HH:mm"); }
};

// The pane over the file in a shown window, after its first load.
struct Pane
{
    Pane()
        : source(std::make_shared<DatabaseDataSource>(inspected().file))
    {
        bench::await(source->init());
        bench::await(settings->init());
        ServiceLocator &locator = ServiceLocator::instance();
        locator.registerSingleton<DataSource>(source);
        locator.registerSingleton<SyncConfig>(std::make_shared<QVUnsecureSyncConfig>(source));
        locator.registerSingleton<AppSettings>(settings);
        const auto device = std::make_shared<Device>();
        locator.registerSingleton<DeviceSettings>(device);

        const InspectorDependencies &services = this->services.emplace(InspectorDependencies {
            .projects = std::make_shared<ProjectDataRepository>(source),
            .folders = std::make_shared<FolderDataRepository>(source),
            .contexts = std::make_shared<ContextDataRepository>(source),
            .tasks = std::make_shared<TaskDataRepository>(source),
            .timings = std::make_shared<TimingDataRepository>(source),
            .settings = settings,
            .deviceSettings = device,
            .commands = { .transactions = std::make_shared<DataTransactionRunner>(source),
                          .changes = std::make_shared<DataChangeNotifier>() },
            .uuidBreadcrumbs =
                [source = source](QVObjectType type, QStringList uuids) {
                    return source->getParentBreadcrumbList(std::move(uuids), type, QStringLiteral("uuid"));
                },
        });

        auto datesRow = std::make_shared<DatesRowContext>();
        datesRow->pickers = std::make_shared<DateTimePickers>();
        datesRow->services = [commands = services.commands, settings = settings] {
            return DatesRowDependencies { commands, settings };
        };
        InspectorViewDependencies view {
            .commands = services.commands,
            .timer = { .timings = services.timings,
                       .changes = services.commands.changes,
                       .objectByType =
                           [source = source](QVObjectType type, QString uuid) {
                               return source->getObjectByType(type, std::move(uuid));
                           },
                       .deviceSettings = device },
            .datesRow = datesRow,
        };
        TimerWiring::addReads(view.timer, source, std::make_shared<EventDataRepository>(source));

        changes = services.commands.changes;
        bloc = new InspectorViewBloc(services, inspected().project, InspectorType::project);
        pane = new InspectorView(bloc, view);
        pane->resize(420, 900);
        pane->show();
        bloc->add(IVRequestDataEvent {});
        waitUntil([this] { return bloc->loadCount() > 0 && idle(); });
    }
    ~Pane()
    {
        delete pane;
        bloc->close();
        waitUntil([this] { return !bloc->isBusy(); });
        delete bloc;
        bench::await(source->close());
        ServiceLocator::instance().reset();
    }

    // The holder and both time cards have nothing left to do.
    bool idle() const
    {
        if (bloc->isBusy())
            return false;
        for (IVTimerSection *section : { pane->ownTimerSection(), pane->runningTimerSection() })
            if (section && section->bloc() && section->bloc()->isBusy())
                return false;
        return true;
    }

    // Runs the event loop until `done` holds, checked each millisecond.
    static void waitUntil(const std::function<bool()> &done)
    {
        if (done())
            return;
        QEventLoop loop;
        QTimer poll;
        poll.setInterval(1);
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (done())
                loop.quit();
        });
        poll.start();
        loop.exec();
    }

    std::shared_ptr<DatabaseDataSource> source;
    // Made once the file is open.
    std::optional<InspectorDependencies> services;
    std::shared_ptr<SpAppSettings> settings = std::make_shared<SpAppSettings>(folder().path());
    InspectorViewBloc *bloc = nullptr;
    std::shared_ptr<DataChangeNotifier> changes;
    InspectorView *pane = nullptr;
};

// One task broadcast while the pane shows the project: the holder's re-read, the sections'
// re-render and the time cards' reloads, until everything is idle and painted.
void BM_InspectorBroadcast(benchmark::State &state)
{
    Pane pane;
    if (!pane.pane->runningTimerSection())
        state.SkipWithError("the running task's card is missing");
    for (auto _ : state) {
        const int loads = pane.bloc->loadCount();
        pane.changes->notify(DataChange(QVObjectType::task));
        Pane::waitUntil([&] { return pane.bloc->loadCount() > loads && pane.idle(); });
        QCoreApplication::processEvents();
    }
}

// The same after the project's title changed, so that the sections above the time cards are rebuilt.
// The write is outside the measured time.
void BM_InspectorBroadcastRebuild(benchmark::State &state)
{
    Pane pane;
    const DbExecutor executor = pane.source->executor();
    int edits = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench::await(
            executor.rawUpdate({ QStringLiteral("UPDATE \"Project\" SET \"title\" = ? WHERE \"uuid\" = ?"),
                                 { QStringLiteral("Project %1").arg(++edits), inspected().project } }));
        state.ResumeTiming();
        const int loads = pane.bloc->loadCount();
        pane.changes->notify(DataChange(QVObjectType::project));
        Pane::waitUntil([&] { return pane.bloc->loadCount() > loads && pane.idle(); });
        QCoreApplication::processEvents();
    }
    const auto &data = pane.bloc->state().inspectorData;
    if (!data || data->itemData.title != QStringLiteral("Project %1").arg(edits))
        state.SkipWithError("the pane does not show the last title");
}

// The holder's part alone: a holder of its own without pane re-reads (no widgets, no time cards).
void BM_InspectorBroadcastHolder(benchmark::State &state)
{
    Pane pane;
    InspectorViewBloc bloc(*pane.services, inspected().project, InspectorType::project);
    for (auto _ : state) {
        const int loads = bloc.loadCount();
        bloc.add(IVRequestDataEvent {});
        Pane::waitUntil([&] { return bloc.loadCount() > loads && !bloc.isBusy(); });
    }
    bloc.close();
    Pane::waitUntil([&] { return !bloc.isBusy(); });
}

// The floor: the project, its folder, the running timing and its task, read bare.
void BM_InspectorBroadcastFloor(benchmark::State &state)
{
    Pane pane;
    const DbExecutor executor = pane.source->executor();
    const QString project = inspected().project;
    for (auto _ : state) {
        const QList<QVariantMap> rows = bench::await(executor.rawQuery(
            { QStringLiteral("SELECT * FROM \"Project\" WHERE \"uuid\" = ?"), { project } }));
        bench::await(executor.rawQuery({ QStringLiteral("SELECT * FROM \"Folder\" WHERE \"internal_id\" = ?"),
                                         { rows.first().value(QStringLiteral("parent_id")) } }));
        const QList<QVariantMap> running = bench::await(executor.rawQuery(
            { QStringLiteral("SELECT * FROM \"Timing\" WHERE \"stop_date\" IS NULL"), {} }));
        bench::await(executor.rawQuery({ QStringLiteral("SELECT * FROM \"Task\" WHERE \"internal_id\" = ?"),
                                         { running.first().value(QStringLiteral("parent_id")) } }));
    }
}

} // namespace

BENCHMARK(BM_InspectorBroadcast)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InspectorBroadcastRebuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InspectorBroadcastHolder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InspectorBroadcastFloor)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // As the program does, before any thread runs.
    SystemTimeZone::pin();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    Localization::setLocale(QStringLiteral("en"));
    Clock::setFixed(QDateTime::fromSecsSinceEpoch(kNow));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Clock::reset();
    return 0;
}

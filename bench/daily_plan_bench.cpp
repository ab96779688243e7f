// Building one day of the daily plan (its content) and the calendar markers of the visible month,
// over the generated files of 100,000 tasks: the stress profile with 1,000 of them recurring, and
// the realistic profile. Each path has its floor beside it: the bare statements of the same rows
// through the worker, without turning them into objects or rows.
#include "bench_database.h"
#include "bench_stall_meter.h"
#include "core/common/clock.h"
#include "core/common/system_time_zone.h"
#include "core/data/database/date_queries.h"
#include "core/data/database/object_kind.h"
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
#include "core/data/settings/test_device_settings.h"
#include "core/data/sync/qv_unsecure_sync_config.h"
#include "core/domain/util/data_change_notifier.h"
#include "core/domain/util/date_time_ext.h"
#include "core/presentation/navigation/route_visibility_service.h"
#include "core/presentation/widgets/lists/list_info.h"
#include "features/lists/daily_plan/get_day_list_use_case.h"
#include "features/lists/daily_plan/get_indicators_use_case.h"
#include "first_screen.h"
#include "internal/daily_plan_wiring.h"
#include "internal/service_locator.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <benchmark/benchmark.h>

namespace {

using namespace bench_database;

constexpr int kRecurring = 1000;

QDateTime today()
{
    return QDateTime::fromSecsSinceEpoch(kNow);
}

// The shared file with all but the first 1,000 recurring tasks made one-off.
const QString &databaseWithFewSeries()
{
    static const QString path = [] {
        const QString copy = folder().filePath(QStringLiteral("daily_plan.db"));
        QFile::copy(syncedDatabase(), copy);
        DatabaseDataSource source(copy);
        QCoro::waitFor(source.init());
        QCoro::waitFor(source.executor().execute(
            { QStringLiteral(
                  "UPDATE \"Task\" SET \"repetition\" = NULL WHERE \"repetition\" IS NOT NULL AND "
                  "\"internal_id\" NOT IN (SELECT \"internal_id\" FROM \"Task\" WHERE \"repetition\" "
                  "IS NOT NULL ORDER BY \"internal_id\" LIMIT ?)"),
              { kRecurring } }));
        QCoro::waitFor(source.close());
        return copy;
    }();
    return path;
}

struct DailyPlanServices
{
    explicit DailyPlanServices(const QString &path)
        : source(std::make_shared<DatabaseDataSource>(path))
    {
        Clock::setFixed(today());
        QCoro::waitFor(source->init());
        QCoro::waitFor(settings->init());
        auto &locator = ServiceLocator::instance();
        locator.registerSingleton<DataSource>(source);
        locator.registerSingleton<SyncConfig>(std::make_shared<QVUnsecureSyncConfig>(source));
        repository<TaskRepository, TaskDataRepository>();
        repository<ProjectRepository, ProjectDataRepository>();
        repository<FolderRepository, FolderDataRepository>();
        repository<ContextRepository, ContextDataRepository>();
        repository<EventRepository, EventDataRepository>();
        repository<SortingRepository, SortingDataRepository>();
        repository<ChecklistRepository, ChecklistDataRepository>();
        repository<ReminderRepository, ReminderDataRepository>();
        repository<ResourceRepository, ResourceDataRepository>();
        locator.registerSingleton<AppSettings>(settings);
        locator.registerSingleton<DeviceSettings>(std::make_shared<TestDeviceSettings>());
        locator.registerSingleton<RouteVisibilityService>(std::make_shared<RouteVisibilityService>());
        locator.registerSingleton<FileStorage>(std::make_shared<LocalFileStorage>());
        locator.registerSingleton<DataChangeNotifier>(std::make_shared<DataChangeNotifier>());
    }
    ~DailyPlanServices()
    {
        QCoro::waitFor(source->close());
        ServiceLocator::instance().reset();
        Clock::reset();
    }
    template<typename Interface, typename Implementation> void repository()
    {
        ServiceLocator::instance().registerFactory<Interface>(
            [this] { return std::make_shared<Implementation>(source); });
    }

    explicit DailyPlanServices(int profile)
        : DailyPlanServices(profile == 0 ? databaseWithFewSeries() : realisticDatabase())
    { }

    std::shared_ptr<DatabaseDataSource> source;
    std::shared_ptr<SpAppSettings> settings = std::make_shared<SpAppSettings>(folder().path());
};

} // namespace

// The content of a day and the full rows of its first screen. The arguments are the day's distance
// from today and the profile (0 stress, 1 realistic). Today
// of the stress profile lists every overdue task of the file (about 37,000); another day lists
// what is due or done on it.
static void BM_DailyPlanDayContent(benchmark::State &state)
{
    DailyPlanServices services(int(state.range(1)));
    const QDateTime day = DateTimeExt::addDays(today(), state.range(0));
    const DailyPlanDependencies dependencies = DailyPlanWiring::dependencies();
    for (auto _ : state) {
        const std::shared_ptr<const ListInfo> info =
            QCoro::waitFor(GetDayListUseCase(day, dependencies).get());
        bench_first_screen::show(info->items);
        state.counters["rows"] = double(info->items.size());
    }
}
BENCHMARK(BM_DailyPlanDayContent)->ArgsProduct({ { 0, -30, 30 }, { 0, 1 } })->Unit(benchmark::kMillisecond);

// What a day shows first: the list of its first screen, whole rows for that screen. `stall_ms` is
// the longest processor time the UI thread spent between two turns of its event loop.
static void BM_DailyPlanDayFirstScreen(benchmark::State &state)
{
    DailyPlanServices services(int(state.range(1)));
    const QDateTime day = DateTimeExt::addDays(today(), state.range(0));
    const DailyPlanDependencies dependencies = DailyPlanWiring::dependencies();
    double stall = 0;
    for (auto _ : state) {
        bench::StallMeter meter;
        const GetDayListUseCase::FirstScreen first =
            QCoro::waitFor(GetDayListUseCase(day, dependencies).getFirstScreen());
        bench_first_screen::show(first.info->items);
        stall = std::max(stall, meter.longestBusyMs());
        state.counters["rows"] = double(first.info->items.size());
        state.counters["whole"] = first.whole ? 1 : 0;
    }
    state.counters["stall_ms"] = stall;
}
BENCHMARK(BM_DailyPlanDayFirstScreen)
    ->ArgsProduct({ { 0, -30, 30 }, { 0, 1 } })
    ->Unit(benchmark::kMillisecond);

// The floor of a day: the statements of its tasks (whole, or with the third argument their keys,
// as the first screen reads them), projects, series and events, rows as read.
static void BM_DailyPlanDayContentFloor(benchmark::State &state)
{
    DailyPlanServices services(int(state.range(1)));
    const QDateTime day = DateTimeExt::addDays(today(), state.range(0));
    const DbExecutor executor = services.source->executor();
    const DayBounds bounds = DayBounds::of(day);
    for (auto _ : state) {
        const ObjectsByDateQuery tasks(objectTableOf(QVObjectType::task), day, executor, true, true);
        const ObjectsByDateQuery projects(objectTableOf(QVObjectType::project), day, executor, true, true);
        qsizetype rows =
            QCoro::waitFor(executor.execute(state.range(2) ? tasks.keyStatement() : tasks.statement()))
                .rows.size();
        rows += QCoro::waitFor(executor.execute(projects.statement())).rows.size();
        rows +=
            QCoro::waitFor(executor.execute({ QStringLiteral("SELECT * FROM Task WHERE repetition IS NOT "
                                                             "NULL AND +state IN (0, 2) AND status = 0 AND "
                                                             "start_date <= ?"),
                                              { bounds.end } }))
                .rows.size();
        rows += QCoro::waitFor(executor.execute({ QStringLiteral("SELECT * FROM Event WHERE event_date = ?"),
                                                  { bounds.start } }))
                    .rows.size();
        state.counters["rows"] = double(rows);
    }
}
BENCHMARK(BM_DailyPlanDayContentFloor)
    ->ArgsProduct({ { 0, -30, 30 }, { 0, 1 }, { 0, 1 } })
    ->Unit(benchmark::kMillisecond);

static QDateTime firstOfMonth()
{
    return DateTimeExt::startOfDay(DateTimeExt::setDay(today(), 1));
}

// The argument is the profile.
static void BM_DailyPlanMonthMarkers(benchmark::State &state)
{
    DailyPlanServices services(int(state.range(0)));
    for (auto _ : state) {
        const QSet<QDateTime> marked = QCoro::waitFor(
            GetIndicatorsUseCase(firstOfMonth(), DailyPlanWiring::dependencies().markers).get());
        state.counters["days"] = double(marked.size());
    }
}
BENCHMARK(BM_DailyPlanMonthMarkers)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The floor of the markers: the grouped count of the window, the series and their events of it.
static void BM_DailyPlanMonthMarkersFloor(benchmark::State &state)
{
    DailyPlanServices services(int(state.range(0)));
    const DbExecutor executor = services.source->executor();
    const QList<QDateTime> days = GetIndicatorsUseCase(firstOfMonth(), nullptr).windowDays();
    const DaysWithObjectsQuery due(QVObjectType::task, days.first().date(), days.last().date(),
                                   today().date(), executor);
    const qint64 first = DayBounds::of(days.first()).start;
    const qint64 last = DayBounds::of(days.last()).end;
    for (auto _ : state) {
        qsizetype rows = QCoro::waitFor(executor.execute(due.statement())).rows.size();
        rows += QCoro::waitFor(executor.execute({ QStringLiteral("SELECT * FROM Task WHERE repetition IS NOT "
                                                                 "NULL AND +state = 0 AND start_date <= ?"),
                                                  { last } }))
                    .rows.size();
        rows +=
            QCoro::waitFor(executor.execute({ QStringLiteral("SELECT * FROM Event WHERE event_date >= ? AND "
                                                             "event_date <= ?"),
                                              { first, last } }))
                .rows.size();
        state.counters["rows"] = double(rows);
    }
}
BENCHMARK(BM_DailyPlanMonthMarkersFloor)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // As the program does, before any thread runs.
    SystemTimeZone::pin();
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Building one day of the daily plan (its content) and the calendar markers of the visible month,
// over the generated file of 100,000 tasks with 1,000 of them recurring.
#include "bench_database.h"
#include "core/common/clock.h"
#include "core/common/service_locator.h"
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
#include "core/domain/util/date_time_ext.h"
#include "core/presentation/widgets/lists/list_info.h"
#include "features/lists/daily_plan/get_day_list_use_case.h"
#include "features/lists/daily_plan/get_indicators_use_case.h"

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
    DailyPlanServices()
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

    std::shared_ptr<DatabaseDataSource> source =
        std::make_shared<DatabaseDataSource>(databaseWithFewSeries());
    std::shared_ptr<SpAppSettings> settings = std::make_shared<SpAppSettings>(folder().path());
};

} // namespace

// The argument is the day's distance from today. Today lists every overdue task of the file (about
// 37,000); another day lists what is due or done on it.
static void BM_DailyPlanDayContent(benchmark::State &state)
{
    DailyPlanServices services;
    const QDateTime day = DateTimeExt::addDays(today(), state.range(0));
    for (auto _ : state) {
        const std::shared_ptr<const ListInfo> info = QCoro::waitFor(GetDayListUseCase(day).get());
        state.counters["rows"] = double(info->items.size());
    }
}
BENCHMARK(BM_DailyPlanDayContent)->Arg(0)->Arg(-30)->Arg(30)->Unit(benchmark::kMillisecond);

static void BM_DailyPlanMonthMarkers(benchmark::State &state)
{
    DailyPlanServices services;
    const QDateTime month = DateTimeExt::startOfDay(DateTimeExt::setDay(today(), 1));
    for (auto _ : state) {
        const QSet<QDateTime> marked = QCoro::waitFor(GetIndicatorsUseCase(month).get());
        state.counters["days"] = double(marked.size());
    }
}
BENCHMARK(BM_DailyPlanMonthMarkers)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

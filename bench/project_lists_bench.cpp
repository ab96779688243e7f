// The content of the project, inbox and archive screens over the generated file of 100,000 tasks:
// the largest project (5,000 tasks), an inbox of 10,000 tasks, and the archive under "all" and
// "task" after a tenth of the folders, projects and tasks were archived. Each measures the whole
// read: the use case's statements, the objects and their rows with sections and stored order.
#include "bench_database.h"
#include "bench_stall_meter.h"
#include "core/common/clock.h"
#include "core/common/device_settings.h"
#include "core/common/localization/localization.h"
#include "core/common/server_time_diff_source.h"
#include "core/common/system_time_zone.h"
#include "core/data/database/object_queries.h"
#include "core/data/database/query_support.h"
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
#include "core/data/settings/test_app_settings.h"
#include "core/data/sync/qv_unsecure_sync_config.h"
#include "core/domain/util/data_change_notifier.h"
#include "core/presentation/navigation/route_visibility_service.h"
#include "core/presentation/widgets/lists/list_info.h"
#include "features/lists/archive/archive_list_type.h"
#include "features/lists/archive/get_archive_list_usecase.h"
#include "features/lists/common/get_project_list_use_case.h"
#include "first_screen.h"
#include "internal/object_list_wiring.h"
#include "internal/service_locator.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

using namespace bench_database;

constexpr int kLargestProject = 5000;
constexpr int kInbox = 10000;
const QString kProject = uuid("project", 1); // active, not archived, in a folder

// The shared file with its first 5,000 tasks moved into one project, the next 10,000 into the
// inbox, every tenth folder, project and task archived, and every series given a start.
const QString &listsDatabase()
{
    static const QString path = [] {
        const QString copy = folder().filePath(QStringLiteral("project_lists.db"));
        QFile::remove(copy);
        QFile::copy(syncedDatabase(), copy);
        DatabaseDataSource source(copy);
        QCoro::waitFor(source.init());
        const QString project =
            QStringLiteral("(SELECT \"internal_id\" FROM \"Project\" WHERE \"uuid\" = ?)");
        QCoro::waitFor(source.executor().batch({
            { QStringLiteral("UPDATE \"Task\" SET \"parent_id\" = %1 WHERE \"internal_id\" <= ?")
                  .arg(project),
              { kProject, kLargestProject } },
            { QStringLiteral("UPDATE \"Task\" SET \"parent_id\" = %1 WHERE \"internal_id\" > ? AND "
                             "\"internal_id\" <= ?")
                  .arg(project),
              { QStringLiteral("vorn_box"), kLargestProject, kLargestProject + kInbox } },
            // The shared file's series without a start are not valid series: the rows' recurrence
            // engine refuses them, and with them the whole read.
            { QStringLiteral(
                  "UPDATE \"Task\" SET \"start_date\" = \"end_date\" - 3600 WHERE \"repetition\" IS "
                  "NOT NULL AND \"start_date\" IS NULL"),
              {} },
            { QStringLiteral("UPDATE \"Folder\" SET \"status\" = 1 WHERE \"internal_id\" % 10 = 0"), {} },
            // The two projects read above stay unarchived.
            { QStringLiteral("UPDATE \"Project\" SET \"status\" = 1 WHERE \"internal_id\" % 10 = 0 AND "
                             "\"uuid\" NOT IN (?, 'vorn_box')"),
              { kProject } },
            { QStringLiteral("UPDATE \"Task\" SET \"status\" = 1 WHERE \"internal_id\" % 10 = 0 AND "
                             "\"internal_id\" > ?"),
              { kLargestProject + kInbox } },
        }));
        QCoro::waitFor(source.close());
        return copy;
    }();
    return path;
}

struct Settings : TestAppSettings
{
    Settings()
    {
        provide(AppSettingKeys::showCompletedTasks, true);
        provide(AppSettingKeys::showCompletedProjects, true);
        provide(AppSettingKeys::showTaskStartTimes, true);
        provide(AppSettingKeys::showTaskEndTimes, true);
        provide(AppSettingKeys::showProjectNames, true);
    }
};

struct Device : DeviceSettings
{
    int firstWeekday() const override { return 0; }
    QString shortDateFormat() const override { return QStringLiteral("dd.MM.yyyy"); }
    QString longDateFormat() const override { return QStringLiteral("dd MMMM yyyy"); }
    QString timeFormat() const override { return QStringLiteral("HH:mm"); }
};

struct ListServices
{
    ListServices()
        : source(std::make_shared<DatabaseDataSource>(listsDatabase()))
    {
        Clock::setFixed(QDateTime::fromSecsSinceEpoch(kNow));
        Localization::setLocale(QStringLiteral("en"));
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
    ~ListServices()
    {
        QCoro::waitFor(source->close());
        ServiceLocator::instance().reset();
        Clock::reset();
    }

    std::shared_ptr<DatabaseDataSource> source;
};

// Also builds the full rows of the first screen, as the view does.
void countRows(benchmark::State &state, const ListInfo &list)
{
    bench_first_screen::show(list.items);
    state.counters["rows"] = double(list.items.size());
    state.counters["sections"] = double(list.sections.size());
}

// The argument says which list: 0 the largest project, 1 the inbox.
void BM_ProjectList(benchmark::State &state)
{
    ListServices services;
    const QString uuid = state.range(0) == 0 ? kProject : QStringLiteral("vorn_box");
    for (auto _ : state) {
        GetProjectListUseCase useCase(uuid, ObjectListWiring::dependencies());
        const std::shared_ptr<const ListInfo> list = QCoro::waitFor(useCase.call());
        countRows(state, *list);
    }
}
BENCHMARK(BM_ProjectList)->ArgName("inbox")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// What an opening project or inbox shows first: the list of its first screen, whole rows for that
// screen. `stall_ms` is the longest processor time the UI thread spent between two turns of its
// event loop.
void BM_ProjectListFirstScreen(benchmark::State &state)
{
    ListServices services;
    const QString uuid = state.range(0) == 0 ? kProject : QStringLiteral("vorn_box");
    double stall = 0;
    for (auto _ : state) {
        bench::StallMeter meter;
        GetProjectListUseCase useCase(uuid, ObjectListWiring::dependencies());
        const GetProjectListUseCase::FirstScreen first = QCoro::waitFor(useCase.getFirstScreen());
        countRows(state, *first.info);
        stall = std::max(stall, meter.longestBusyMs());
        state.counters["whole"] = first.whole ? 1 : 0;
    }
    state.counters["stall_ms"] = stall;
}
BENCHMARK(BM_ProjectListFirstScreen)->ArgName("inbox")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The floor of a first screen: the statements of the list's keys and series, rows as read.
void BM_ProjectListFirstScreenFloor(benchmark::State &state)
{
    ListServices services;
    const QString uuid = state.range(0) == 0 ? kProject : QStringLiteral("vorn_box");
    const DbExecutor executor = services.source->executor();
    for (auto _ : state) {
        const ChildrenQuery query(objectTableOf(QVObjectType::task), uuid,
                                  query_support::enumCodes(QList<QVObjectState> { QVObjectState::active,
                                                                                  QVObjectState::completed }),
                                  executor,
                                  query_support::enumCodes(QList<QVObjectStatus> {
                                      QVObjectStatus::defaultStatus, QVObjectStatus::cancelled }));
        qsizetype rows = QCoro::waitFor(executor.execute(query.keyStatement())).rows.size();
        rows += QCoro::waitFor(executor.execute(query.seriesStatement())).rows.size();
        state.counters["rows"] = double(rows);
    }
}
BENCHMARK(BM_ProjectListFirstScreenFloor)->ArgName("inbox")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The argument is the filter: 0 "all", 1 "task".
void BM_ArchiveList(benchmark::State &state)
{
    ListServices services;
    const ArchiveListType filter = state.range(0) == 0 ? ArchiveListType::all : ArchiveListType::task;
    for (auto _ : state) {
        GetArchiveListUsecase useCase(ObjectListWiring::dependencies());
        const std::shared_ptr<const ListInfo> list = QCoro::waitFor(useCase.call(filter));
        countRows(state, *list);
    }
}
BENCHMARK(BM_ArchiveList)->ArgName("task")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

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

// Completing one row of "today" over the stress file of 100,000 tasks, as a person does it: the time
// from the completion's announcement to the row gone from the daily plan's state. With `full` 0 the
// change names the task and the plan patches its rows; with 1 it names only the kind, and the plan
// reads the whole day again, as every change did before.
#include "bench_database.h"
#include "core/common/clock.h"
#include "core/common/device_settings.h"
#include "core/common/localization/localization.h"
#include "core/common/server_time_diff_source.h"
#include "core/common/system_time_zone.h"
#include "core/data/datasource/config_server_time_diff_source.h"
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
#include "core/data/settings/sp_app_settings.h"
#include "core/data/sync/qv_unsecure_sync_config.h"
#include "core/domain/usecases/objects/object_command_dependencies.h"
#include "core/domain/usecases/objects/toggle_object_completion_use_case.h"
#include "core/domain/util/data_change.h"
#include "core/domain/util/data_change_notifier.h"
#include "core/domain/util/date_time_ext.h"
#include "core/presentation/navigation/route_visibility_service.h"
#include "core/presentation/widgets/lists/list_info.h"
#include "features/lists/daily_plan/daily_plan_bloc.h"
#include "features/lists/daily_plan/get_day_list_use_case.h"
#include "features/lists/daily_plan/kept_day_occurrences.h"
#include "features/lists/folders/folders_bloc.h"
#include "features/lists/priority_context/priority_context_bloc.h"
#include "internal/daily_plan_wiring.h"
#include "internal/object_list_wiring.h"
#include "internal/service_locator.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEventLoop>
#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

using namespace bench_database;

QDateTime now()
{
    return QDateTime::fromSecsSinceEpoch(kNow);
}

struct Device : DeviceSettings
{
    int firstWeekday() const override { return 0; }
    QString shortDateFormat() const override { return QStringLiteral("dd.MM.yyyy"); }
    QString longDateFormat() const override { return QStringLiteral("dd MMMM yyyy"); }
    QString timeFormat() const override { return QStringLiteral("HH:mm"); }
};

// The stress file's copy with the services the daily plan reads.
struct Plan
{
    Plan()
        : path(folder().filePath(QStringLiteral("list_patch.db")))
    {
        QFile::remove(path);
        QFile::copy(syncedDatabase(), path);
        source = std::make_shared<DatabaseDataSource>(path);
        tasks = std::make_shared<TaskDataRepository>(source);
        Clock::setFixed(now());
        Localization::setLocale(QStringLiteral("en"));
        QCoro::waitFor(source->init());
        ServiceLocator &locator = ServiceLocator::instance();
        locator.registerSingleton<DataSource>(source);
        locator.registerSingleton<ServerTimeDiffSource>(std::make_shared<ConfigServerTimeDiffSource>(source));
        locator.registerSingleton<DeviceSettings>(std::make_shared<Device>());
        QCoro::waitFor(settings->init());
        locator.registerSingleton<AppSettings>(settings);
        locator.registerSingleton<DataChangeNotifier>(changes);
        locator.registerSingleton<SyncConfig>(std::make_shared<QVUnsecureSyncConfig>(source));
        locator.registerSingleton<TaskRepository>(tasks);
        locator.registerSingleton<ProjectRepository>(std::make_shared<ProjectDataRepository>(source));
        locator.registerSingleton<FolderRepository>(std::make_shared<FolderDataRepository>(source));
        locator.registerSingleton<ContextRepository>(std::make_shared<ContextDataRepository>(source));
        locator.registerSingleton<EventRepository>(std::make_shared<EventDataRepository>(source));
        locator.registerSingleton<ChecklistRepository>(std::make_shared<ChecklistDataRepository>(source));
        locator.registerSingleton<SortingRepository>(std::make_shared<SortingDataRepository>(source));
        locator.registerSingleton<ReminderRepository>(std::make_shared<ReminderDataRepository>(source));
        locator.registerSingleton<ResourceRepository>(std::make_shared<ResourceDataRepository>(source));
        locator.registerSingleton<FileStorage>(std::make_shared<LocalFileStorage>(folder().path()));
        locator.registerSingleton<RouteVisibilityService>(std::make_shared<RouteVisibilityService>());
    }
    ~Plan()
    {
        QCoro::waitFor(source->close());
        ServiceLocator::instance().reset();
        Clock::reset();
    }

    QString path;
    std::shared_ptr<DatabaseDataSource> source;
    std::shared_ptr<TaskDataRepository> tasks;
    std::shared_ptr<DataChangeNotifier> changes = std::make_shared<DataChangeNotifier>();
    std::shared_ptr<SpAppSettings> settings = std::make_shared<SpAppSettings>(folder().path());
};

// Runs the event loop until `done` holds, checked on every state change and each millisecond.
template<typename Bloc, typename Done> void waitFor(Bloc &bloc, Done done)
{
    if (done())
        return;
    QEventLoop loop;
    const auto check = [&] {
        if (done())
            loop.quit();
    };
    QObject::connect(&bloc, &BlocBase::stateChanged, &loop, check);
    QTimer poll;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, &loop, check);
    poll.start();
    loop.exec();
}

const ListInfo &shownDay(const DailyPlanBloc &bloc)
{
    static const ListInfo none;
    const auto day = bloc.state().dayData(DateTimeExt::startOfDay(now()));
    return day ? *day : none;
}

// Whether the day's open tasks show the task; done, it shows among the day's done rows.
bool showsOpen(const DailyPlanBloc &bloc, const QString &uuid)
{
    const ListInfo &day = shownDay(bloc);
    if (day.sections.isEmpty() || day.sections.first().id != QLatin1String("tasks"))
        return false;
    const int end = day.sections.size() > 1 ? day.sections[1].startIndex : int(day.items.size());
    return std::any_of(day.items.cbegin(), day.items.cbegin() + end,
                       [&](const ListItemRef &row) { return row->uuid == uuid; });
}

double medianOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

} // namespace

static void BM_TodayRowGoneAfterCompletion(benchmark::State &state)
{
    const bool full = state.range(0) != 0;
    Plan plan;
    DailyPlanBloc bloc(DailyPlanWiring::dependencies());
    bloc.add(DailyPlanRequestDataEvent { now(), true });
    waitFor(bloc, [&] { return !bloc.isBusy() && !shownDay(bloc).items.isEmpty(); });
    // The whole day takes the place of its first screen.
    const ListInfo *firstScreen = &shownDay(bloc);
    const auto wholeBy = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    waitFor(bloc,
            [&] { return &shownDay(bloc) != firstScreen || std::chrono::steady_clock::now() > wholeBy; });
    const ListInfo &day = shownDay(bloc);
    // The first one-off task of the day's open tasks: the row a person completes first.
    QString uuid;
    for (const ListItemRef &row : day.items) {
        const auto *task = dynamic_cast<const TaskItemInfo *>(row.get());
        if (task && !task->isRecurring) {
            uuid = row->uuid;
            break;
        }
    }
    QVTask task = *QCoro::waitFor(plan.tasks->getTask(uuid));
    QVTask done = task;
    done.state = QVObjectState::completed;
    done.completionDate = now().addSecs(-60);

    std::vector<double> times;
    const int reads = bloc.dayReadCount();
    for (auto _ : state) {
        state.PauseTiming();
        QCoro::waitFor(plan.tasks->saveTask(done));
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        bloc.onDataChange(full ? DataChange(QVObjectType::task) : DataChange(QVObjectType::task, uuid));
        waitFor(bloc, [&] { return !showsOpen(bloc, uuid); });
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        state.PauseTiming();
        // The row back, as it was, for the next round.
        waitFor(bloc, [&] { return !bloc.isBusy(); });
        QCoro::waitFor(plan.tasks->saveTask(task));
        bloc.onDataChange(DataChange(QVObjectType::task, uuid));
        waitFor(bloc, [&] { return showsOpen(bloc, uuid) && !bloc.isBusy(); });
        state.ResumeTiming();
    }
    state.counters["median_ms"] = medianOf(std::move(times));
    state.counters["rows"] = double(shownDay(bloc).items.size());
    state.counters["whole_reads"] = double(bloc.dayReadCount() - reads);
    bloc.close();
}
BENCHMARK(BM_TodayRowGoneAfterCompletion)
    ->ArgNames({ "full" })
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15);

// The row of `uuid` in `rows`, or null.
ListItemRef rowOf(const QList<ListItemRef> &rows, const QString &uuid)
{
    const auto found =
        std::find_if(rows.cbegin(), rows.cend(), [&](const ListItemRef &row) { return row->uuid == uuid; });
    return found == rows.cend() ? nullptr : *found;
}

// Runs the event loop until the holder has published the whole list after its first screen (or 30 s
// have passed).
template<typename Bloc> void waitForWholeList(Bloc &bloc)
{
    waitFor(bloc, [&] { return !bloc.isBusy() && !bloc.state().isLoading && !bloc.state().items.isEmpty(); });
    const auto firstScreen = bloc.state().items.constData();
    const auto wholeBy = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    waitFor(bloc, [&] {
        return bloc.state().items.constData() != firstScreen || std::chrono::steady_clock::now() > wholeBy;
    });
    waitFor(bloc, [&] { return !bloc.isBusy(); });
}

// Renaming one task of the stress file's list without a priority (37,000 rows) with the list open:
// the time from the write's announcement to the row showing its new title. With `full` 0 the change
// names the task and the list puts its row in place; with 1 it names only the kind and the list reads
// itself whole.
static void BM_WithoutPriorityRowAfterRename(benchmark::State &state)
{
    const bool full = state.range(0) != 0;
    Plan plan;
    auto &locator = ServiceLocator::instance();
    PriorityContextBloc bloc(std::nullopt,
                             { ObjectListWiring::dependencies(),
                               locator.get<ContextRepository>(),
                               { std::make_shared<DataTransactionRunner>(plan.source), plan.changes, {} } });
    bloc.add(PriorityContextRequestDataEvent {});
    waitForWholeList(bloc);
    // The first one-off task of the list.
    QString uuid;
    for (const ListItemRef &row : bloc.state().items) {
        const auto *task = dynamic_cast<const TaskItemInfo *>(row.get());
        if (task && !task->isRecurring) {
            uuid = row->uuid;
            break;
        }
    }
    const QVTask task = *QCoro::waitFor(plan.tasks->getTask(uuid));
    std::vector<double> times;
    const int reads = bloc.readCount();
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QVTask renamed = task;
        renamed.title = task.title + QStringLiteral(" %1").arg(++round);
        QCoro::waitFor(plan.tasks->saveTask(renamed));
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        bloc.onDataChange(full ? DataChange(QVObjectType::task) : DataChange(QVObjectType::task, uuid));
        waitFor(bloc, [&] {
            const ListItemRef row = rowOf(bloc.state().items, uuid);
            return row && row->title == renamed.title;
        });
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        state.PauseTiming();
        waitFor(bloc, [&] { return !bloc.isBusy(); });
        state.ResumeTiming();
    }
    state.counters["median_ms"] = medianOf(std::move(times));
    state.counters["rows"] = double(bloc.state().items.size());
    state.counters["whole_reads"] = double(bloc.readCount() - reads);
    QCoro::waitFor(plan.tasks->saveTask(task));
    bloc.close();
}
BENCHMARK(BM_WithoutPriorityRowAfterRename)
    ->ArgNames({ "full" })
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15);

// The root of the stress file's folders (10 folders, 150 projects) open while one of its projects is
// renamed (`task` 0) or one task of it is completed (`task` 1): the time from the write's
// announcement to the project's row showing its new title or task count. With `full` 1 the change
// names only the kind and the level reads itself whole.
static void BM_FolderRowAfterChange(benchmark::State &state)
{
    const bool full = state.range(0) != 0;
    const bool ofTask = state.range(1) != 0;
    Plan plan;
    const std::shared_ptr<ProjectRepository> projects = std::make_shared<ProjectDataRepository>(plan.source);
    const std::shared_ptr<TaskRepository> tasks = plan.tasks;
    FoldersBloc bloc(std::nullopt, std::nullopt, ObjectListWiring::dependencies());
    bloc.add(FoldersRequestDataEvent {});
    waitFor(bloc, [&] { return !bloc.isBusy() && !bloc.state().isLoading; });
    // The first project of the root that has open one-off tasks.
    QString projectUuid;
    QVTask task;
    for (const ListItemRef &row : bloc.state().items) {
        if (!dynamic_cast<const ProjectItemInfo *>(row.get()))
            continue;
        for (const QVTask &child : QCoro::waitFor(tasks->getTasksByParent(row->uuid))) {
            if (child.state == QVObjectState::active && child.objectStatus == QVObjectStatus::defaultStatus &&
                !child.repetition) {
                projectUuid = row->uuid;
                task = child;
                break;
            }
        }
        if (!projectUuid.isEmpty())
            break;
    }
    const QVProject project = *QCoro::waitFor(projects->getProject(projectUuid));
    std::vector<double> times;
    const int reads = bloc.readCount();
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++round;
        QVProject renamed = project;
        renamed.title = project.title + QStringLiteral(" %1").arg(round);
        QVTask changed = task;
        if (round % 2)
            changed.state = QVObjectState::completed;
        if (ofTask)
            QCoro::waitFor(plan.tasks->saveTask(changed));
        else
            QCoro::waitFor(projects->saveProject(renamed));
        const ListItemRef before = rowOf(bloc.state().items, projectUuid);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        const QVObjectType kind = ofTask ? QVObjectType::task : QVObjectType::project;
        bloc.onDataChange(full ? DataChange(kind) : DataChange(kind, ofTask ? task.uuid : projectUuid));
        waitFor(bloc, [&] {
            const ListItemRef row = rowOf(bloc.state().items, projectUuid);
            return row && row != before;
        });
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        state.PauseTiming();
        waitFor(bloc, [&] { return !bloc.isBusy(); });
        state.ResumeTiming();
    }
    state.counters["median_ms"] = medianOf(std::move(times));
    state.counters["rows"] = double(bloc.state().items.size());
    state.counters["whole_reads"] = double(bloc.readCount() - reads);
    QCoro::waitFor(plan.tasks->saveTask(task));
    QCoro::waitFor(projects->saveProject(project));
    bloc.close();
}
BENCHMARK(BM_FolderRowAfterChange)
    ->ArgNames({ "full", "task" })
    ->ArgsProduct({ { 0, 1 }, { 0, 1 } })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(16);

// "Today" of the stress file (10,000 series) read by the day list after a write of one series: one
// of its occurrences completed or that completion undone (`rename` 0), or the series renamed
// (`rename` 1). With `kept` 1 the reads share what the recurrence engine made of the day, as the
// program's reads do, so that only the written series is walked again; with 0 each read walks every
// series afresh. With `series` 0 the whole list is read, with 1 only the day's series and their
// occurrences (the part of the read that the kept walk shortens).
static void BM_TodayReadAfterSeriesWrite(benchmark::State &state)
{
    const bool renames = state.range(0) != 0;
    const bool keeps = state.range(1) != 0;
    const bool seriesOnly = state.range(2) != 0;
    Plan plan;
    const auto occurrences = std::make_shared<KeptDayOccurrences>();
    const auto dependencies = [&] {
        return keeps ? DailyPlanWiring::dependencies(occurrences) : DailyPlanWiring::dependencies();
    };
    // The day read once before: what the data layer and the kept walk start from.
    const std::shared_ptr<const ListInfo> before =
        QCoro::waitFor(GetDayListUseCase(now(), dependencies()).get());
    // The first series with an open occurrence today.
    QString uuid;
    for (const ListItemRef &row : before->items) {
        const auto *task = dynamic_cast<const TaskItemInfo *>(row.get());
        if (task && task->isRecurring) {
            uuid = row->uuid;
            break;
        }
    }
    const QVTask series = *QCoro::waitFor(plan.tasks->getTask(uuid));
    const ObjectCommandDependencies commands { std::make_shared<DataTransactionRunner>(plan.source),
                                               plan.changes,
                                               {} };
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++round;
        if (renames) {
            QVTask renamed = series;
            renamed.title = series.title + QStringLiteral(" %1").arg(round);
            QCoro::waitFor(plan.tasks->saveTask(renamed));
        } else {
            ToggleObjectCompletionUseCase command;
            command.uuid = uuid;
            command.eventType = round % 2 ? QVEventType::completed : QVEventType::cancelled;
            command.eventDate = DateTimeExt::startOfDay(now());
            QCoro::waitFor(command.call(commands));
        }
        state.ResumeTiming();
        GetDayListUseCase read(now(), dependencies());
        if (seriesOnly) {
            const RecurringTasksResult day = QCoro::waitFor(read.getRecurringTasks(now()));
            state.counters["rows"] = double(day.active.size() + day.completed.size());
        } else {
            const std::shared_ptr<const ListInfo> day = QCoro::waitFor(read.get());
            state.counters["rows"] = double(day->items.size());
        }
    }
    QCoro::waitFor(plan.tasks->saveTask(series));
}
BENCHMARK(BM_TodayReadAfterSeriesWrite)
    ->ArgNames({ "rename", "kept", "series" })
    ->ArgsProduct({ { 0, 1 }, { 0, 1 }, { 0, 1 } })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(6);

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

// The time tracker and the timeline over a month of 3,000 timings on 500 objects (400 tasks in
// projects up to four folders deep, carrying contexts, and 100 projects) in the generated file of
// 100,000 tasks. Wall time is the whole load; CPU time is what the calling (interface) thread
// spent. The floor is the bare read of the month's timing rows through the worker.
#include "bench_database.h"
#include "core/common/clock.h"
#include "core/common/device_settings.h"
#include "core/common/localization/localization.h"
#include "core/common/system_time_zone.h"
#include "core/data/repository/event_data_repository.h"
#include "core/data/repository/timing_data_repository.h"
#include "core/domain/model/qv_context.h"
#include "core/domain/model/qv_event.h"
#include "core/domain/model/qv_folder.h"
#include "core/domain/model/qv_project.h"
#include "core/domain/model/qv_task.h"
#include "core/domain/util/data_change_notifier.h"
#include "features/shared/timer/timer_dependencies.h"
#include "features/timer/time_tracker/time_tracker_bloc.h"
#include "features/timer/timeline/timeline_bloc.h"
#include "features/timer/timeline/timeline_screen.h"
#include "internal/service_locator.h"
#include "internal/timer_wiring.h"

#include <QtCore/QEventLoop>
#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace bench_database;

// Times how long the tracker, the timeline and the timeline page take to load one month, with a
// bare read of the rows as the floor. The first Tracker causes the month's timings to be added to
// a copy of the generated file; later ones open that same copy. Every benchmark function has its
// own Tracker, made before the timing loop, and builds a new holder or page in each run so that
// nothing loaded earlier is reused. The local waitFor then turns the event loop until the holder
// has settled, while QCoro::waitFor is used for single database calls. main sets the locale and
// the fixed clock that all of them share.
constexpr int kTimedTasks = 400;
constexpr int kTimedProjects = 100;
// 3000 / 500 = 6 timings for each object.
constexpr int kMonthTimings = 3000;

QDateTime monthStart()
{
    return QDate(2023, 11, 1).startOfDay();
}

// The last millisecond of the day. In whole seconds that is 23:59:59, which is why the floor
// compares with <= and not <.
QDateTime monthEnd()
{
    return QDate(2023, 11, 30).endOfDay();
}

// A copy of the generated file with the month's timings added.
const QString &trackerDatabase()
{
    // Runs once in the process, during the construction of the first Tracker and so outside any
    // timing loop.
    static const QString path = [] {
        const QString file = folder().filePath(QStringLiteral("tracker.db"));
        // QFile::copy leaves an existing file alone, and an old one would already hold these
        // timings.
        QFile::remove(file);
        QFile::copy(syncedDatabase(), file);
        DatabaseDataSource source(file);
        QCoro::waitFor(source.init());
        const DbExecutor executor = source.executor();
        // Tasks spread over the projects (and so over the folder tree), and active projects.
        const QList<QVariantMap> tasks = QCoro::waitFor(executor.rawQuery(
            { QStringLiteral("SELECT \"internal_id\" FROM \"Task\" WHERE \"internal_id\" % 250 = 0 "
                             "ORDER BY \"internal_id\" LIMIT ?"),
              { kTimedTasks } }));
        // Both queries must fill their limits, 400 tasks and 100 projects, for the indexes in the
        // loop below to fit. For the tasks, ids from 1 to 100,000 contain exactly 400 multiples of
        // 250.
        const QList<QVariantMap> projects = QCoro::waitFor(executor.rawQuery(
            { QStringLiteral("SELECT \"internal_id\" FROM \"Project\" WHERE \"state\" = 0 AND "
                             "\"parent_id\" IS NOT NULL ORDER BY \"internal_id\" LIMIT ?"),
              { kTimedProjects } }));
        std::vector<SqlStatement> statements;
        const qint64 first = monthStart().toSecsSinceEpoch();
        for (int i = 0; i < kMonthTimings; ++i) {
            // Owners 0 to 399 are tasks and 400 to 499 are projects: timing 950 has owner 450 and
            // goes to the project at index 50.
            const int owner = i % (kTimedTasks + kTimedProjects);
            const bool onTask = owner < tasks.size();
            const QVariant parent = onTask
                ? tasks.at(owner).value(QStringLiteral("internal_id"))
                : projects.at(owner - kTimedTasks).value(QStringLiteral("internal_id"));
            // Sessions of 20 to 110 minutes at working hours, some of them overlapping.
            const qint64 start = first + qint64(i % 29) * 86400 + 8 * 3600 + qint64(i % 37) * 600;
            // The parent type has to go with the id, since a task and a project may have the same
            // internal id. Timing 40 starts 11 days and 8 h 30 min after the month begins and
            // lasts 20 minutes. The latest start is 14:00 on the 29th day and the longest session
            // 110 minutes, so all of them end within the month.
            statements.push_back(insertInto(
                QStringLiteral("Timing"),
                { { QStringLiteral("uuid"), uuid("month-timing", i) },
                  { QStringLiteral("parent_id"), parent },
                  { QStringLiteral("parent_type"), int(onTask ? QVObjectType::task : QVObjectType::project) },
                  { QStringLiteral("start_date"), start },
                  { QStringLiteral("stop_date"), start + 1200 + qint64(i % 10) * 600 },
                  { QStringLiteral("state"), 0 },
                  { QStringLiteral("is_synced"), 1 },
                  { QStringLiteral("changed_date"), start } }));
        }
        QCoro::waitFor(executor.batch(std::move(statements)));
        // Closed before the path is handed out, so a Tracker opens a finished file that no other
        // data source holds.
        QCoro::waitFor(source.close());
        return file;
    }();
    return path;
}

// Fixed formats, so the work and the text do not depend on the settings of the machine.
struct Device : DeviceSettings
{
    int firstWeekday() const override { return 0; }
    QString shortDateFormat() const override { return QStringLiteral("dd.MM.yyyy"); }
    QString longDateFormat() const override { return QStringLiteral("MMMM d, yyyy"); }
    QString timeFormat() const override { return QStringLiteral("HH:mm"); }
};

// One open data source with the services the holders take. Only one may exist at a time, because
// it registers its device settings in the global ServiceLocator.
struct Tracker
{
    Tracker()
        : source(std::make_shared<DatabaseDataSource>(trackerDatabase()))
        , services { .timings = std::make_shared<TimingDataRepository>(source),
                     .changes = std::make_shared<DataChangeNotifier>(),
                     .objectByType =
                         [source = source](QVObjectType type, QString uuid) {
                             return source->getObjectByType(type, std::move(uuid));
                         },
                     .deviceSettings = std::make_shared<Device>() }
    {
        // The file is opened before the remaining read services are attached to it.
        QCoro::waitFor(source->init());
        TimerWiring::addReads(services, source, std::make_shared<EventDataRepository>(source));
        // The same settings object is offered in both ways, in the dependencies and through the
        // locator.
        ServiceLocator::instance().registerSingleton<DeviceSettings>(services.deviceSettings.shared());
    }
    // Takes the settings out of the locator first, so the next Tracker can register its own.
    ~Tracker()
    {
        ServiceLocator::instance().unregister<DeviceSettings>();
        QCoro::waitFor(source->close());
    }

    // Declared before services, whose initialiser already uses it. The lambda in services keeps
    // its own shared pointer to it.
    std::shared_ptr<DatabaseDataSource> source;
    TimerDependencies services;
};

// Runs the event loop until `done` holds. Checked on every state change and each millisecond: a
// holder is still busy while it emits its last state.
template<typename Holder, typename Done> void waitFor(Holder &bloc, Done done)
{
    // Avoids starting a loop when there is nothing left to wait for.
    if (done())
        return;
    QEventLoop loop;
    const auto check = [&] {
        if (done())
            loop.quit();
    };
    // The loop is the context object, so the connection ends with it on return. Without that, a
    // later state change would call a lambda whose captured locals are gone.
    QObject::connect(&bloc, &BlocBase::stateChanged, &loop, check);
    QTimer poll;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, &loop, check);
    poll.start();
    // There is no time limit: if the condition never holds, this does not return.
    loop.exec();
}

void BM_TrackerMonth(benchmark::State &state)
{
    Tracker tracker;
    qsizetype rows = 0;
    for (auto _ : state) {
        // A new holder for each run, so every load starts from an empty state.
        TimeTrackerBloc bloc(tracker.services);
        bloc.add(TrackerViewTypeChangedEvent { TimeTrackerViewType::month });
        // Both parts are needed: the view type shows that the event was taken up, and not being
        // busy shows that the work behind it has ended.
        waitFor(bloc, [&] { return bloc.state().viewType == TimeTrackerViewType::month && !bloc.isBusy(); });
        // Read before the holder is closed, and reported after the loop as a check on the size of
        // the load.
        rows = bloc.state().listItems.size();
        bloc.close();
    }
    state.counters["rows"] = double(rows);
}

void BM_TrackerMonthFloor(benchmark::State &state)
{
    Tracker tracker;
    const DbExecutor executor = tracker.source->executor();
    qsizetype rows = 0;
    for (auto _ : state) {
        // Bounds are passed in whole seconds, the unit in which the dates are stored.
        rows = QCoro::waitFor(
                   executor.rawQuery({ QStringLiteral("SELECT * FROM \"Timing\" WHERE \"state\" = 0 AND "
                                                      "\"start_date\" >= ? AND \"start_date\" <= ?"),
                                       { monthStart().toSecsSinceEpoch(), monthEnd().toSecsSinceEpoch() } }))
                   .size();
    }
    state.counters["timings"] = double(rows);
}

void BM_TimelineMonth(benchmark::State &state)
{
    Tracker tracker;
    qsizetype rows = 0;
    for (auto _ : state) {
        // The range and view type go in at construction, so one data request is enough to start
        // the load.
        TimelineBloc bloc(tracker.services, monthStart(), monthEnd(), TimeTrackerViewType::month);
        bloc.add(TLRequestDataEvent {});
        waitFor(bloc, [&] { return !bloc.state().isLoading && !bloc.isBusy(); });
        rows = bloc.state().items.size();
        bloc.close();
    }
    state.counters["rows"] = double(rows);
}

// The timeline page as the user opens it: the holder's load and the first screen of rows.
void BM_TimelineScreenMonth(benchmark::State &state)
{
    Tracker tracker;
    for (auto _ : state) {
        // No event is added here; the page itself has to start its load. Its destruction at the
        // end of each run falls within the measured time.
        TimelineScreen screen(tracker.services, {}, monthStart(), monthEnd(), TimeTrackerViewType::month);
        screen.resize(480, 800);
        screen.show();
        TimelineBloc &bloc = *screen.bloc();
        waitFor(bloc, [&] { return !bloc.state().isLoading && !bloc.isBusy(); });
        // Handles what the last state change left in the queue, such as layout and paint requests,
        // so that the rows count too.
        QCoreApplication::processEvents();
    }
}

} // namespace

// Run counts are left to the library, which may call each function several times; the seeded file
// is kept between those calls.
BENCHMARK(BM_TrackerMonth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrackerMonthFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TimelineMonth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TimelineScreenMonth)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // As the program does, before any thread runs.
    SystemTimeZone::pin();
    // Has to come before QApplication, which picks its platform plugin on construction. A value
    // set by the user wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    Localization::setLocale(QStringLiteral("en"));
    // Set here for the whole run, not in Tracker, so it is in force before the database is seeded
    // or any holder exists.
    Clock::setFixed(QDateTime::fromSecsSinceEpoch(kNow));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Clock::reset();
    return 0;
}

// The building of list rows. Over the generated file of 100,000 tasks: a project of 5,000 tasks
// (30% recurring with done occurrences, contexts, checklist items and attachments) read and turned
// into rows, the occurrences of 1,000 recurring tasks for one day with their rows, and the card of a
// daily task of three years beside its floor. In memory: the occurrences of 1,000 recurring tasks,
// the ordering of 5,000 tasks and the recurrence strips of 1,000 rows.
#include "bench_await.h"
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
#include "core/data/settings/test_app_settings.h"
#include "core/data/sync/qv_unsecure_sync_config.h"
#include "core/domain/model/qv_checklist.h"
#include "core/domain/model/qv_context.h"
#include "core/domain/model/qv_event.h"
#include "core/domain/model/qv_resource.h"
#include "core/domain/model/qv_task.h"
#include "core/domain/repetition/get_task_repetition_info_use_case.h"
#include "core/domain/repetition/repetition_info.h"
#include "core/domain/util/data_change_notifier.h"
#include "core/domain/util/date_time_ext.h"
#include "core/domain/util/list_sorter.h"
#include "features/lists/common/list_items_helper.h"
#include "features/lists/common/list_items_helper_mixin.h"
#include "features/shared/file_drop/file_import_queue.h"
#include "features/task_view/domain/get_task_info_use_case.h"
#include "features/task_view/domain/system_calendar.h"
#include "first_screen.h"
#include "internal/object_list_wiring.h"
#include "internal/service_locator.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QRandomGenerator>
#include <QtCore/QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace bench_database;

// The tasks divide by index: i % 10 < 3 makes 1,500 of the 5,000 recurring, i % 3 == 0 gives 1,667
// of them a checklist and i % 5 == 0 gives 1,000 an attachment. Changing this count changes the
// measured load and the ids of the tasks added after these.
constexpr int kProjectTasks = 5000;
constexpr int kDayRecurring = 1000;

// The generated dates are counted from kNow, so the clock is fixed to the same moment. With the
// real date the tasks would drift into the past and the row counts would change from day to day.
QDateTime today()
{
    return QDateTime::fromSecsSinceEpoch(kNow);
}

// Completed tasks and projects are switched on so that done rows are part of the work, and both
// times are switched on so that a row has them to show.
struct Settings : TestAppSettings
{
    Settings()
    {
        provide(AppSettingKeys::showCompletedTasks, true);
        provide(AppSettingKeys::showCompletedProjects, true);
        provide(AppSettingKeys::showTaskStartTimes, true);
        provide(AppSettingKeys::showTaskEndTimes, true);
    }
};

// Fixed answers in place of those of the machine, so the weekday and date formats do not vary with
// where the benchmark runs.
struct Device : DeviceSettings
{
    int firstWeekday() const override { return 0; }
    QString shortDateFormat() const override { return QStringLiteral("dd.MM.yyyy"); }
    QString longDateFormat() const override { return QStringLiteral("dd MMMM yyyy"); }
    QString timeFormat() const override { return QStringLiteral("HH:mm"); }
};

// The project of 5,000 tasks and the day's 1,000 recurring tasks, added to a copy of the
// generated file.
QString createListDatabase()
{
    const QString path = folder().filePath(QStringLiteral("lists.db"));
    // QFile::copy does not overwrite an existing file, so a leftover one is removed first.
    // Otherwise the inserts below would go into a file that already holds these rows.
    QFile::remove(path);
    QFile::copy(syncedDatabase(), path);
    DatabaseDataSource source(path);
    bench::await(source.init());
    // The seed is fixed, so the rows are the same on every run. Each draw moves the sequence on:
    // adding, removing or reordering a draw changes the values of everything generated after it.
    QRandomGenerator random(11);
    // The inserts are only collected here and run as one batch at the end, in this order. The
    // order matters: a task finds its project and a link finds its resource by a subquery on the
    // uuid, so the row looked up has to come first.
    std::vector<SqlStatement> statements;
    auto project = [&statements](const char *name) {
        statements.push_back(insertInto(QStringLiteral("Project"),
                                        { { QStringLiteral("uuid"), QString::fromLatin1(name) },
                                          { QStringLiteral("title"), QString::fromLatin1(name) },
                                          { QStringLiteral("state"), 0 },
                                          { QStringLiteral("type"), 0 },
                                          { QStringLiteral("icon_id"), 3 },
                                          { QStringLiteral("changed_date"), kNow },
                                          { QStringLiteral("creation_date"), kNow },
                                          { QStringLiteral("parent_id"), 5 },
                                          { QStringLiteral("is_synced"), 1 } }));
    };
    project("big-project");
    project("day-project");
    const QString daily = *repetitionToString(Repetition(RepetitionType::daily));
    const QString weekly = *repetitionToString(Repetition(RepetitionType::weekly));
    // Links and checklist items refer to a task by number, not by uuid. Task i of the big project
    // is taken to have internal id kTasks + 1 + i, which holds while the copied file has ids 1 to
    // kTasks and these tasks are the first ones inserted.
    const qint64 firstTask = kTasks + 1;
    // Adds one task that lasts the hour before its end. A recurring task is daily for an odd i and
    // weekly for an even one; the others get a null repetition. Creation dates go back one second
    // per index, so no two tasks of a project share one.
    auto task = [&](int i, const char *parent, bool recurring, qint64 end) {
        statements.push_back(insertInto(
            QStringLiteral("Task"),
            { { QStringLiteral("uuid"), uuid(parent, i) },
              { QStringLiteral("title"),
                QStringLiteral("Task number %1 with a title of usual length").arg(i) },
              { QStringLiteral("state"), 0 },
              { QStringLiteral("type"), 0 },
              { QStringLiteral("start_date"), end - 3600 },
              { QStringLiteral("end_date"), end },
              { QStringLiteral("changed_date"), kNow },
              { QStringLiteral("creation_date"), kNow - i },
              { QStringLiteral("parent_id"),
                sqlFragment(QStringLiteral("SELECT internal_id FROM Project WHERE uuid = ?"),
                            { QString::fromLatin1(parent) }) },
              { QStringLiteral("is_synced"), 1 },
              { QStringLiteral("repetition"), recurring ? QVariant(i % 2 ? daily : weekly) : QVariant() } }));
    };
    // Adds count events on consecutive days from the day of the task's end. end - end % 86400 cuts
    // the time off at midnight UTC: for an end of 10 * 86400 + 3600, event 2 falls on 12 * 86400.
    // The fifth event (e = 4) gets type 1, the others type 0.
    auto events = [&](int i, const char *parent, qint64 end, int count) {
        for (int e = 0; e < count; ++e)
            statements.push_back(
                insertInto(QStringLiteral("Event"),
                           { { QStringLiteral("uuid"), QString(uuid(parent, i) + QString::number(e)) },
                             { QStringLiteral("object_uuid"), uuid(parent, i) },
                             { QStringLiteral("event_type"), e % 5 == 4 ? 1 : 0 },
                             { QStringLiteral("event_date"), end - end % 86400 + e * 86400 },
                             { QStringLiteral("is_synced"), 1 } }));
    };
    for (int i = 0; i < kProjectTasks; ++i) {
        const bool recurring = i % 10 < 3;
        // The upper bound is excluded, so a task ends from 60 days before to 59 days after kNow,
        // at the same time of day.
        const qint64 end = kNow + qint64(random.bounded(-60, 60)) * 86400;
        task(i, "big-project", recurring, end);
        const qint64 id = firstTask + i;
        // The limit is drawn again before each pass. The first link needs a draw above 0, the
        // second above 1 and the third above 2; a fourth is impossible, as bounded(4) gives at
        // most 3. A task therefore has zero to three contexts, about 1.2 on average.
        for (int l = 0; l < int(random.bounded(4)); ++l)
            statements.push_back(
                insertInto(QStringLiteral("Contexts_Tasks"),
                           { { QStringLiteral("context_id"), 1 + qint64(random.bounded(80)) },
                             { QStringLiteral("task_id"), id } }));
        if (recurring)
            events(i, "big-project", end, int(random.bounded(6)));
        // Four items per chosen task. Numbering them i * 4 + c keeps the uuids apart: task 3 takes
        // 12 to 15 and task 6 takes 24 to 27. The first item has another state than the rest, and
        // for a recurring task the items are tied to the day of its end.
        if (i % 3 == 0)
            for (int c = 0; c < 4; ++c)
                statements.push_back(insertInto(
                    QStringLiteral("Checklist"),
                    { { QStringLiteral("uuid"), uuid("item", i * 4 + c) },
                      { QStringLiteral("title"), QStringLiteral("Item %1").arg(c) },
                      { QStringLiteral("state"), c == 0 ? 2 : 0 },
                      { QStringLiteral("parent_id"), id },
                      { QStringLiteral("changed_date"), kNow },
                      { QStringLiteral("task_date"), recurring ? QVariant(end - end % 86400) : QVariant() },
                      { QStringLiteral("is_synced"), 1 } }));
        if (i % 5 == 0) {
            // The resource goes in before its link, because the link below reads the internal id
            // of the resource by this uuid.
            statements.push_back(insertInto(
                QStringLiteral("Resource"),
                { { QStringLiteral("uuid"), uuid("resource", i) },
                  { QStringLiteral("type"), 0 },
                  { QStringLiteral("metadata"),
                    QStringLiteral(R"({"fileName":"a.pdf","originalFileName":"a%1.pdf","fileSize":3})")
                        .arg(i) },
                  { QStringLiteral("state"), 0 },
                  { QStringLiteral("changed_date"), kNow },
                  { QStringLiteral("creation_date"), kNow },
                  { QStringLiteral("is_synced"), 1 } }));
            statements.push_back(
                insertInto(QStringLiteral("Resources_Objects"),
                           { { QStringLiteral("resource_id"),
                               sqlFragment(QStringLiteral("SELECT internal_id FROM Resource WHERE uuid = ?"),
                                           { uuid("resource", i) }) },
                             { QStringLiteral("object_id"), id },
                             { QStringLiteral("object_type"), 3 } }));
        }
    }
    // These tasks ended first between 1 and 89 days before kNow, so each series has begun by the
    // day shown. They come after the big project's tasks, whose computed ids would otherwise be
    // wrong. The uuid is built from the parent name as well, so the index can start at 0 again.
    for (int i = 0; i < kDayRecurring; ++i) {
        const qint64 end = kNow - qint64(random.bounded(1, 90)) * 86400;
        task(i, "day-project", true, end);
        events(i, "day-project", end, int(random.bounded(8)));
    }
    bench::await(source.executor().batch(std::move(statements)));
    // This connection is closed before the path is returned, as the fixture then opens the same
    // file with a source of its own.
    bench::await(source.close());
    return path;
}

// Opens the list file, fixes clock and locale, and registers the services that the row code takes
// from the locator. The locator is global, so a new fixture registers its own services over those
// of the last one; two fixtures should not be alive at once.
struct ListDatabase
{
    ListDatabase()
    {
        // A function-local static: the file is built once, when the first fixture is made, and
        // later fixtures open the same file. Rows that a benchmark adds therefore stay there for
        // those that run after it.
        static const QString path = createListDatabase();
        source = std::make_shared<DatabaseDataSource>(path);
        Clock::setFixed(today());
        Localization::setLocale(QStringLiteral("en"));
        bench::await(source->init());
        ServiceLocator &locator = ServiceLocator::instance();
        // The repositories below share this one source, so their statements go through a single
        // connection that the destructor can close.
        locator.registerSingleton<DataSource>(source);
        locator.registerSingleton<ServerTimeDiffSource>(std::make_shared<ConfigServerTimeDiffSource>(source));
        locator.registerSingleton<DeviceSettings>(std::make_shared<Device>());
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
        locator.registerSingleton<FileStorage>(std::make_shared<LocalFileStorage>());
        // The dependencies are gathered from the locator, so this has to be the last step. The
        // optional lets the member stay empty until then.
        rows.emplace(ObjectListWiring::rows());
    }
    // Waits until the source is closed, so the next fixture does not open the file while this one
    // still holds it. The clock is global too and is given back for the benchmarks that set their
    // own time.
    ~ListDatabase()
    {
        bench::await(source->close());
        Clock::reset();
    }

    // Goes through the registered repository, so a call inside a timed loop counts the mapping to
    // QVTask as well as the query.
    QList<QVTask> tasksOf(const QString &projectUuid)
    {
        return bench::await(locate<TaskRepository>()->getTasksByParent(projectUuid));
    }

    std::shared_ptr<DatabaseDataSource> source;
    // Made once the services above are registered.
    std::optional<ListRowDependencies> rows;
};

// Noon leaves room in the day: makeTask adds up to seven hours, which gives 19:00 at the latest,
// so the end stays on the day drawn.
const QDateTime kToday(QDate(2024, 3, 5), QTime(12, 0));

// Makes a task in memory with dates around kToday. The index decides which dates it has: both for
// an odd i, only an end when i % 4 is 2, none when i % 4 is 0. The three draws are made whatever
// the flag, so the flag does not shift the random sequence.
QVTask makeTask(int i, QRandomGenerator &random, bool recurring)
{
    QVTask task;
    // Padding to six digits makes the text order of the uuids match the number order: task-000009
    // comes before task-000010.
    task.uuid = QStringLiteral("task-%1").arg(i, 6, 10, QLatin1Char('0'));
    task.title = QStringLiteral("Task number %1 with a title of usual length").arg(i);
    task.creationDate = kToday.addDays(-random.bounded(400)).addSecs(random.bounded(86400));
    const QDateTime end = kToday.addDays(random.bounded(-60, 60)).addSecs(3600 * random.bounded(8));
    if (i % 4)
        task.endDate = end;
    if (i % 2)
        task.startDate = end.addSecs(-3600);
    // A recurring task gets both dates whatever its index. The callers that pass true read endDate
    // without checking it.
    if (recurring) {
        task.startDate = end.addSecs(-3600);
        task.endDate = end;
        task.repetition = Repetition(i % 2 ? RepetitionType::daily : RepetitionType::weekly);
    }
    // Copied last, after the recurring branch may have replaced the dates, so the originals match
    // the final ones.
    task.originalStartDate = task.startDate;
    task.originalEndDate = task.endDate;
    return task;
}

} // namespace

// Reading the project's tasks, building every row (done rows included) and the full rows of the
// first screen.
static void BM_RowsOfAProjectOf5000Tasks(benchmark::State &state)
{
    // Opening the database, and building the file the first time, happens before the loop and is
    // not timed.
    ListDatabase database;
    for (auto _ : state) {
        // A new helper for each pass, so nothing it might keep from one pass makes the next one
        // cheaper.
        ListItemsHelperMixin helper(*database.rows);
        const QList<QVTask> tasks = database.tasksOf(QStringLiteral("big-project"));
        const ListItemsResult rows =
            bench::await(helper.prepareTaskListItems(tasks, { .includeParentInfo = true }));
        // Only the active rows go to the first screen. The done rows are built by the call above
        // and just counted.
        bench_first_screen::show(rows.activeItems);
        // Counters are assigned, not added up, so the report shows the rows of one pass and not a
        // sum that grows with the number of passes.
        state.counters["active"] = double(rows.activeItems.size());
        state.counters["done"] = double(rows.completedItems.size());
    }
}
BENCHMARK(BM_RowsOfAProjectOf5000Tasks)->Unit(benchmark::kMillisecond);

// The occurrences of 1,000 recurring tasks with their events, then their rows for the day.
static void BM_OccurrencesOf1000RecurringTasksForOneDay(benchmark::State &state)
{
    ListDatabase database;
    // Read once outside the loop: the time covers the events, the occurrences and the rows, but
    // not the reading of the tasks.
    const QList<QVTask> tasks = database.tasksOf(QStringLiteral("day-project"));
    for (auto _ : state) {
        ListItemsHelperMixin helper(*database.rows);
        const ObjectsResult<QVTask> prepared = bench::await(helper.prepareTaskList(tasks));
        // Only the active occurrences become rows here. The done ones count in the occurrences
        // counter, which is why it can be higher than the rows counter.
        const QList<ListItemRef> rows =
            bench::await(helper.mapToTaskListItems(prepared.active, { .dayDate = today() }));
        bench_first_screen::show(rows);
        state.counters["occurrences"] = double(prepared.active.size() + prepared.completed.size());
        state.counters["rows"] = double(rows.size());
    }
}
BENCHMARK(BM_OccurrencesOf1000RecurringTasksForOneDay)->Unit(benchmark::kMillisecond);

// The day's recurring tasks, each with up to eight done occurrences, become their done copies and
// the task on its first open occurrence.
static void BM_OccurrencesOf1000RecurringTasks(benchmark::State &state)
{
    // The tasks are spread around kToday, so the clock has to stand there too; otherwise which
    // occurrence is open would depend on the date of the run.
    Clock::setFixed(kToday);
    QRandomGenerator random(5);
    QList<QVTask> tasks;
    QHash<QString, QList<QVEvent>> events;
    for (int i = 0; i < 1000; ++i) {
        QVTask task = makeTask(i, random, true);
        const QDateTime day = task.endDate->date().startOfDay();
        // Here the count is drawn once, before the first pass: zero to seven events. A task that
        // draws zero gets no entry in the hash.
        for (int e = 0, count = int(random.bounded(8)); e < count; ++e) {
            QVEvent event;
            event.objectUuid = task.uuid;
            event.type = e % 5 == 4 ? QVEventType::skipped : QVEventType::completed;
            // The step follows the rule makeTask gives the same index, daily for odd and weekly
            // for even, so each event lands on an occurrence. For a weekly task ending on 5 March,
            // event 2 falls on 19 March.
            event.date = day.addDays(e * (i % 2 ? 1 : 7));
            events[task.uuid].append(event);
        }
        tasks.append(task);
    }
    for (auto _ : state) {
        // Takes tasks and events straight from memory, so this is the cost of working out the
        // occurrences without any database.
        const ObjectsResult<QVTask> result = ListItemsHelper::prepareTaskList(tasks, events);
        state.counters["active"] = double(result.active.size());
        state.counters["done"] = double(result.completed.size());
    }
    Clock::reset();
}
BENCHMARK(BM_OccurrencesOf1000RecurringTasks)->Unit(benchmark::kMillisecond);

// A project's 5,000 tasks ordered by the default rule and by a manual order naming half of them.
static void BM_OrderOf5000Tasks(benchmark::State &state)
{
    QRandomGenerator random(3);
    QList<QVTask> tasks;
    for (int i = 0; i < 5000; ++i)
        tasks.append(makeTask(i, random, false));
    QVSorting manual;
    manual.type = QVSortingType::manually;
    // The list is optional and has to be given a value before the loop below writes to it.
    manual.listItems = QStringList();
    // Names the 2,500 tasks with an even index. Prepending puts them in reverse, from task 4998
    // down to task 0, so the manual order differs from the order of the input, and the odd tasks
    // have no place in it.
    for (int i = 0; i < 5000; i += 2)
        manual.listItems->prepend(tasks[i].uuid);
    // Argument 0 runs the default rule with no sorting at all, argument 1 the manual order. Both
    // sort the same tasks.
    const std::optional<QVSorting> sorting = state.range(0) ? std::optional(manual) : std::nullopt;
    for (auto _ : state) {
        // Each pass starts from the same unsorted list; sorting an already sorted one would
        // measure something else. The copy shares its data until the first write, so the real
        // copying falls inside the timed part.
        QList<QVTask> list = tasks;
        ListSorter::sort(list, {}, sorting);
        benchmark::DoNotOptimize(list.data());
    }
}
BENCHMARK(BM_OrderOf5000Tasks)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The strips of 1,000 recurring rows, in memory: what a row shows of its recurrence, no counts and
// no titles of the card. Goal: under 20 ms.
static void BM_StripsOf1000RecurringRows(benchmark::State &state)
{
    Clock::setFixed(kToday);
    QRandomGenerator random(7);
    QList<QVTask> tasks;
    QHash<QString, QList<QVEvent>> events;
    for (int i = 0; i < 1000; ++i) {
        QVTask task = makeTask(i, random, true);
        const QDateTime day = task.endDate->date().startOfDay();
        // Six events going back from the day of the end, at the step of the task's own rule: a
        // daily task reaches 5 days back, a weekly one 35. Events 0 and 3 are skipped, the other
        // four completed.
        for (int e = 0; e < 6; ++e) {
            QVEvent event;
            event.objectUuid = task.uuid;
            event.type = e % 3 ? QVEventType::completed : QVEventType::skipped;
            event.date = day.addDays(-e * (i % 2 ? 1 : 7));
            events[task.uuid].append(event);
        }
        tasks.append(task);
    }
    for (auto _ : state) {
        qsizetype indicators = 0;
        for (const QVTask &task : std::as_const(tasks))
            indicators +=
                GetTaskRepetitionInfoUseCase(task, events.value(task.uuid)).call().indicators.size();
        // The sum exists only to use the results, so the compiler cannot drop the calls.
        benchmark::DoNotOptimize(indicators);
    }
    Clock::reset();
}
BENCHMARK(BM_StripsOf1000RecurringRows)->Unit(benchmark::kMillisecond);

namespace {

// A daily task three years old (1,000 events, 30 checklist items on its open occurrence, 40
// attachments, 5 contexts, 3 reminders) added to the database. The benchmark runner calls a benchmark more
// than once on the same file: each call seeds a task of its own.
QVTask seedThreeYearDailyTask(ListDatabase &database)
{
    // Shared by both card benchmarks, so their uuids never meet in one process. Starting at 1
    // again in the next process is fine, as the list file is then made anew.
    static int round = 0;
    const QString seed = QString::number(++round);
    const QDateTime first = kToday.addDays(-1000);
    QVTask task;
    task.uuid = QStringLiteral("card-task-") + seed;
    task.title = QStringLiteral("A daily task of three years");
    // The task joins the project whose rows are measured above. That benchmark is registered
    // earlier and so runs first, before this task can add to its counts.
    task.parentUuid = QStringLiteral("big-project");
    task.creationDate = first;
    task.startDate = first.addSecs(-3600);
    task.endDate = first;
    task.originalStartDate = task.startDate;
    task.originalEndDate = task.endDate;
    task.repetition = Repetition(RepetitionType::daily);
    for (int c = 0; c < 5; ++c) {
        QVContext context;
        context.uuid = QStringLiteral("card-context-%1-%2").arg(seed).arg(c);
        context.title = context.uuid;
        context.creationDate = first;
        bench::await(database.source->saveObject(context));
        task.contextUuids.append(context.uuid);
    }
    // Reminders and attachments are linked by this number, events and checklist items by the uuid.
    // It also goes back to the caller with the task, and the floor benchmark reads it without a
    // check.
    task.internalId = bench::await(database.source->saveObject(task));
    for (int e = 0; e < 1000; ++e) {
        QVEvent event;
        event.objectUuid = task.uuid;
        // Every seventh event, starting with the first, is skipped: 143 skipped and 857 completed.
        event.type = e % 7 ? QVEventType::completed : QVEventType::skipped;
        // The days are added to the date and only then turned into a time, so each event sits at
        // the start of its own day even where the clocks change.
        event.date = first.date().addDays(e).startOfDay();
        bench::await(database.source->saveObject(event));
    }
    // The events cover every day up to yesterday: today's occurrence is the open one.
    for (int c = 0; c < 30; ++c) {
        QVChecklist item;
        item.uuid = QStringLiteral("card-item-%1-%2").arg(seed).arg(c);
        item.title = item.uuid;
        item.parentUuid = task.uuid;
        item.taskDate = kToday.date().startOfDay();
        item.creationDate = first;
        bench::await(database.source->saveObject(item));
    }
    // A custom reminder in two days and two before the start and the end.
    std::vector<SqlStatement> reminders;
    // r = 0 is the custom one, with a date and no offset. r = 1 has an offset of 15 from the start
    // and r = 2 one of 30 from the end, both with no date. The columns a kind does not use are
    // null.
    for (int r = 0; r < 3; ++r)
        reminders.push_back(insertInto(
            QStringLiteral("Reminder"),
            { { QStringLiteral("object_id"), *task.internalId },
              { QStringLiteral("object_type"), enumCode(QVObjectType::task) },
              { QStringLiteral("type"), enumCode(r ? QVReminderType::offset : QVReminderType::custom) },
              { QStringLiteral("date_type"),
                r ? QVariant(enumCode(r == 1 ? QVDateType::start : QVDateType::end)) : QVariant() },
              { QStringLiteral("offset"), r ? QVariant(15 * r) : QVariant() },
              { QStringLiteral("date_time"),
                r ? QVariant() : QVariant(DateTimeExt::secondsSinceEpochUtc(kToday.addDays(2))) },
              { QStringLiteral("state"), 0 },
              { QStringLiteral("changed_date"), kNow },
              { QStringLiteral("creation_date"), kNow },
              { QStringLiteral("is_synced"), 1 } }));
    bench::await(database.source->executor().batch(std::move(reminders)));
    // Every fourth attachment is an image: 10 images and 30 files. Only rows are written here; no
    // file is put on disk.
    for (int r = 0; r < 40; ++r) {
        const QString name = QStringLiteral("attachment-%1.%2")
                                 .arg(r)
                                 .arg(r % 4 == 0 ? QStringLiteral("png") : QStringLiteral("pdf"));
        QVResource resource(r % 4 == 0 ? QVResourceType::image : QVResourceType::file, first,
                            QVFileResource::encodeMetaData(name, QStringLiteral("1_") + name, 100),
                            std::nullopt);
        resource.uuid = QStringLiteral("card-resource-%1-%2").arg(seed).arg(r);
        const qint64 id = bench::await(database.source->saveObject(resource));
        // The link needs the id that saving the resource has just returned, so the two steps
        // cannot be swapped.
        bench::await(ResourceDataRepository(database.source)
                         .saveResourceRelation(*task.internalId, QVObjectType::task, id));
    }
    return task;
}

} // namespace

// The card of a daily task three years old (1,000 events, 30 checklist items, 40 attachments, 5
// contexts, reminders) read on the 100,000-task database. Goal: under 15 ms.
static void BM_CardReadOfAThreeYearDailyTask(benchmark::State &state)
{
    ListDatabase database;
    // An empty folder of this run for the storage, removed with its contents when the benchmark
    // ends.
    QTemporaryDir store;
    const QVTask task = seedThreeYearDailyTask(database);
    const auto transactions = std::make_shared<DataTransactionRunner>(database.source);
    const auto storage = std::make_shared<LocalFileStorage>(store.path());
    const auto settings = std::make_shared<TestAppSettings>();
    const auto changes = std::make_shared<DataChangeNotifier>();
    // The same transactions, storage, settings and change notifier are handed to the card and to
    // its nested groups, so the parts work on one set of services and one connection.
    const TaskViewDependencies services {
        .transactions = transactions,
        .reminders = std::make_shared<ReminderDataRepository>(database.source),
        .storage = storage,
        .settings = settings,
        .deviceSettings = database.rows->deviceSettings,
        .commands = { .transactions = transactions, .changes = changes },
        .imports = { .storage = storage,
                     .transactions = transactions,
                     .changes = changes,
                     .queue = std::make_shared<FileImportQueue>(),
                     .settings = settings },
        .calendar = std::make_shared<SystemCalendar>(),
    };
    for (auto _ : state) {
        std::optional<TaskInfo> info;
        // The coroutine uses the lambda's captures, so the lambda has to live until it ends. It is
        // a temporary that lasts to the end of this statement, and the wait finishes before that,
        // with info filled for the lines below.
        bench::await(
            [&]() -> QCoro::Task<> { info = co_await GetTaskInfoUseCase(services, task.uuid).call(); }());
        state.counters["attachments"] = double(info->files.size() + info->images.size());
        state.counters["checklist"] = double(info->checklistInfoList.size());
        // Counts the lines of the title: two line breaks make three. Without a title the counter
        // is 0.
        state.counters["reminders"] =
            double(info->remindersTitle ? info->remindersTitle->count(QLatin1Char('\n')) + 1 : 0);
    }
}
BENCHMARK(BM_CardReadOfAThreeYearDailyTask)->Unit(benchmark::kMillisecond);

// The floor of the card: the bare statements of the same rows through the worker (the task, its
// parent, events, attachments with their links, contexts, reminders, the checklist and its order).
static void BM_CardReadFloor(benchmark::State &state)
{
    ListDatabase database;
    const QVTask task = seedThreeYearDailyTask(database);
    const qint64 id = *task.internalId;
    // Prepared once, so the loop times only running the statements and fetching rows. The context
    // uuids travel as one JSON array in a single parameter, which keeps the statement text the
    // same for any number of contexts.
    const QList<SqlStatement> statements = {
        { QStringLiteral("SELECT * FROM \"Task\" WHERE \"uuid\" = ?"), { task.uuid } },
        { QStringLiteral("SELECT * FROM \"Project\" WHERE \"uuid\" = ?"), { *task.parentUuid } },
        { QStringLiteral("SELECT * FROM \"Event\" WHERE \"object_uuid\" = ? AND \"event_type\" IN (0, 1)"),
          { task.uuid } },
        { QStringLiteral(
              "SELECT * FROM \"Resource\" JOIN \"Resources_Objects\" ON "
              "\"Resources_Objects\".\"resource_id\" = \"Resource\".\"internal_id\" WHERE "
              "\"Resources_Objects\".\"object_id\" = ? AND \"Resources_Objects\".\"object_type\" = 3"),
          { id } },
        { QStringLiteral("SELECT * FROM \"Context\" WHERE \"uuid\" IN (SELECT value FROM json_each(?))"),
          { QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(task.contextUuids)).toJson()) } },
        { QStringLiteral("SELECT * FROM \"Reminder\" WHERE \"object_id\" = ?"), { id } },
        { QStringLiteral("SELECT * FROM \"Checklist\" WHERE \"parent_id\" = ?"), { id } },
        { QStringLiteral("SELECT * FROM \"Sorting\" WHERE \"list_id\" = ?"), { task.uuid } },
    };
    for (auto _ : state) {
        int rows = 0;
        // One statement after another, each waited for before the next. The sum is a check on the
        // seeding: 1 task, 1 project, 40 attachments, 5 contexts, 3 reminders and 30 checklist
        // items make 80, and the events come on top.
        for (const SqlStatement &statement : statements)
            rows += int(bench::await(database.source->executor().rawQuery(statement)).size());
        state.counters["rows"] = double(rows);
    }
}
BENCHMARK(BM_CardReadFloor)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // As the program does, before any thread runs.
    SystemTimeZone::pin();
    // Made before any benchmark runs and kept until main returns, as Qt's event handling needs an
    // application object while the benchmarks wait for their results.
    QCoreApplication application(argc, argv);
    // Takes the benchmark library's own flags, such as a filter, out of the arguments; it has to
    // come before the run for them to have an effect.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}

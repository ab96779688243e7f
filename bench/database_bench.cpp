// The database paths that grow with the data: opening a file of 100,000 tasks, saving one task with
// three contexts into it, and reading 10,000 unsynchronised objects for the sync.
#include "core/data/database/object_queries.h"
#include "core/data/datasource/database_data_source.h"
#include "core/domain/model/repetition.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QRandomGenerator>
#include <QtCore/QTemporaryDir>
#include <benchmark/benchmark.h>
#include <qcoro/qcorotask.h>

namespace {

constexpr int kTasks = 100000;
constexpr int kFolders = 40;
constexpr int kProjects = 1500;
constexpr int kContexts = 60; // besides the twenty system contexts
constexpr qint64 kNow = 1700000000;

QString uuid(const char *prefix, int i)
{
    return QStringLiteral("%1-%2").arg(QLatin1String(prefix)).arg(i, 8, 10, QLatin1Char('0'));
}

SqlStatement insertInto(const QString &table, const ColumnMap &values)
{
    return SqlGenerator::instance().insertInto(table, values);
}

// A file holding what a heavy user has after some years: nested folders, projects in them, own
// contexts in a tree, 100,000 tasks of which a tenth recur, most of them done, about one and a half
// context links per task, and timings. `synced` tells whether the objects are marked synchronised.
QString createDatabase(const QString &path, bool synced)
{
    DatabaseDataSource source(path);
    QCoro::waitFor(source.init());
    QRandomGenerator random(42);
    std::vector<SqlStatement> statements;
    const int isSynced = synced ? 1 : 0;

    for (int i = 0; i < kFolders; ++i)
        statements.push_back(insertInto(
            QStringLiteral("Folder"),
            { { QStringLiteral("uuid"), uuid("folder", i) },
              { QStringLiteral("title"), QStringLiteral("Folder %1").arg(i) },
              { QStringLiteral("state"), 0 },
              { QStringLiteral("icon_id"), i % 12 },
              { QStringLiteral("type"), 0 },
              { QStringLiteral("creation_date"), kNow - 86400 * 700 },
              { QStringLiteral("changed_date"), kNow - 86400 * 300 },
              // The first ten are top-level, every other one lies in an earlier folder (up to 4 deep).
              { QStringLiteral("parent_id"), i < 10 ? QVariant() : QVariant(qint64(4 + (i - 10) / 2)) },
              { QStringLiteral("is_synced"), isSynced } }));
    for (int i = 0; i < kContexts; ++i)
        statements.push_back(
            insertInto(QStringLiteral("Context"),
                       { { QStringLiteral("title"), QStringLiteral("Context %1").arg(i) },
                         { QStringLiteral("state"), 0 },
                         { QStringLiteral("type"), 0 },
                         { QStringLiteral("changed_date"), kNow },
                         { QStringLiteral("creation_date"), kNow },
                         { QStringLiteral("uuid"), uuid("context", i) },
                         { QStringLiteral("parent_id"), i < 20 ? QVariant() : QVariant(21 + i % 20) },
                         { QStringLiteral("is_synced"), isSynced } }));
    for (int i = 0; i < kProjects; ++i)
        statements.push_back(insertInto(
            QStringLiteral("Project"),
            { { QStringLiteral("uuid"), uuid("project", i) },
              { QStringLiteral("title"), QStringLiteral("Project %1").arg(i) },
              { QStringLiteral("state"), i % 5 == 0 ? 2 : 0 },
              { QStringLiteral("type"), 0 },
              { QStringLiteral("icon_id"), i % 30 },
              { QStringLiteral("changed_date"), kNow - i },
              { QStringLiteral("creation_date"), kNow - 86400 * 400 },
              { QStringLiteral("parent_id"), i % 10 == 0 ? QVariant() : QVariant(qint64(4 + i % kFolders)) },
              { QStringLiteral("is_synced"), isSynced },
              { QStringLiteral("status"), i % 17 == 0 ? 1 : 0 } }));

    const QString daily = *repetitionToString(Repetition(RepetitionType::daily));
    const QString weekdays = *repetitionToString(Repetition(RepetitionType::byDaysOfWeek, 1, 0, { 1, 3, 5 }));
    for (int i = 0; i < kTasks; ++i) {
        const bool recurring = i % 10 == 0;
        const bool done = !recurring && i % 3 != 0;
        const qint64 end = kNow + qint64(random.bounded(-400, 60)) * 86400;
        statements.push_back(
            insertInto(QStringLiteral("Task"),
                       { { QStringLiteral("uuid"), uuid("task", i) },
                         { QStringLiteral("title"),
                           QStringLiteral("Task number %1 with a title of usual length").arg(i) },
                         { QStringLiteral("memo"),
                           i % 4 == 0 ? QVariant(QStringLiteral("Some notes about it")) : QVariant() },
                         { QStringLiteral("state"), done ? 2 : 0 },
                         { QStringLiteral("type"), 0 },
                         { QStringLiteral("start_date"), i % 2 ? QVariant(end - 3600) : QVariant() },
                         { QStringLiteral("end_date"), end },
                         { QStringLiteral("changed_date"), kNow - i },
                         { QStringLiteral("creation_date"), end - 86400 * 5 },
                         { QStringLiteral("completion_date"), done ? QVariant(end) : QVariant() },
                         { QStringLiteral("parent_id"), 3 + qint64(random.bounded(kProjects)) },
                         { QStringLiteral("is_synced"), isSynced },
                         { QStringLiteral("favorite"), i % 50 == 0 ? 1 : 0 },
                         { QStringLiteral("repetition"),
                           recurring ? QVariant(i % 20 ? daily : weekdays) : QVariant() } }));
        const int links = int(random.bounded(4)); // 0 to 3
        for (int l = 0; l < links; ++l)
            statements.push_back(
                insertInto(QStringLiteral("Contexts_Tasks"),
                           { { QStringLiteral("context_id"), 1 + qint64(random.bounded(20 + kContexts)) },
                             { QStringLiteral("task_id"), i + 1 } }));
        if (i % 8 == 0)
            statements.push_back(insertInto(QStringLiteral("Timing"),
                                            { { QStringLiteral("uuid"), uuid("timing", i) },
                                              { QStringLiteral("parent_id"), i + 1 },
                                              { QStringLiteral("parent_type"), 3 },
                                              { QStringLiteral("start_date"), end - 7200 },
                                              { QStringLiteral("stop_date"), end - 3600 },
                                              { QStringLiteral("state"), 0 },
                                              { QStringLiteral("is_synced"), isSynced },
                                              { QStringLiteral("changed_date"), end } }));
    }
    QCoro::waitFor(source.executor().batch(std::move(statements)));
    QCoro::waitFor(source.close());
    return path;
}

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

const QString &syncedDatabase()
{
    static const QString path = createDatabase(folder().filePath(QStringLiteral("synced.db")), true);
    return path;
}

ColumnMap taskRow(qint64 internalId, int round)
{
    return { { QStringLiteral("uuid"), uuid("task", int(internalId) - 1) },
             { QStringLiteral("title"), QStringLiteral("Edited %1").arg(round) },
             { QStringLiteral("state"), 0 },
             { QStringLiteral("type"), 0 },
             { QStringLiteral("internal_id"), internalId },
             { QStringLiteral("parent_id"),
               sqlFragment(QStringLiteral("SELECT \"internal_id\" FROM \"Project\" WHERE \"uuid\" = ?"),
                           { uuid("project", 7) }) },
             { QStringLiteral("creation_date"), kNow },
             { QStringLiteral("changed_date"), kNow + round },
             { QStringLiteral("is_synced"), 0 } };
}

} // namespace

static void BM_OpenDatabaseOf100kTasks(benchmark::State &state)
{
    const QString path = syncedDatabase();
    for (auto _ : state) {
        DatabaseDataSource source(path);
        QCoro::waitFor(source.init());
        // The first read after opening, as the start-up's first list does.
        benchmark::DoNotOptimize(QCoro::waitFor(
            source.executor().rawQuery({ QStringLiteral("SELECT COUNT(*) FROM Task WHERE state = 0"), {} })));
        QCoro::waitFor(source.close());
    }
}
BENCHMARK(BM_OpenDatabaseOf100kTasks)->Unit(benchmark::kMillisecond);

static void BM_SaveTaskWithThreeContexts(benchmark::State &state)
{
    DatabaseDataSource source(syncedDatabase());
    QCoro::waitFor(source.init());
    const QStringList contexts = { uuid("context", 3), QStringLiteral("priority2"), QStringLiteral("red") };
    int round = 0;
    for (auto _ : state) {
        const qint64 internalId = 1 + (round * 7919) % kTasks;
        benchmark::DoNotOptimize(
            QCoro::waitFor(source.saveObjectRow(QVObjectType::task, taskRow(internalId, ++round), contexts)));
    }
    QCoro::waitFor(source.close());
}
BENCHMARK(BM_SaveTaskWithThreeContexts)->Unit(benchmark::kMillisecond);

// 10,000 unsynchronised tasks (every tenth) in the 100,000-task file, with their contexts.
static void BM_TasksToSync(benchmark::State &state)
{
    DatabaseDataSource source(syncedDatabase());
    QCoro::waitFor(source.init());
    QCoro::waitFor(source.executor().execute(
        { QStringLiteral("UPDATE Task SET is_synced = 0 WHERE internal_id % 10 = 0"), {} }));
    for (auto _ : state) {
        ObjectsToSync query(*ObjectTable::forCode(3), false, source.executor());
        const auto rows = QCoro::waitFor(query.get());
        state.counters["objects"] = double(rows.size());
        benchmark::DoNotOptimize(rows);
    }
    QCoro::waitFor(source.executor().execute({ QStringLiteral("UPDATE Task SET is_synced = 1"), {} }));
    QCoro::waitFor(source.close());
}
BENCHMARK(BM_TasksToSync)->Unit(benchmark::kMillisecond);

// 10,000 unsynchronised projects nested in the folder tree, read with their depth.
static void BM_ProjectsToSyncWithLevel(benchmark::State &state)
{
    static const QString path = [] {
        const QString file = folder().filePath(QStringLiteral("projects.db"));
        DatabaseDataSource source(file);
        QCoro::waitFor(source.init());
        std::vector<SqlStatement> statements;
        for (int i = 0; i < kFolders; ++i)
            statements.push_back(
                insertInto(QStringLiteral("Folder"),
                           { { QStringLiteral("uuid"), uuid("folder", i) },
                             { QStringLiteral("title"), QStringLiteral("F") },
                             { QStringLiteral("state"), 0 },
                             { QStringLiteral("icon_id"), 0 },
                             { QStringLiteral("type"), 0 },
                             { QStringLiteral("creation_date"), kNow },
                             { QStringLiteral("changed_date"), kNow },
                             { QStringLiteral("parent_id"),
                               i < 10 ? QVariant() : QVariant(qint64(4 + (i - 10) / 2)) } }));
        for (int i = 0; i < 10000; ++i)
            statements.push_back(insertInto(QStringLiteral("Project"),
                                            { { QStringLiteral("uuid"), uuid("project", i) },
                                              { QStringLiteral("title"), QStringLiteral("P") },
                                              { QStringLiteral("state"), 0 },
                                              { QStringLiteral("type"), 0 },
                                              { QStringLiteral("icon_id"), 0 },
                                              { QStringLiteral("changed_date"), kNow },
                                              { QStringLiteral("creation_date"), kNow },
                                              { QStringLiteral("parent_id"), qint64(4 + i % kFolders) } }));
        QCoro::waitFor(source.executor().batch(std::move(statements)));
        QCoro::waitFor(source.close());
        return file;
    }();
    DatabaseDataSource source(path);
    QCoro::waitFor(source.init());
    for (auto _ : state) {
        ObjectsToSync query(*ObjectTable::forCode(2), true, source.executor());
        const auto rows = QCoro::waitFor(query.get());
        state.counters["objects"] = double(rows.size());
        benchmark::DoNotOptimize(rows);
    }
    QCoro::waitFor(source.close());
}
BENCHMARK(BM_ProjectsToSyncWithLevel)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}

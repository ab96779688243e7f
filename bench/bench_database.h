/*
 * Writes generated task files once per process and hands out their paths. The two database
 * functions fill a file on their first call, through createDatabase, in the temporary directory
 * that folder() owns, and later calls return the stored path. createDatabase queues all inserts,
 * parents before children, and runs them as one batch. Rows refer to each other by ids computed
 * from the loop index, so the insert order and the rows that init() leaves in a new file matter.
 * The waits run an event loop, so a QCoreApplication must exist first.
 */
#pragma once

// The generated database that the benchmarks share: what a heavy user has after some years.
#include "core/data/datasource/database_data_source.h"
#include "core/domain/model/repetition.h"

#include <QtCore/QRandomGenerator>
#include <QtCore/QTemporaryDir>
#include <qcoro/qcorotask.h>

namespace bench_database {

constexpr int kTasks = 100000;
constexpr int kFolders = 40;
constexpr int kProjects = 1500;
constexpr int kContexts = 60; // besides the twenty system contexts
// A fixed present for the dates below. Benchmarks that depend on today set Clock to the same
// value; with the real time, tasks would drift from upcoming to overdue between runs.
constexpr qint64 kNow = 1700000000;

// Pads the number to eight digits: prefix "task" and 42 give task-00000042. Benchmarks can thus
// find a row again by prefix and index.
inline QString uuid(const char *prefix, int i)
{
    return QStringLiteral("%1-%2").arg(QLatin1String(prefix)).arg(i, 8, 10, QLatin1Char('0'));
}

inline SqlStatement insertInto(const QString &table, const ColumnMap &values)
{
    return SqlGenerator::instance().insertInto(table, values);
}

// How the 100,000 tasks are spread. Stress: a tenth recur, two thirds of the others are done and a
// third are open, most of them overdue. Realistic: about 97 % done, about 300 overdue, about 300
// active recurring series, the rest open within the next two months.
enum class Profile { stress, realistic };

// A file holding what a heavy user has after some years: nested folders, projects in them, own
// contexts in a tree, 100,000 tasks, about one and a half context links per task, and timings.
// `synced` tells whether the objects are marked synchronised.
inline QString createDatabase(const QString &path, bool synced, Profile profile = Profile::stress)
{
    DatabaseDataSource source(path);
    QCoro::waitFor(source.init());
    // The fixed seed repeats the same dates, projects and links in each build of a profile. Adding
    // or moving a draw changes the values drawn after it.
    QRandomGenerator random(42);
    std::vector<SqlStatement> statements;
    const int isSynced = synced ? 1 : 0;

    // The parent arithmetic takes the first folder inserted here to have id 4: i = 10 and 11 go
    // under 4, i = 39 under 4 + 29 / 2 = 18.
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
    // From i = 20 on the parents are ids 21 to 40, the first twenty contexts made here, given that
    // the system contexts hold 1 to 20.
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
    // Multiples of ten are top-level and, being multiples of five too, have state 2. The others
    // spread over the folders: i = 57 gets parent 4 + 17 = 21.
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
        // Stress: i = 30 recurs, 31 is done, 33 is open. In all 10,000 series, 60,000 done and
        // 30,000 open tasks.
        bool recurring = i % 10 == 0;
        bool done = !recurring && i % 3 != 0;
        // The upper bound is exclusive, so this is 400 days back to 59 ahead. The realistic
        // profile makes this draw too and then replaces it.
        qint64 end = kNow + qint64(random.bounded(-400, 60)) * 86400;
        // Realistic: 301 series, 3,031 open tasks (304 of them overdue) and 96,668 done. i = 331
        // is open and overdue, as 331 / 33 = 10; i = 34 is open and due later.
        if (profile == Profile::realistic) {
            recurring = i % 333 == 0;
            const bool open = !recurring && i % 33 == 1;
            done = !recurring && !open;
            const bool overdue = open && (i / 33) % 10 == 0;
            end = kNow + qint64(open && !overdue ? random.bounded(1, 60) : random.bounded(-400, 0)) * 86400;
        }
        statements.push_back(insertInto(
            QStringLiteral("Task"),
            { { QStringLiteral("uuid"), uuid("task", i) },
              { QStringLiteral("title"),
                QStringLiteral("Task number %1 with a title of usual length").arg(i) },
              { QStringLiteral("memo"),
                i % 4 == 0 ? QVariant(QStringLiteral("Some notes about it")) : QVariant() },
              { QStringLiteral("state"), done ? 2 : 0 },
              { QStringLiteral("type"), 0 },
              // A series always has its first start (sync and the editors never store one without).
              { QStringLiteral("start_date"), i % 2 || recurring ? QVariant(end - 3600) : QVariant() },
              { QStringLiteral("end_date"), end },
              { QStringLiteral("changed_date"), kNow - i },
              { QStringLiteral("creation_date"), end - 86400 * 5 },
              { QStringLiteral("completion_date"), done ? QVariant(end) : QVariant() },
              { QStringLiteral("parent_id"), 3 + qint64(random.bounded(kProjects)) },
              { QStringLiteral("is_synced"), isSynced },
              { QStringLiteral("favorite"), i % 50 == 0 ? 1 : 0 },
              { QStringLiteral("repetition"),
                recurring ? QVariant(i % 20 ? daily : weekdays) : QVariant() } }));
        // Context ids 1 to 80 span the system and the generated contexts. i + 1 is the task's own
        // id only while tasks are inserted in loop order and numbered from 1.
        const int links = int(random.bounded(4)); // 0 to 3
        for (int l = 0; l < links; ++l)
            statements.push_back(
                insertInto(QStringLiteral("Contexts_Tasks"),
                           { { QStringLiteral("context_id"), 1 + qint64(random.bounded(20 + kContexts)) },
                             { QStringLiteral("task_id"), i + 1 } }));
        // A realistic series was done on most of the last sixty days.
        if (profile == Profile::realistic && recurring) {
            for (int day = 1; day <= 60; ++day) {
                // Leaves out one day in seven, shifted by i so that the gaps of the series differ:
                // i = 0 misses days 7, 14 and so on to 56 and gets 52 events.
                if ((i + day) % 7 == 0)
                    continue;
                // The whole division drops the time of day, so events lie on midnight UTC: day 1
                // gives 19674 * 86400 = 1699833600.
                statements.push_back(
                    insertInto(QStringLiteral("Event"),
                               { { QStringLiteral("uuid"), QStringLiteral("event-%1-%2").arg(i).arg(day) },
                                 { QStringLiteral("object_uuid"), uuid("task", i) },
                                 { QStringLiteral("event_type"), 0 },
                                 { QStringLiteral("event_date"), (kNow / 86400 - day) * 86400 },
                                 { QStringLiteral("is_synced"), isSynced } }));
            }
        }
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
    // Closed before the path is handed out, because callers copy the file or open it through a
    // data source of their own.
    QCoro::waitFor(source.close());
    return path;
}

// Made on the first call and removed with its files when the static is destroyed at exit, so data
// sources on those files should be closed by then.
inline QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

// Benchmarks that write take a copy first, since a change to this file would show in whatever uses
// it later in the process.
inline const QString &syncedDatabase()
{
    static const QString path = createDatabase(folder().filePath(QStringLiteral("synced.db")), true);
    return path;
}

inline const QString &realisticDatabase()
{
    static const QString path =
        createDatabase(folder().filePath(QStringLiteral("realistic.db")), true, Profile::realistic);
    return path;
}

} // namespace bench_database

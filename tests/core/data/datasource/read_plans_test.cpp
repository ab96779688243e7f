#include "core/data/database/checklist_queries.h"
#include "core/data/database/checklists_by_tasks_query.h"
#include "core/data/database/count_queries.h"
#include "core/data/database/date_queries.h"
#include "core/data/database/event_queries.h"
#include "core/data/database/object_kind.h"
#include "core/data/database/object_queries.h"
#include "core/data/database/reminder_queries.h"
#include "core/data/database/tasks_with_resources_query.h"
#include "core/data/database/tree_queries.h"
#include "support/reads_fixture.h"

#include <sqlite3.h>

using testing_support::await;

namespace {

class ReadPlansTest : public ReadsTest
{
protected:
    // SQLite's plan for the statement, a step a line.
    QString plan(const SqlStatement &statement)
    {
        QStringList steps;
        for (const QVariantMap &step :
             rows(QStringLiteral("EXPLAIN QUERY PLAN ") + statement.sql, statement.values))
            steps.append(step.value(QStringLiteral("detail")).toString());
        return steps.join(u'\n');
    }
    // The steps of SQLite's plan for the statement that read a whole table.
    QStringList scans(const SqlStatement &statement)
    {
        QStringList found;
        for (const QVariantMap &step :
             rows(QStringLiteral("EXPLAIN QUERY PLAN ") + statement.sql, statement.values)) {
            const QString detail = step.value(QStringLiteral("detail")).toString();
            if (detail.startsWith(QLatin1String("SCAN ")) &&
                !detail.contains(QLatin1String("subquery"), Qt::CaseInsensitive) &&
                !detail.contains(QLatin1String("json_each")) && !detail.contains(QLatin1String("CONSTANT")))
                found.append(detail);
        }
        return found;
    }
};

TEST_F(ReadPlansTest, TheDayReadsSearchIndexesInsteadOfScanningTheTables)
{
    for (const QVObjectType type : { QVObjectType::task, QVObjectType::project }) {
        for (const QDateTime &day : { now(), at(1), at(9) }) {
            SCOPED_TRACE(qPrintable(QStringLiteral("%1 %2").arg(int(type)).arg(day.toString())));
            const ObjectsByDateQuery query(objectTableOf(type), day, source->executor(), true, true);
            EXPECT_EQ(scans(query.statement()), QStringList());
        }
    }
}

// The series of a day and of the markers are found through their own index, not by a pass over
// the whole table nor by the state index, which would fetch nearly every task row in index order.
TEST_F(ReadPlansTest, TheSeriesAreFoundThroughTheirOwnIndex)
{
    const RecurringTasksByDateQuery byDate(at(1), { 0, 2 }, source->executor());
    const RecurringTasksByDateQuery today(now(), { 0, 2 }, source->executor());
    const RecurringTasksBeforeDateQuery beforeDate(now(), source->executor());
    for (const SqlStatement &statement : { byDate.statement(), today.statement(), beforeDate.statement() }) {
        const QString steps = plan(statement);
        EXPECT_TRUE(steps.contains(QLatin1String("USING INDEX task_series_index"))) << steps.toStdString();
        EXPECT_EQ(scans(statement), QStringList());
    }
}

// The list without a priority reads the keys of its one-off tasks from the covering index of open
// keys, without a row of the table, and finds its series through the index of series rather than
// among every active task.
TEST_F(ReadPlansTest, TheListWithoutPriorityReadsItsKeysFromAnIndexAndItsSeriesThroughTheirOwn)
{
    const ObjectsWithoutPriorityQuery query(objectTableOf(QVObjectType::task), source->executor());
    const QString keys = plan(query.keyStatement());
    EXPECT_TRUE(keys.contains(QLatin1String("USING COVERING INDEX task_open_keys_index")))
        << keys.toStdString();
    const QString series = plan(query.seriesStatement());
    EXPECT_TRUE(series.contains(QLatin1String("USING INDEX task_repetition_index"))) << series.toStdString();
}

// A context's key read walks its links once and says which tasks recur; those are then sought by
// id, not found by a second walk that would fetch every linked task again.
TEST_F(ReadPlansTest, TheSeriesOfAContextAreSoughtByIdNotByASecondWalkOverItsLinks)
{
    const ContextObjectsQuery query(objectTableOf(QVObjectType::task), QStringLiteral("errands"), { 0, 2 },
                                    source->executor());
    const QString series = plan(query.seriesStatement({ 1, 2 }));
    EXPECT_TRUE(series.contains(QLatin1String("SEARCH Task USING INTEGER PRIMARY KEY")))
        << series.toStdString();
    EXPECT_FALSE(series.contains(QLatin1String("ctx_objects"))) << series.toStdString();
}

// All events of several series are found through the objects' index, not by a walk over every
// event of the types.
TEST_F(ReadPlansTest, TheEventsOfSeveralSeriesAreFoundThroughTheirObjects)
{
    for (const QStringList &uuids :
         { QStringList { QStringLiteral("a") }, QStringList { QStringLiteral("a"), QStringLiteral("b") } }) {
        const QString steps = plan(EventsQuery::byObjects(uuids, { 0, 1 }, source->executor()).statement());
        // Either index that starts with the object.
        EXPECT_TRUE(steps.contains(QLatin1String("USING INDEX event_object_"))) << steps.toStdString();
    }
}

// The favourites are found in their own index, not among every active object.
TEST_F(ReadPlansTest, FavouritesComeFromTheirIndex)
{
    for (QVObjectType type : { QVObjectType::task, QVObjectType::project, QVObjectType::context }) {
        const ObjectTable &table = objectTableOf(type);
        const QString steps = plan(FavoriteObjectsQuery(table, source->executor()).statement());
        EXPECT_TRUE(
            steps.contains(QStringLiteral("USING INDEX %1_favorite_index").arg(table.tableName.toLower())))
            << steps.toStdString();
    }
}

// A span read seeks each object's days in the index of objects and dates.
TEST_F(ReadPlansTest, TheEventsOfSpansAreSoughtByObjectAndDate)
{
    const EventSpansQuery query({ { QStringLiteral("a"), 1, 2 }, { QStringLiteral("b"), 3, 4 } }, { 0, 1 },
                                source->executor());
    const QString steps = plan(query.statement());
    EXPECT_TRUE(steps.contains(QLatin1String(
        "USING INDEX event_object_date_index (object_uuid=? AND event_date>? AND event_date<?)")))
        << steps.toStdString();
}

// The per-project task counts visit the projects' active tasks and their series, each in its own
// index without reading a row, never the done tasks that make up most of a project's history.
TEST_F(ReadPlansTest, TheProjectTaskCountsStayInTheirIndexes)
{
    const ProjectTaskCountsQuery query({ 1, 2 }, { 0, 1 }, source->executor());
    const QString steps = plan(query.statement());
    EXPECT_TRUE(
        steps.contains(QLatin1String("COVERING INDEX task_parent_counts_index (parent_id=? AND state=?)")))
        << steps.toStdString();
    EXPECT_TRUE(steps.contains(QLatin1String("COVERING INDEX task_series_parent_index")))
        << steps.toStdString();
}

// The checklist counts of a list's series rank only the items of the series asked for, found
// through the parent index, not every item of the file.
TEST_F(ReadPlansTest, TheSeriesChecklistCountsSeekTheirTasksItems)
{
    const ChecklistItemCountQuery query =
        ChecklistItemCountQuery::forRecurringTasks({ { 1, at(5) }, { 2, at(6) } }, { 0 }, source->executor());
    const QString steps = plan(query.recurringStatement());
    EXPECT_FALSE(steps.contains(QLatin1String("SCAN Checklist"))) << steps.toStdString();
    EXPECT_FALSE(steps.contains(QLatin1String("SCAN c2"))) << steps.toStdString();
}

// A list of ids travels as one bound value, so a connection limited to the usual 32,766 variables
// still reads 40,000 of them, and the text of the statement is the same for any number.
TEST_F(ReadPlansTest, ListsOfFortyThousandIdsPassTheVariableLimit)
{
    const qint64 withItems = task(QStringLiteral("with_items"));
    const qint64 inbox =
        scalar(QStringLiteral("SELECT internal_id FROM Project WHERE uuid = 'vorn_box'")).toLongLong();
    for (const char *uuid : { "c1", "c2" })
        insert(QStringLiteral("Checklist"),
               { { QStringLiteral("uuid"), QLatin1String(uuid) },
                 { QStringLiteral("parent_id"), withItems },
                 { QStringLiteral("title"), QLatin1String(uuid) },
                 { QStringLiteral("state"), 0 },
                 { QStringLiteral("changed_date"), 100 } });
    exec(QStringLiteral("INSERT INTO Event (uuid, object_uuid, event_type, event_date) VALUES ('e1', "
                        "'with_items', 0, 10)"));
    insert(QStringLiteral("Checklist"),
           { { QStringLiteral("uuid"), QStringLiteral("dated") },
             { QStringLiteral("parent_id"), withItems },
             { QStringLiteral("title"), QStringLiteral("dated") },
             { QStringLiteral("task_date"), instant(at(5)) },
             { QStringLiteral("state"), 0 },
             { QStringLiteral("changed_date"), 100 } });
    const int taskType = enumCode(QVObjectType::task);
    exec(QStringLiteral(
             "INSERT INTO Reminder (object_id, object_type, type, state, changed_date, creation_date) "
             "VALUES (?, ?, 0, 0, 100, 100)"),
         { withItems, taskType });
    exec(QStringLiteral("INSERT INTO Resource (uuid, type, metadata, changed_date, creation_date, state) "
                        "VALUES ('r1', 0, '{}', 100, 100, 0)"));
    exec(QStringLiteral("INSERT INTO Resources_Objects (resource_id, object_id, object_type) VALUES "
                        "((SELECT internal_id FROM Resource WHERE uuid = 'r1'), ?, ?)"),
         { withItems, taskType });

    auto connection = std::make_shared<DatabaseConnection>();
    await(connection->worker.open(source->databaseFilePath()));
    QFuture<int> limited = connection->worker.run<int>([](sqlite3 *db) {
        sqlite3_limit(db, SQLITE_LIMIT_VARIABLE_NUMBER, 32766);
        return sqlite3_limit(db, SQLITE_LIMIT_VARIABLE_NUMBER, -1);
    });
    limited.waitForFinished();
    const int limit = limited.result();
    ASSERT_EQ(limit, 32766);
    const DbExecutor executor(connection);

    QList<qint64> ids;
    QList<ChecklistCountRequest> requests;
    QStringList uuids;
    for (qint64 id = 1000000; ids.size() < 40000; ++id) {
        ids.append(id);
        requests.append({ id, std::nullopt });
        uuids.append(QStringLiteral("missing-%1").arg(id));
    }
    ids.append(inbox);
    requests.append({ withItems, std::nullopt });
    uuids.append(QStringLiteral("with_items"));

    for (const bool recursive : { false, true }) {
        ChildCountMapQuery counts(QVObjectType::task, ids, { 0 }, { 0 }, recursive, executor);
        EXPECT_EQ(await(counts.get()).value(inbox), 1) << recursive;
    }

    ChecklistsByTasksQuery items(requests, { 0 }, executor);
    EXPECT_EQ(await(items.get()).size(), 2);

    // The side tables of a list hold few of its ids: the long lists are cut to those first, and
    // the one id with rows keeps them.
    ChecklistItemCountQuery counted(requests, { 0 }, executor);
    EXPECT_EQ(await(counted.get()), (QHash<qint64, qint64> { { withItems, 2 } }));
    QList<ChecklistCountRequest> occurrences;
    for (const ChecklistCountRequest &request : std::as_const(requests))
        occurrences.append({ request.first, at(5) });
    ChecklistItemCountQuery occurrenceCounts =
        ChecklistItemCountQuery::forRecurringTasks(occurrences, { 0 }, executor);
    EXPECT_EQ(await(occurrenceCounts.get()), (QHash<qint64, qint64> { { withItems, 1 } }));
    ids.append(withItems);
    RemindersQuery reminders(ids, taskType, executor);
    EXPECT_EQ(await(reminders.get()).size(), 1);
    TasksWithResourcesQuery withResources(ids, executor);
    EXPECT_EQ(await(withResources.get()), QSet<qint64> { withItems });

    ObjectsQuery byUuids = ObjectsQuery::byUuids(objectTableOf(QVObjectType::task), uuids, { 0 }, executor);
    EXPECT_EQ(await(byUuids.get()).size(), 1);

    EventsQuery events = EventsQuery::byObjects(uuids, { 0, 1 }, executor);
    EXPECT_EQ(await(events.get()).size(), 1);
    QList<qint64> days;
    for (qint64 day = 10; days.size() < 40000; day += 86400)
        days.append(day);
    EventsQuery onDays = EventsQuery::byObjectsOnDays(uuids, { 0, 1 }, days, executor);
    EXPECT_EQ(await(onDays.get()).size(), 1);

    await(connection->worker.close());
}

} // namespace

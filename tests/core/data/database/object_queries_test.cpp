/*
 * Checks the read queries for objects by running them against a database that already holds some
 * folders, projects and contexts when a test starts. Tests add rows through the fixture, build a
 * query from a table and the source's executor, and block on its coroutine with await. Single
 * lookups give an optional row, list lookups give rows that are reduced to sorted uuids before
 * comparison. The first test is different: it compares only the generated SELECT text, which
 * explains the "parent" and "contexts" columns the later tests read.
 */
#include "core/data/database/database_errors.h"
#include "core/data/database/object_queries.h"
#include "database_fixture.h"

using testing_support::await;

namespace {

namespace kind {
// These numbers choose the table in tableOf and are also written to the parent_type column of
// timings below, so they must match the codes the database layer uses.
enum : int {
    folder = 0,
    context = 1,
    project = 2,
    task = 3,
    event = 4,
    timing = 7,
    checklist = 8,
    fileFolder = 11
};
}

class ObjectQueriesTest : public DatabaseTest
{
protected:
    void SetUp() override { openDatabase(); }

    // An empty result means that no row has this uuid. The query is a local object, so await must
    // finish before it goes out of scope.
    std::optional<QVariantMap> byUuid(int code, const QString &uuid)
    {
        ObjectQuery query(tableOf(code), uuid, source->executor());
        return await(query.get());
    }

    // Sorting makes comparisons independent of row order, so expected lists have to be written in
    // sorted order too, digits before letters.
    static QStringList uuids(const QList<QVariantMap> &rows)
    {
        QStringList result;
        for (const QVariantMap &row : rows)
            result.append(row.value(QStringLiteral("uuid")).toString());
        result.sort();
        return result;
    }
};

// The LEFT JOIN keeps a task that has no parent, and the inner SELECT orders the link rows before
// GROUP_CONCAT joins their uuids with commas.
TEST_F(ObjectQueriesTest, TheObjectSelectOfTasks)
{
    ObjectSelect getter;
    getter.initGetter(tableOf(kind::task), QStringLiteral("Project"));
    // The "W" shows that the condition is placed after WHERE exactly as given.
    EXPECT_EQ(getter.sqlQuery(QStringLiteral("W")).sql,
              QStringLiteral(
                  "SELECT \"Task\".*, \"parent_table\".\"uuid\" as \"parent\", (SELECT GROUP_CONCAT(uuid) "
                  "FROM (SELECT ctx.uuid AS uuid FROM Contexts_Tasks as rshipsTable JOIN context as ctx ON "
                  "rshipsTable.context_id = ctx.internal_id WHERE Task_id = Task.internal_id ORDER BY "
                  "rshipsTable.id)) as contexts FROM \"Task\" LEFT JOIN "
                  "\"Project\" \"parent_table\" ON \"parent_table\".\"internal_id\" = \"Task\".\"parent_id\" "
                  "WHERE W"));
}

TEST_F(ObjectQueriesTest, RowsCarryTheParentUuidAndTheLinkedContexts)
{
    const qint64 folderId = insertObject(QStringLiteral("Folder"), QStringLiteral("f1"));
    insertObject(QStringLiteral("Project"), QStringLiteral("p1"),
                 { { QStringLiteral("parent_id"), folderId } });
    // No folder has the id 999, so this parent link leads nowhere.
    insertObject(QStringLiteral("Project"), QStringLiteral("p-orphan"),
                 { { QStringLiteral("parent_id"), 999 } });
    const qint64 taskId =
        insertObject(QStringLiteral("Task"), QStringLiteral("t1"),
                     { { QStringLiteral("parent_id"), parentRef(QStringLiteral("Project"), "p1") } });
    insertObject(QStringLiteral("Task"), QStringLiteral("t-plain"));
    // 19 and 20 are the ids of contexts already in the database; they come back below as "home"
    // and "office".
    for (qint64 contextId : { 19, 20 })
        insert(QStringLiteral("Contexts_Tasks"),
               { { QStringLiteral("context_id"), contextId }, { QStringLiteral("task_id"), taskId } });
    exec(QStringLiteral(
        "UPDATE Context SET state = 1 WHERE internal_id = 20")); // deleted contexts are listed too
    // An event points at its object through object_uuid instead of a parent_id, hence the missing
    // parent column checked further down.
    insert(QStringLiteral("Event"),
           { { QStringLiteral("uuid"), QStringLiteral("e1") },
             { QStringLiteral("object_uuid"), QStringLiteral("t1") },
             { QStringLiteral("event_type"), 0 },
             { QStringLiteral("event_date"), 5 } });

    const auto t1 = byUuid(kind::task, QStringLiteral("t1"));
    ASSERT_TRUE(t1);
    EXPECT_EQ(t1->value("parent").toString(), QStringLiteral("p1"));
    // The column is one comma-separated text. It is split and sorted because the order of links is
    // not under test here.
    QStringList contexts = t1->value("contexts").toString().split(QLatin1Char(','));
    contexts.sort();
    EXPECT_EQ(contexts, (QStringList { "home", "office" }));
    // GROUP_CONCAT over no link rows gives null, not an empty text.
    EXPECT_TRUE(byUuid(kind::task, QStringLiteral("t-plain"))->value("contexts").isNull());

    EXPECT_TRUE(byUuid(kind::folder, QStringLiteral("f1"))->value("parent").isNull());
    EXPECT_EQ(byUuid(kind::project, QStringLiteral("p1"))->value("parent").toString(), QStringLiteral("f1"));
    // A parent id that names no row still gives the row, without parent.
    const auto orphan = byUuid(kind::project, QStringLiteral("p-orphan"));
    ASSERT_TRUE(orphan);
    EXPECT_TRUE(orphan->value("parent").isNull());
    EXPECT_EQ(byUuid(kind::context, QStringLiteral("red"))->value("parent").toString(),
              QStringLiteral("color"));
    // Kinds without a parent have no such column at all.
    const auto e1 = byUuid(kind::event, QStringLiteral("e1"));
    ASSERT_TRUE(e1);
    EXPECT_FALSE(e1->contains(QStringLiteral("parent")));
    EXPECT_FALSE(byUuid(kind::task, QStringLiteral("missing")));

    // Looks the task up by the row id its insert returned, and must reach the same row as the uuid
    // does.
    ObjectQuery byId = ObjectQuery::byCustomField(tableOf(kind::task), taskId, source->executor());
    EXPECT_EQ(await(byId.get())->value("uuid").toString(), QStringLiteral("t1"));
}

// The four tasks differ from each other only in state or status, so each expected list shows which
// filter let a row through.
TEST_F(ObjectQueriesTest, StateStatusAndUuidFilters)
{
    insertObject(QStringLiteral("Task"), QStringLiteral("active"));
    insertObject(QStringLiteral("Task"), QStringLiteral("deleted"), { { QStringLiteral("state"), 1 } });
    insertObject(QStringLiteral("Task"), QStringLiteral("archived"), { { QStringLiteral("status"), 1 } });
    insertObject(QStringLiteral("Task"), QStringLiteral("cancelled"), { { QStringLiteral("status"), 2 } });

    // Any state by uuid.
    EXPECT_TRUE(byUuid(kind::task, QStringLiteral("deleted")));

    // An unset optional means no filter, while a set but empty list is a filter that nothing
    // passes. The states are always given.
    struct Case
    {
        QList<int> states;
        std::optional<QList<int>> statuses;
        std::optional<QStringList> uuids;
        QStringList expected;
    };
    // In the second case states 0 and 1 admit all four tasks, then statuses 0 and 2 drop
    // "archived" with its status 1. "deleted" stays, since only its state was changed.
    const Case cases[] = {
        { { 0 }, std::nullopt, std::nullopt, { "active", "archived", "cancelled" } },
        { { 0, 1 }, QList<int> { 0, 2 }, std::nullopt, { "active", "cancelled", "deleted" } },
        { { 0 }, QList<int> {}, std::nullopt, {} }, // an empty status list matches nothing
        { { 0 }, std::nullopt, QStringList { "deleted", "active" }, { "active" } }, // deleted is not active
        { { 0, 1 }, std::nullopt, QStringList {}, {} },
    };
    for (const Case &c : cases) {
        // byUuids takes no statuses, so a case that sets uuids must leave its statuses unset or
        // they would be ignored.
        ObjectsQuery query = c.uuids
            ? ObjectsQuery::byUuids(tableOf(kind::task), *c.uuids, c.states, source->executor())
            : ObjectsQuery(tableOf(kind::task), c.states, source->executor(), c.statuses);
        EXPECT_EQ(uuids(await(query.get())), c.expected);
    }
    // The constructor itself throws, before anything is awaited. A try block is used instead of
    // EXPECT_THROW because the message is compared as well.
    try {
        ObjectsQuery(tableOf(kind::task), {}, source->executor());
        FAIL() << "an empty state list must be refused";
    } catch (const StateListEmptyError &error) {
        EXPECT_STREQ(error.what(), "At least one state must be set to perform this query!");
    }
    EXPECT_THROW(ChildrenQuery(tableOf(kind::folder), std::nullopt, {}, source->executor()),
                 StateListEmptyError);
}

// Covers both meanings of the parent argument: no value asks for objects at the top level, a uuid
// asks for the direct children of that object.
TEST_F(ObjectQueriesTest, RootsAndChildren)
{
    const qint64 outer = insertObject(QStringLiteral("Folder"), QStringLiteral("outer"));
    insertObject(QStringLiteral("Folder"), QStringLiteral("inner"),
                 { { QStringLiteral("parent_id"), outer } });
    insertObject(QStringLiteral("Project"), QStringLiteral("root-archived"),
                 { { QStringLiteral("status"), 1 } });
    insertObject(QStringLiteral("Project"), QStringLiteral("root-cancelled"),
                 { { QStringLiteral("status"), 2 } });
    insertObject(QStringLiteral("Project"), QStringLiteral("in-folder"),
                 { { QStringLiteral("parent_id"), outer } });
    insert(QStringLiteral("FileFolder"),
           { { QStringLiteral("uuid"), QStringLiteral("ff") },
             { QStringLiteral("title"), QStringLiteral("Files") },
             { QStringLiteral("state"), 0 },
             { QStringLiteral("type"), 0 },
             { QStringLiteral("changed_date"), 1 },
             { QStringLiteral("creation_date"), 1 } });

    // Only state 0 is asked for and no status is passed, so any status condition seen in the
    // results comes from ChildrenQuery itself.
    auto children = [&](int code, std::optional<QString> parent) {
        ChildrenQuery query(tableOf(code), std::move(parent), { 0 }, source->executor());
        return uuids(await(query.get()));
    };
    // "root-archived" is left out for its status 1 while "root-cancelled" with status 2 stays, and
    // "in-folder" is missing because it has a parent. The other two projects were in the database
    // from the start.
    EXPECT_EQ(children(kind::project, std::nullopt),
              (QStringList { "1_step_actions", "root-cancelled", "vorn_box" }));
    EXPECT_EQ(children(kind::folder, std::nullopt),
              (QStringList { "learning", "outer", "personal", "work" }));
    EXPECT_EQ(children(kind::folder, QStringLiteral("outer")), QStringList { "inner" });
    EXPECT_EQ(children(kind::project, QStringLiteral("outer")), QStringList { "in-folder" });
    // An unknown parent gives an empty list and does not fall back to the top level.
    EXPECT_EQ(children(kind::project, QStringLiteral("no-such-folder")), QStringList {});
    // Contexts and file folders have no status column and get no status condition.
    EXPECT_EQ(children(kind::context, QStringLiteral("priority")).size(), 4);
    EXPECT_EQ(children(kind::fileFolder, std::nullopt), QStringList { "ff" });
}

TEST_F(ObjectQueriesTest, InternalIdsOfContexts)
{
    ObjectIdsQuery query({ QStringLiteral("priority"), QStringLiteral("color"), QStringLiteral("none") },
                         source->executor());
    const QHash<QString, qint64> ids = await(query.get());
    // A uuid without a row is left out of the hash, so callers must look for the missing key
    // instead of expecting an id of 0.
    EXPECT_EQ(ids, (QHash<QString, qint64> { { "priority", 1 }, { "color", 6 } }));
    ObjectIdsQuery empty({}, source->executor());
    EXPECT_TRUE(await(empty.get()).isEmpty());
}

TEST_F(ObjectQueriesTest, ATimingIsReadWithItsParentWhateverTheParentKind)
{
    const qint64 taskId =
        insertObject(QStringLiteral("Task"), QStringLiteral("t1"), { { QStringLiteral("state"), 1 } });
    // A null stop marks a timing as still running.
    auto addTiming = [&](const char *uuid, int parentType, qint64 parentId, QVariant stop) {
        insert(QStringLiteral("Timing"),
               { { QStringLiteral("uuid"), QLatin1String(uuid) },
                 { QStringLiteral("parent_id"), parentId },
                 { QStringLiteral("parent_type"), parentType },
                 { QStringLiteral("start_date"), 10 },
                 { QStringLiteral("stop_date"), stop },
                 { QStringLiteral("state"), 0 },
                 { QStringLiteral("changed_date"), 10 } });
    };
    addTiming("on-missing-task", kind::task, 999, QVariant());
    // The task's row id is combined with the checklist kind on purpose: the id alone must not be
    // enough to find a parent.
    addTiming("on-checklist", kind::checklist, taskId, QVariant());
    addTiming("on-context", kind::context, 19, 20);
    addTiming("on-deleted-task", kind::task, taskId, QVariant());

    // Without a uuid the query looks for the running timing.
    auto timing = [&](std::optional<QString> uuid) {
        TimingQuery query(source->executor(), std::move(uuid));
        return await(query.get());
    };
    EXPECT_EQ(timing(QStringLiteral("on-context"))->value("parent").toString(), QStringLiteral("home"));
    EXPECT_FALSE(timing(QStringLiteral("on-missing-task")));
    EXPECT_FALSE(timing(QStringLiteral("on-checklist")));
    // The running timing: only the one whose parent exists (deleted or not) comes out.
    const auto running = timing(std::nullopt);
    // Three timings have no stop date, but two of them have no parent of their stated kind, which
    // leaves one.
    ASSERT_TRUE(running);
    EXPECT_EQ(running->value("uuid").toString(), QStringLiteral("on-deleted-task"));
    EXPECT_EQ(running->value("parent").toString(), QStringLiteral("t1"));
}

} // namespace

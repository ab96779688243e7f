/*
 * Tests the queries that support synchronisation and the saving of objects, each against a
 * database that already contains system rows. The first fixture reads unsynchronised rows, changes
 * sync flags and shifts timestamps. The second writes objects with their context links through a
 * transaction, then reads the tables directly to see what was stored. Its tests depend on a save
 * being all or nothing: after a failed one, both the object's row and its links must be as before.
 */
#include "core/data/database/database_errors.h"
#include "core/data/database/save_object.h"
#include "core/data/database/sync_queries.h"
#include "database_fixture.h"

using testing_support::await;

namespace {

namespace rowKind {
// The numbers pick the table through tableOf or ObjectTable::forCode and are stored as parent_type
// in timings, so they have to agree with the codes of the database layer.
enum : int { folder = 0, context = 1, project = 2, task = 3, timing = 7, checklist = 8 };
}

class SyncQueriesTest : public DatabaseTest
{
protected:
    void SetUp() override { openDatabase(); }

    // Gives each row as "uuid:level" in the order of the query, unsorted because that order is
    // what the tests check. Without a level the part after the colon is empty, as in "t1:".
    QStringList unsynced(int code, bool withLevel)
    {
        ObjectsToSync query(tableOf(code), withLevel, source->executor());
        QStringList result;
        for (const QVariantMap &row : await(query.get()))
            result.append(row.value(QStringLiteral("uuid")).toString() + QLatin1Char(':') +
                          row.value(QStringLiteral("level")).toString());
        return result;
    }

    // Takes the rows that exist from the start out of the way, so that only rows a test adds are
    // reported as unsynchronised.
    void markAllSynced(const QString &table)
    {
        exec(QStringLiteral("UPDATE \"%1\" SET is_synced = 1").arg(table));
    }
};

// A parent has to come before its children, so rows are ordered by their depth in the folder tree.
TEST_F(SyncQueriesTest, UnsynchronisedObjectsComeAfterTheirAncestors)
{
    for (const char *table : { "Folder", "Project", "Context" })
        markAllSynced(QLatin1String(table));
    EXPECT_TRUE(unsynced(rowKind::folder, true).isEmpty());

    // Inserted child first, so that the table order is not the tree order.
    const qint64 leaf = insertObject(QStringLiteral("Folder"), QStringLiteral("leaf"));
    const qint64 middle = insertObject(QStringLiteral("Folder"), QStringLiteral("middle"));
    const qint64 top = insertObject(QStringLiteral("Folder"), QStringLiteral("top"));
    // The links are set afterwards because a child inserted first cannot know the id of its parent
    // yet.
    exec(QStringLiteral("UPDATE Folder SET parent_id = ? WHERE internal_id = ?"), { middle, leaf });
    exec(QStringLiteral("UPDATE Folder SET parent_id = ? WHERE internal_id = ?"), { top, middle });
    // Two folders whose parent links point at each other still get a finite level.
    const qint64 a = insertObject(QStringLiteral("Folder"), QStringLiteral("loop-a"));
    const qint64 b = insertObject(QStringLiteral("Folder"), QStringLiteral("loop-b"),
                                  { { QStringLiteral("parent_id"), a } });
    // Closes the loop: b was inserted under a, and now a is placed under b.
    exec(QStringLiteral("UPDATE Folder SET parent_id = ? WHERE internal_id = ?"), { b, a });
    // "top" has no parent and gets 0, "middle" 1 and "leaf" 2. The two folders of the loop must
    // each appear exactly once, and the query must end.
    EXPECT_EQ(unsynced(rowKind::folder, true),
              (QStringList { "top:0", "middle:1", "leaf:2", "loop-a:2", "loop-b:2" }));

    // Projects by the depth of their folder; tasks without a level.
    insertObject(QStringLiteral("Project"), QStringLiteral("deep"),
                 { { QStringLiteral("parent_id"), leaf } });
    insertObject(QStringLiteral("Project"), QStringLiteral("loose"));
    // "deep" lies in "leaf", whose level is 2, so it gets 3 and comes after "loose" although it
    // was inserted first.
    EXPECT_EQ(unsynced(rowKind::project, true), (QStringList { "loose:0", "deep:3" }));
    insertObject(QStringLiteral("Task"), QStringLiteral("t1"));
    EXPECT_EQ(unsynced(rowKind::task, false), QStringList { "t1:" });
}

// The parent kind is part of the query, and each row carries the uuid of its parent taken from the
// table of that kind.
TEST_F(SyncQueriesTest, TimingsOfOneParentKind)
{
    const qint64 taskId = insertObject(QStringLiteral("Task"), QStringLiteral("t1"));
    auto addTiming = [&](const char *uuid, int parentType, qint64 parentId, int synced) {
        insert(QStringLiteral("Timing"),
               { { QStringLiteral("uuid"), QLatin1String(uuid) },
                 { QStringLiteral("parent_id"), parentId },
                 { QStringLiteral("parent_type"), parentType },
                 { QStringLiteral("start_date"), 10 },
                 { QStringLiteral("state"), 0 },
                 { QStringLiteral("is_synced"), synced },
                 { QStringLiteral("changed_date"), 10 } });
    };
    addTiming("on-task", rowKind::task, taskId, 0);
    // The project with row id 1 is "vorn_box", as the parent uuid below confirms.
    addTiming("on-project", rowKind::project, 1, 0);
    addTiming("synced", rowKind::project, 1, 1);

    TimingsToSyncQuery projects(rowKind::project, source->executor());
    const auto rows = await(projects.get());
    // Both the task's timing and the synchronised one must be left out. The assertion also guards
    // first(), which needs a non-empty list.
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().value("uuid").toString(), QStringLiteral("on-project"));
    EXPECT_EQ(rows.first().value("parent").toString(), QStringLiteral("vorn_box"));
    TimingsToSyncQuery tasks(rowKind::task, source->executor());
    EXPECT_EQ(await(tasks.get()).first().value("parent").toString(), QStringLiteral("t1"));
}

TEST_F(SyncQueriesTest, SyncFlagsAreSetPerUuid)
{
    // The apostrophe in the uuid would break a statement that had the text pasted in. sync_fields
    // is filled so that clearing it can be observed.
    const qint64 taskId = insertObject(QStringLiteral("Task"), QStringLiteral("t'1"),
                                       { { QStringLiteral("sync_fields"), QStringLiteral("title,memo") } });
    insert(QStringLiteral("Checklist"),
           { { QStringLiteral("uuid"), QStringLiteral("c1") },
             { QStringLiteral("parent_id"), taskId },
             { QStringLiteral("title"), QStringLiteral("Step") },
             { QStringLiteral("state"), 0 },
             { QStringLiteral("changed_date"), 1 } });

    // A uuid that has no row must not make the query fail or keep the known one from being marked.
    SetSyncFlagQuery tasks(true, tableOf(rowKind::task), { QStringLiteral("t'1"), QStringLiteral("unknown") },
                           source->executor());
    await(tasks.exec());
    EXPECT_EQ(scalar(QStringLiteral("SELECT is_synced FROM Task WHERE internal_id = ?"), { taskId }).toInt(),
              1);
    // Marking a task as synchronised also resets its sync_fields to null.
    EXPECT_TRUE(
        scalar(QStringLiteral("SELECT sync_fields FROM Task WHERE internal_id = ?"), { taskId }).isNull());

    SetSyncFlagQuery checklists(true, tableOf(rowKind::checklist), { QStringLiteral("c1") },
                                source->executor());
    await(checklists.exec());
    EXPECT_EQ(scalar(QStringLiteral("SELECT is_synced FROM Checklist")).toInt(), 1);

    // An empty uuid list must run without throwing.
    SetSyncFlagQuery none(false, tableOf(rowKind::task), {}, source->executor());
    await(none.exec());
    SetSyncFlagQuery back(false, tableOf(rowKind::task), { QStringLiteral("t'1") }, source->executor());
    await(back.exec());
    EXPECT_EQ(scalar(QStringLiteral("SELECT is_synced FROM Task")).toInt(), 0);
}

// Shifts the dates twice, by 3600 and then by -600 seconds, so each affected date ends 3000
// higher. The second shift works only if the first leaves the rows unsynchronised.
TEST_F(SyncQueriesTest, TimestampsOfUnsynchronisedUserObjectsMove)
{
    insertObject(QStringLiteral("Project"), QStringLiteral("open"),
                 { { QStringLiteral("creation_date"), 1000 }, { QStringLiteral("changed_date"), 2000 } });
    insertObject(QStringLiteral("Project"), QStringLiteral("done"),
                 { { QStringLiteral("completion_date"), 3000 }, { QStringLiteral("changed_date"), 2000 } });
    insertObject(QStringLiteral("Project"), QStringLiteral("synced"),
                 { { QStringLiteral("is_synced"), 1 }, { QStringLiteral("changed_date"), 2000 } });

    AdjustObjectTimestamps forward(3600, tableOf(rowKind::project), source->executor());
    await(forward.exec());
    AdjustObjectTimestamps back(-600, tableOf(rowKind::project), source->executor());
    await(back.exec());

    // first() needs a row, so only uuids of existing projects may be passed.
    auto dates = [&](const char *uuid) {
        return rows(QStringLiteral(
                        "SELECT creation_date, changed_date, completion_date FROM Project WHERE uuid = ?"),
                    { QLatin1String(uuid) })
            .first();
    };
    // 1000 + 3600 - 600 gives 4000; in the same way 2000 becomes 5000 and the completion date 3000
    // becomes 6000.
    EXPECT_EQ(dates("open").value("creation_date").toLongLong(), 4000);
    EXPECT_EQ(dates("open").value("changed_date").toLongLong(), 5000);
    // A date that was never set stays null and is not turned into a number by the shift.
    EXPECT_TRUE(dates("open").value("completion_date").isNull());
    EXPECT_EQ(dates("done").value("completion_date").toLongLong(), 6000);
    EXPECT_EQ(dates("synced").value("changed_date").toLongLong(), 2000);
    EXPECT_EQ(dates("vorn_box").value("changed_date").toLongLong(), 0); // system objects stay

    AdjustObjectTimestamps folders(60, tableOf(rowKind::folder), source->executor());
    await(folders.exec());
    // The folder "work" is a system row too, so its date keeps the stored 2.
    EXPECT_EQ(scalar(QStringLiteral("SELECT changed_date FROM Folder WHERE uuid = 'work'")).toLongLong(), 2);
}

TEST_F(SyncQueriesTest, ChangedDateOfOneObject)
{
    insertObject(QStringLiteral("Context"), QStringLiteral("c1"),
                 { { QStringLiteral("changed_date"), 1700000000 } });
    ChangedDateQuery stored(QStringLiteral("c1"), tableOf(rowKind::context), source->executor());
    // The column holds seconds since the epoch, and the query turns them into a QDateTime.
    EXPECT_EQ(await(stored.get()), QDateTime::fromSecsSinceEpoch(1700000000));
    ChangedDateQuery missing(QStringLiteral("c2"), tableOf(rowKind::context), source->executor());
    // For an unknown uuid the result is empty, which is distinct from a date of zero.
    EXPECT_FALSE(await(missing.get()));
}

// --- writing objects ---

class SaveObjectTest : public DatabaseTest
{
protected:
    void SetUp() override { openDatabase(); }

    // Saves inside a transaction of its own and returns the row id. An exception thrown by the
    // save comes out of await, so tests can expect it directly from this call.
    qint64 save(int code, ColumnMap columns, QStringList contexts = {})
    {
        return await(source->transaction<qint64>(
            [code, columns, contexts](std::shared_ptr<DataSource> tx) -> QCoro::Task<qint64> {
                // The query is a parameter of the inner coroutine, so it is moved into the
                // coroutine frame and lives until save() has finished. As a local of the outer
                // lambda, which is not a coroutine and returns at once, it would be destroyed
                // while the save may still be suspended. The inner lambda captures nothing, so its
                // own short life does no harm.
                return [](SaveObject query) -> QCoro::Task<qint64> {
                    co_return co_await query.save();
                }(SaveObject(*ObjectTable::forCode(code), columns, contexts, tx->executor()));
            }));
    }

    // A null internalId makes the save an insert, a real one an update. The "contexts" text stands
    // for the column that reads add to a row; links must come from the separate context list and
    // not from it.
    static ColumnMap task(QVariant internalId, const QString &uuid, const QString &title)
    {
        return { { QStringLiteral("uuid"), uuid },
                 { QStringLiteral("title"), title },
                 { QStringLiteral("state"), 0 },
                 { QStringLiteral("type"), 0 },
                 { QStringLiteral("contexts"), QStringLiteral("ignored") },
                 { QStringLiteral("internal_id"), internalId },
                 { QStringLiteral("parent_id"),
                   parentRef(QStringLiteral("Project"), QStringLiteral("vorn_box")) },
                 { QStringLiteral("creation_date"), 5 },
                 { QStringLiteral("changed_date"), 6 } };
    }

    QStringList links(qint64 taskId) { return links(QStringLiteral("Contexts_Tasks"), taskId); }

    // The context uuids of an object's links, in the order of the link rows.
    QStringList links(const QString &linkTable, qint64 objectId)
    {
        // The two link tables name their object column differently.
        const QString column = linkTable == QLatin1String("Contexts_Tasks") ? QStringLiteral("task_id")
                                                                            : QStringLiteral("project_id");
        QStringList result;
        for (const QVariantMap &row :
             rows(QStringLiteral("SELECT c.uuid FROM %1 l JOIN Context c ON c.internal_id = l.context_id "
                                 "WHERE l.%2 = ? ORDER BY l.id")
                      .arg(linkTable, column),
                  { objectId }))
            result.append(row.value(QStringLiteral("uuid")).toString());
        return result;
    }
};

// Takes one task through an insert and two updates, with the context list replaced, then emptied.
TEST_F(SaveObjectTest, InsertsUpdatesAndRewritesContextLinks)
{
    const qint64 id = save(rowKind::task, task(QVariant(), QStringLiteral("t1"), QStringLiteral("it's")),
                           { QStringLiteral("home"), QStringLiteral("red") });
    EXPECT_GT(id, 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT title FROM Task WHERE internal_id = ?"), { id }).toString(),
              QStringLiteral("it's"));
    // The parent was given as a uuid, and the join shows that it was stored as the row id of that
    // project.
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT p.uuid FROM Task t JOIN Project p ON p.internal_id = t.parent_id"))
            .toString(),
        QStringLiteral("vorn_box"));
    EXPECT_EQ(links(id), (QStringList { "home", "red" }));

    // An update returns the id it was given. The new list replaces the old links, so "home" and
    // "red" must be gone afterwards.
    EXPECT_EQ(save(rowKind::task, task(id, QStringLiteral("t1"), QStringLiteral("renamed")),
                   { QStringLiteral("office") }),
              id);
    EXPECT_EQ(scalar(QStringLiteral("SELECT title FROM Task WHERE internal_id = ?"), { id }).toString(),
              QStringLiteral("renamed"));
    EXPECT_EQ(links(id), QStringList { "office" });

    // An empty list means no contexts and removes the stored links; it does not mean "leave them
    // alone".
    save(rowKind::task, task(id, QStringLiteral("t1"), QStringLiteral("renamed")), {});
    EXPECT_TRUE(links(id).isEmpty());
    EXPECT_EQ(count(QStringLiteral("Task")), 1);
}

// An update has to match both row id and uuid. With the id alone, the first stale object would
// overwrite "t1".
TEST_F(SaveObjectTest, AnUpdateThatMatchesNoRowFailsAndWritesNothing)
{
    const qint64 id = save(rowKind::task, task(QVariant(), QStringLiteral("t1"), QStringLiteral("one")),
                           { QStringLiteral("home") });
    // A stale object whose row id now belongs to another object, and one whose row is gone.
    for (const QVariant &staleId : { QVariant(id), QVariant(id + 10) }) {
        EXPECT_THROW(save(rowKind::task, task(staleId, QStringLiteral("t-stale"), QStringLiteral("stale")),
                          { QStringLiteral("office") }),
                     ObjectNotFoundException);
    }
    // Neither the title nor the links of the object that really owns the row may change.
    EXPECT_EQ(scalar(QStringLiteral("SELECT title FROM Task WHERE internal_id = ?"), { id }).toString(),
              QStringLiteral("one"));
    EXPECT_EQ(links(id), QStringList { "home" });
}

// The second list has one entry, just like the stored links, so comparing counts alone would miss
// that the context does not exist.
TEST_F(SaveObjectTest, AnUnknownContextFailsTheWholeSave)
{
    const qint64 id = save(rowKind::task, task(QVariant(), QStringLiteral("t1"), QStringLiteral("one")),
                           { QStringLiteral("home") });
    // Also when as many contexts are asked as are stored.
    for (const QStringList &asked :
         { QStringList { QStringLiteral("office"), QStringLiteral("no-such-context") },
           QStringList { QStringLiteral("no-such-context") } })
        EXPECT_THROW(save(rowKind::task, task(id, QStringLiteral("t1"), QStringLiteral("two")), asked),
                     SqlException);
    // The title is back to "one" as well: a failure over the contexts also prevents the change of
    // the object's own row.
    EXPECT_EQ(scalar(QStringLiteral("SELECT title FROM Task")).toString(), QStringLiteral("one"));
    EXPECT_EQ(links(id), QStringList { "home" });
}

// A save rewrites the links of an update only when they differ from the stored ones, order included
// (a task's place in a context's list follows the link rows); one that keeps them writes no link row,
// so reads kept across writes of the link table stay valid.
TEST_F(SaveObjectTest, AnUpdateRewritesTheContextLinksOnlyWhenTheyChange)
{
    // One object is saved with the stored list, then saved again with the asked list; rewritten
    // says whether the second save may touch the link table.
    struct Case
    {
        const char *name;
        int kind;
        QStringList stored;
        QStringList asked;
        bool rewritten;
    };
    const QStringList homeRed = { QStringLiteral("home"), QStringLiteral("red") };
    const Case cases[] = {
        { "same contexts", rowKind::task, homeRed, homeRed, false },
        { "no contexts before or after", rowKind::task, {}, {}, false },
        { "same contexts of a project", rowKind::project, homeRed, homeRed, false },
        { "reordered", rowKind::task, homeRed, { QStringLiteral("red"), QStringLiteral("home") }, true },
        { "one added", rowKind::task, homeRed, homeRed + QStringList { QStringLiteral("office") }, true },
        { "one removed", rowKind::task, homeRed, { QStringLiteral("red") }, true },
        { "all removed", rowKind::task, homeRed, {}, true },
        { "first added", rowKind::task, {}, { QStringLiteral("home") }, true },
        { "reordered of a project",
          rowKind::project,
          homeRed,
          { QStringLiteral("red"), QStringLiteral("home") },
          true },
    };
    int n = 0;
    for (const Case &c : cases) {
        // Adds the case name to failure messages, since all cases share the same assertions.
        SCOPED_TRACE(c.name);
        const bool isTask = c.kind == rowKind::task;
        const QString table = isTask ? QStringLiteral("Task") : QStringLiteral("Project");
        const QString linkTable =
            isTask ? QStringLiteral("Contexts_Tasks") : QStringLiteral("Contexts_Projects");
        // Every case leaves its object in the same database, so each needs a uuid of its own.
        const QString uuid = QStringLiteral("o%1").arg(++n);
        const auto object = [&](QVariant internalId, const QString &title) {
            if (isTask)
                return task(std::move(internalId), uuid, title);
            // The type is spelled out so that both return statements give the same type, which a
            // lambda without a declared return type requires.
            return ColumnMap {
                { QStringLiteral("uuid"), uuid },       { QStringLiteral("title"), title },
                { QStringLiteral("state"), 0 },         { QStringLiteral("type"), 0 },
                { QStringLiteral("icon_id"), 0 },       { QStringLiteral("internal_id"), internalId },
                { QStringLiteral("creation_date"), 5 }, { QStringLiteral("changed_date"), 6 }
            };
        };
        const qint64 id = save(c.kind, object(QVariant(), QStringLiteral("old")), c.stored);
        // The second save is only meaningful if the first stored the links in the given order, so
        // the test stops here otherwise.
        ASSERT_EQ(links(linkTable, id), c.stored);
        const qint64 linkRowsBefore = count(linkTable);

        const SqlWorker &worker = source->executor().worker();
        // Taken between the two saves, so that the range up to the later version covers the writes
        // of the second save only.
        const quint64 from = worker.dataVersion();
        EXPECT_EQ(save(c.kind, object(id, QStringLiteral("new")), c.asked), id);
        const std::optional<SqlWorker::WrittenRows> written = worker.rowsWritten(from, worker.dataVersion());
        // The worker may have no answer for a range of versions, so the optional is checked before
        // it is used.
        ASSERT_TRUE(written);
        // The object's own row is written in every case, because its title changes from "old" to
        // "new".
        EXPECT_TRUE(written->value(table).contains(id));
        // The link table must be missing from the written rows when the lists are equal. Comparing
        // the links alone would not show this, since deleting and inserting the same ones gives
        // the same list.
        EXPECT_EQ(written->contains(linkTable), c.rewritten);
        EXPECT_EQ(links(linkTable, id), c.asked);
        EXPECT_EQ(scalar(QStringLiteral("SELECT title FROM \"%1\" WHERE internal_id = ?").arg(table), { id }),
                  QStringLiteral("new"));
        if (!c.rewritten)
            EXPECT_EQ(count(linkTable), linkRowsBefore);
    }
}

} // namespace

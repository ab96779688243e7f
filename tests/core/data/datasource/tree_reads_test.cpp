/*
 * Checks the reads that follow the object tree and the links to contexts: breadcrumbs, child
 * counts, children by parent or context, and the lists built from them. The first tests write a
 * few rows and compare results. The later ones also watch the executor's statement count, which
 * tells whether a repeated read was answered from a kept result or went to the database. They
 * follow one order: read once to fill what is kept, write, note the count, then read again. The
 * last test holds a transaction open to check that uncommitted writes stay out of these reads and
 * appear after the commit.
 */
#include "core/data/database/database_errors.h"
#include "core/data/datasource/data_source.h"
#include "support/reads_fixture.h"
#include "support/test_support.h"

#include <QtCore/QPromise>

using testing_support::await;

namespace {

class TreeReadsTest : public ReadsTest
{
protected:
    // The action's task carries no value, so the list goes out through the shared pointer, which
    // also keeps it alive while the read is suspended. The cast is unchecked: the source handed in
    // must be a DatabaseDataSource.
    static QCoro::Task<> readProjects(std::shared_ptr<DataSource> tx, std::shared_ptr<QList<QVProject>> into)
    {
        *into =
            co_await std::static_pointer_cast<DatabaseDataSource>(tx)->getObjectsWithoutPriority<QVProject>();
    }

    // outer > inner > deep > project "p"; "side" is another top-level folder.
    void buildFolderTree()
    {
        // Parents are inserted before their children, because each child stores the internal id of
        // a row that must already be there.
        object(QStringLiteral("Folder"), QStringLiteral("outer"));
        object(QStringLiteral("Folder"), QStringLiteral("inner"),
               { { QStringLiteral("parent_id"), ref(QStringLiteral("Folder"), QStringLiteral("outer")) } });
        object(QStringLiteral("Folder"), QStringLiteral("deep"),
               { { QStringLiteral("parent_id"), ref(QStringLiteral("Folder"), QStringLiteral("inner")) } });
        object(QStringLiteral("Folder"), QStringLiteral("side"));
        object(QStringLiteral("Project"), QStringLiteral("p"),
               { { QStringLiteral("parent_id"), ref(QStringLiteral("Folder"), QStringLiteral("deep")) } });
    }
};

TEST_F(TreeReadsTest, BreadcrumbsRunFromTheOutermostAncestorToTheObject)
{
    buildFolderTree();
    const QString title = QStringLiteral("title");
    // The walk goes upwards from the object, but the result is turned round so that the root comes
    // first. The object itself is the last entry. Titles equal uuids in these rows.
    EXPECT_EQ(await(source->getParentBreadcrumb(QStringLiteral("p"), QVObjectType::project, title)),
              (QStringList { "outer", "inner", "deep", "p" }));
    EXPECT_EQ(await(source->getParentBreadcrumb(QStringLiteral("outer"), QVObjectType::folder, title)),
              QStringList { "outer" });
    // An unknown uuid gives an empty list and no error.
    EXPECT_EQ(await(source->getParentBreadcrumb(QStringLiteral("nowhere"), QVObjectType::folder, title)),
              QStringList());

    // Four uuids go in and two entries come out: the repeated "deep" is merged and "nowhere" gets
    // no key. The size check is what shows this, as value() on a missing key would just return an
    // empty list.
    const QHash<QString, QStringList> list = await(source->getParentBreadcrumbList(
        { QStringLiteral("deep"), QStringLiteral("deep"), QStringLiteral("side"), QStringLiteral("nowhere") },
        QVObjectType::folder, title));
    EXPECT_EQ(list.size(), 2);
    EXPECT_EQ(list.value(QStringLiteral("deep")), (QStringList { "outer", "inner", "deep" }));
    EXPECT_EQ(list.value(QStringLiteral("side")), QStringList { "side" });
}

// A folder must not be moved into itself or into something below it. The chain of the candidate
// parent answers this in one read: for "deep" it is outer, inner, deep, which contains "inner",
// while for "outer" it is "outer" alone. As the chain includes the candidate, moving "inner" into
// "inner" is caught too.
TEST_F(TreeReadsTest, TheUuidBreadcrumbOfACandidateParentTellsWhetherItLiesInsideTheMovedFolder)
{
    buildFolderTree();
    const struct
    {
        const char *candidate;
        bool insideInner;
    } cases[] = { { "deep", true }, { "inner", true }, { "outer", false }, { "side", false } };
    for (const auto &c : cases) {
        const QStringList chain = await(source->getParentBreadcrumb(
            QString::fromLatin1(c.candidate), QVObjectType::folder, QStringLiteral("uuid")));
        // The candidate is printed on failure, since the rows of the table share this one
        // assertion.
        EXPECT_EQ(chain.contains(QStringLiteral("inner")), c.insideInner) << c.candidate;
    }
}

TEST_F(TreeReadsTest, AParentLoopEndsEveryWalkOverTheTree)
{
    // "a" and "b" point at each other (two synced moves that crossed); "p" lies in "a".
    const qint64 a = object(QStringLiteral("Folder"), QStringLiteral("a"));
    // The loop takes two steps: "b" can name "a" at once, but "a" can point at "b" only after "b"
    // has a row, hence the UPDATE.
    object(QStringLiteral("Folder"), QStringLiteral("b"), { { QStringLiteral("parent_id"), a } });
    exec(QStringLiteral("UPDATE \"Folder\" SET \"parent_id\" = (SELECT \"internal_id\" FROM \"Folder\" "
                        "WHERE \"uuid\" = 'b') WHERE \"uuid\" = 'a'"));
    object(QStringLiteral("Project"), QStringLiteral("p"), { { QStringLiteral("parent_id"), a } });
    const QString title = QStringLiteral("title");

    // Upwards from "p" come "a", then "b", then "a" again, where the walk ends. Each folder
    // appears once, and the last one reached stands first.
    EXPECT_EQ(await(source->getParentBreadcrumb(QStringLiteral("p"), QVObjectType::project, title)),
              (QStringList { "b", "a", "p" }));
    // Starting inside the loop, the start object counts as visited, so it is not listed a second
    // time above "b".
    EXPECT_EQ(await(source->getParentBreadcrumb(QStringLiteral("a"), QVObjectType::folder, title)),
              (QStringList { "b", "a" }));
    const QList<QVObjectState> active = { QVObjectState::active };
    // "p" is counted once, although a walk down from "a" comes back to "a" by way of "b".
    EXPECT_EQ(await(source->getChildCount(QVObjectType::project, QStringLiteral("a"), true, active)), 1);
    // The one folder is "b". "a" lies below "b" through the loop, but is not counted among its own
    // descendants.
    EXPECT_EQ(await(source->getChildCount(QVObjectType::folder, QStringLiteral("a"), true, active)), 1);
    // The map variant must end in the same way. Its keys are internal ids, not uuids.
    EXPECT_EQ(await(source->getChildCountMap(QVObjectType::project, { a }, true, active,
                                             { QVObjectStatus::defaultStatus })),
              (QHash<qint64, qint64> { { a, 1 } }));
}

TEST_F(TreeReadsTest, ChildrenOfOneAndOfSeveralParents)
{
    const qint64 projectId = object(QStringLiteral("Project"), QStringLiteral("proj"));
    const qint64 emptyId = object(QStringLiteral("Project"), QStringLiteral("empty"));
    const QVariant parent = ref(QStringLiteral("Project"), QStringLiteral("proj"));
    // State and status are separate columns. Below, state 1 is deleted and 2 is completed, while
    // status 1 is archived and 2 is cancelled. Each task differs from "open" in at most one of
    // them, so a wrong result points to the filter that failed.
    task(QStringLiteral("open"), { { QStringLiteral("parent_id"), parent } });
    task(QStringLiteral("done"), { { QStringLiteral("parent_id"), parent }, { QStringLiteral("state"), 2 } });
    task(QStringLiteral("cancelled"),
         { { QStringLiteral("parent_id"), parent }, { QStringLiteral("status"), 2 } });
    task(QStringLiteral("archived"),
         { { QStringLiteral("parent_id"), parent }, { QStringLiteral("status"), 1 } });
    task(QStringLiteral("deleted"),
         { { QStringLiteral("parent_id"), parent }, { QStringLiteral("state"), 1 } });

    const QList<QVObjectState> states = { QVObjectState::active, QVObjectState::completed };
    const QList<QVObjectStatus> statuses = { QVObjectStatus::defaultStatus, QVObjectStatus::cancelled };
    // A task must match both lists: "archived" fails on its status and "deleted" on its state,
    // while "cancelled" passes because its state is still active.
    EXPECT_EQ(uuids(await(source->getObjectsByParent<QVTask>(QStringLiteral("proj"), states, statuses))),
              (QStringList { "cancelled", "done", "open" }));
    EXPECT_TRUE(
        await(source->getObjectsByParent<QVTask>(QStringLiteral("nowhere"), states, statuses)).isEmpty());
    // Contexts have no status: the statuses are ignored.
    EXPECT_EQ(await(source->getObjectsByParent<QVContext>(QStringLiteral("color"), { QVObjectState::active },
                                                          { QVObjectStatus::archived }))
                  .size(),
              10);

    // No statuses are passed here, and "cancelled" and "archived" drop out: without the argument,
    // tasks with a status of their own are not returned.
    const QHash<qint64, QList<QVTask>> byParent =
        await(source->getObjectsByParents<QVTask>({ projectId, emptyId }, states));
    // A parent without children gets no key, so a caller has to treat a missing key as an empty
    // list.
    EXPECT_EQ(byParent.keys(), QList<qint64> { projectId });
    EXPECT_EQ(uuids(byParent.value(projectId)), (QStringList { "done", "open" }));
}

TEST_F(TreeReadsTest, ObjectsOfOneContextOrOfNone)
{
    // A child of "home" with a task of its own. That task is not expected under "home", so the
    // read by context does not descend into child contexts.
    object(QStringLiteral("Context"), QStringLiteral("home_sub"),
           { { QStringLiteral("parent_id"), ref(QStringLiteral("Context"), QStringLiteral("home")) } });
    object(QStringLiteral("Context"), QStringLiteral("gone"), { { QStringLiteral("state"), 1 } });
    link(QStringLiteral("Task"), task(QStringLiteral("at_home")), { QStringLiteral("home") });
    link(QStringLiteral("Task"), task(QStringLiteral("in_sub")), { QStringLiteral("home_sub") });
    link(QStringLiteral("Task"), task(QStringLiteral("archived_home"), { { QStringLiteral("status"), 1 } }),
         { QStringLiteral("home") });
    // Links to an internal id that has no Context row, unlike the next task, whose context has a
    // row but is deleted.
    link(QStringLiteral("Task"), task(QStringLiteral("dangling_link")), { qint64(999) });
    link(QStringLiteral("Task"), task(QStringLiteral("deleted_context")), { QStringLiteral("gone") });
    task(QStringLiteral("unlinked"));

    const QList<QVObjectState> states = { QVObjectState::active, QVObjectState::completed };
    // "archived_home" has the right link and an active state, but its status keeps it out although
    // no status was asked for.
    EXPECT_EQ(uuids(await(source->getObjectsByContext<QVTask>(QStringLiteral("home"), states))),
              QStringList { "at_home" });
    // The name "no_context" asks for tasks without a link to an existing context. A link to a
    // missing row counts as none, so "dangling_link" is in. A link to a deleted context still
    // counts, so "deleted_context" is in neither list.
    EXPECT_EQ(uuids(await(source->getObjectsByContext<QVTask>(QStringLiteral("no_context"), states))),
              (QStringList { "dangling_link", "unlinked" }));
    // An empty state list is refused with an error, so a caller cannot mistake it for "no objects
    // found" or for "any state".
    EXPECT_THROW(await(source->getObjectsByContext<QVTask>(QStringLiteral("home"), {})), StateListEmptyError);
    EXPECT_THROW(await(source->getContextsByUuids({ QStringLiteral("home") }, {})), StateListEmptyError);
    EXPECT_EQ(uuids(await(source->getContextsByUuids({ QStringLiteral("home"), QStringLiteral("gone") },
                                                     { QVObjectState::active }))),
              QStringList { "home" });
}

TEST_F(TreeReadsTest, FavouritesObjectsWithoutPriorityAndProjectIcons)
{
    task(QStringLiteral("fav"), { { QStringLiteral("favorite"), 1 } });
    task(QStringLiteral("fav_cancelled"),
         { { QStringLiteral("favorite"), 1 }, { QStringLiteral("status"), 2 } });
    task(QStringLiteral("fav_done"), { { QStringLiteral("favorite"), 1 }, { QStringLiteral("state"), 2 } });
    // Has a priority and a colour. The priority alone must exclude it below, as "red_only" with
    // the same colour stays in.
    link(QStringLiteral("Task"), task(QStringLiteral("urgent")),
         { QStringLiteral("priority1"), QStringLiteral("red") });
    link(QStringLiteral("Task"), task(QStringLiteral("red_only")), { QStringLiteral("red") });
    object(QStringLiteral("Project"), QStringLiteral("plain"), { { QStringLiteral("icon_id"), 7 } });

    // A completed favourite is left out, a cancelled one is kept.
    EXPECT_EQ(uuids(await(source->getFavoriteObjects<QVTask>())), (QStringList { "fav", "fav_cancelled" }));
    // This list is stricter than the favourites: "fav_cancelled" is missing here, so a cancelled
    // status excludes a task.
    EXPECT_EQ(uuids(await(source->getObjectsWithoutPriority<QVTask>())), (QStringList { "fav", "red_only" }));
    // The inbox and the one-step-actions project are never listed.
    EXPECT_EQ(uuids(await(source->getObjectsWithoutPriority<QVProject>())), QStringList { "plain" });

    // An existing project with icon 0 is reported with 0, while the unknown "x" gets no entry. The
    // two cases stay distinguishable only if the caller checks for the key.
    const QHash<QString, qint64> icons = await(source->getProjectIconIdMap(
        { QStringLiteral("plain"), QStringLiteral("vorn_box"), QStringLiteral("x") }));
    EXPECT_EQ(icons,
              (QHash<QString, qint64> { { QStringLiteral("plain"), 7 }, { QStringLiteral("vorn_box"), 0 } }));
}

// The projects without a priority are kept across writes of tasks and their links, which they are
// not read from, and follow every write of a project, its links, a context or a folder.
TEST_F(TreeReadsTest, ProjectsWithoutPriorityAreReadAgainOnlyAfterWritesOfWhatTheyShow)
{
    object(QStringLiteral("Folder"), QStringLiteral("shelf"));
    const qint64 plain = object(QStringLiteral("Project"), QStringLiteral("plain"),
                                { { QStringLiteral("parent_id"), ref(QStringLiteral("Folder"), "shelf") } });
    link(QStringLiteral("Project"), object(QStringLiteral("Project"), QStringLiteral("red_one")),
         { QStringLiteral("red") });
    const qint64 taskId = task(QStringLiteral("a task"));
    // Turns the list into text with the values that come from other tables: the parent's uuid from
    // Folder and the context uuids through the links. A kept list that is stale in one of these
    // then differs from a fresh one, and a failure prints both.
    const auto shown = [](const QList<QVProject> &projects) {
        QStringList lines;
        for (const QVProject &project : projects)
            lines.append(QStringLiteral("%1 '%2' in %3 contexts %4")
                             .arg(project.uuid, project.title, project.parentUuid.value_or(QString()),
                                  project.contextUuids.join(u',')));
        return lines.join(u'\n').toStdString();
    };
    // The cases run in this order on the same database, and each starts from what the previous
    // ones left. "its priority link gone" removes the link added just before it, so "plain" is
    // without a priority again when the later cases run.
    const struct
    {
        const char *write;
        std::function<void()> run;
        bool readsAgain;
    } cases[] = {
        { "a task renamed",
          [&] {
              exec(QStringLiteral("UPDATE Task SET title = 'renamed' WHERE internal_id = ?"), { taskId });
          },
          false },
        { "a task linked to a priority",
          [&] { link(QStringLiteral("Task"), taskId, { QStringLiteral("priority1") }); }, false },
        { "a project renamed",
          [&] {
              exec(QStringLiteral("UPDATE Project SET title = 'renamed' WHERE internal_id = ?"), { plain });
          },
          true },
        { "a project linked to a priority",
          [&] { link(QStringLiteral("Project"), plain, { QStringLiteral("priority1") }); }, true },
        { "its priority link gone",
          [&] { exec(QStringLiteral("DELETE FROM Contexts_Projects WHERE project_id = ?"), { plain }); },
          true },
        { "a context made a priority",
          [&] { exec(QStringLiteral("UPDATE Context SET uuid = 'priority_red' WHERE uuid = 'red'")); },
          true },
        { "a folder given another uuid",
          [&] { exec(QStringLiteral("UPDATE Folder SET uuid = 'cupboard' WHERE uuid = 'shelf'")); }, true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.write);
        // Fills the kept list for the state before the write. Without it the next read could go to
        // the database whatever the write was, and the cases that expect no statement would fail.
        await(source->getObjectsWithoutPriority<QVProject>());
        c.run();
        // Taken after the write, so that statements run by the write itself are not mistaken for a
        // new read.
        const quint64 before = source->executor().statementCount();
        const std::string kept = shown(await(source->getObjectsWithoutPriority<QVProject>()));
        // Checks whether the list was read again, not with how many statements. It fails in both
        // directions: on a stale list and on a needless read.
        EXPECT_EQ(source->executor().statementCount() > before, c.readsAgain);
        // A read inside a transaction finds nothing kept.
        auto fresh = std::make_shared<QList<QVProject>>();
        // The transaction gives an independent result to compare with. This also covers the cases
        // without a new read, where the kept list must still equal what the database holds.
        await(
            source->transaction([fresh](std::shared_ptr<DataSource> tx) { return readProjects(tx, fresh); }));
        EXPECT_EQ(kept, shown(*fresh));
    }
}

// The pickers' trees are read once per data version: opened again while nothing was written they
// run no statement, and after a write they show it.
TEST_F(TreeReadsTest, PickerTreesAreKeptUntilTheDataChanges)
{
    buildFolderTree();
    // Reads the three trees and merges their titles into one sorted list, so a single comparison
    // covers projects, folders and contexts.
    const auto titles = [&] {
        QStringList found;
        for (const auto &project : await(source->getTreeProjects({ QVObjectState::active }, std::nullopt)))
            found.append(project->title);
        for (const auto &folder : await(
                 source->getTreeFolders({ QVObjectState::active }, QList { QVObjectStatus::defaultStatus })))
            found.append(folder->title);
        for (const auto &context : await(source->getTreeContexts({ QVObjectState::active })))
            found.append(context->title);
        return sorted(found);
    };
    const QStringList before = titles();
    // Makes sure "p" was there first; otherwise its absence after the renaming would prove
    // nothing.
    ASSERT_TRUE(before.contains(QStringLiteral("p")));
    // The first call has filled all three trees, so a second call must leave this count as it is.
    const quint64 statements = source->executor().statementCount();
    EXPECT_EQ(titles(), before);
    EXPECT_EQ(source->executor().statementCount(), statements);

    exec(QStringLiteral("UPDATE Project SET title = 'renamed' WHERE uuid = 'p'"));
    const QStringList after = titles();
    EXPECT_TRUE(after.contains(QStringLiteral("renamed")));
    // The list is searched for a whole entry, not for a part of a title, so other titles
    // containing the letter do not matter.
    EXPECT_FALSE(after.contains(QStringLiteral("p")));
    // Other states are other reads.
    EXPECT_TRUE(await(source->getTreeProjects({ QVObjectState::deleted }, std::nullopt)).isEmpty());
}

// The task keys and heads of the big lists are read once while their tables stay as they are: a
// list opened again while nothing was written, or after writes to other tables only, runs no
// statement; after a write of a task or of a context link its keys show it.
TEST_F(TreeReadsTest, ListKeysAreKeptUntilTheirTablesChange)
{
    object(QStringLiteral("Project"), QStringLiteral("proj"));
    object(QStringLiteral("Context"), QStringLiteral("ctx"));
    object(QStringLiteral("Folder"), QStringLiteral("folder"));
    // Gives the task a parent, an end date and a context link together, so that one task shows up
    // in every list of the table below.
    const auto add = [&](const QString &uuid) {
        link(QStringLiteral("Task"),
             task(uuid,
                  { { QStringLiteral("parent_id"), ref(QStringLiteral("Project"), QStringLiteral("proj")) },
                    { QStringLiteral("end_date"), wallClock(at(4, 9)) } }),
             { QStringLiteral("ctx") });
    };
    add(QStringLiteral("first"));
    const auto headOf = [](const TaskListHead &head) { return head.tasks; };
    // Each row pairs a way to read a list with the rules that differ between lists, so one loop
    // can put them all through the same steps.
    const struct
    {
        const char *list;
        std::function<QList<QVTask>()> read;
        // Kept across writes to other tables; the day's keys are kept for the data version only.
        bool keptAcrossOtherTables;
        // Linked to "ctx" only: the list leaves out a task whose link is gone.
        bool byLink;
    } lists[] = {
        { "project",
          [&] {
              return await(source->getTaskKeysByParent(QStringLiteral("proj"), { QVObjectState::active },
                                                       { QVObjectStatus::defaultStatus }));
          },
          true, false },
        { "project head",
          [&] {
              return headOf(await(source->getTaskHeadByParent(
                  QStringLiteral("proj"), { QVObjectStatus::defaultStatus },
                  { QVObjectStatus::defaultStatus, QVObjectStatus::cancelled }, std::nullopt, {}, 10)));
          },
          true, false },
        { "context",
          [&] {
              return await(source->getTaskKeysByContext(QStringLiteral("ctx"), { QVObjectState::active }));
          },
          true, true },
        { "context head",
          [&] {
              return headOf(await(source->getTaskHeadByContext(QStringLiteral("ctx"), std::nullopt, {}, 10)));
          },
          true, true },
        { "without priority", [&] { return await(source->getTaskKeysWithoutPriority()); }, true, false },
        { "without priority head", [&] { return headOf(await(source->getTaskHeadWithoutPriority(10))); },
          true, false },
        { "day", [&] { return await(source->getTaskKeysByDate(now(), true, true)); }, false, false },
    };
    // One list at a time: the kept lists are few.
    for (const auto &list : lists) {
        // Read anew for each list, because tasks added in earlier rounds are still in the database
        // and may belong to this list too.
        const QStringList before = uuids(list.read());
        EXPECT_TRUE(before.contains(QStringLiteral("first"))) << list.list;
        quint64 statements = source->executor().statementCount();
        EXPECT_EQ(uuids(list.read()), before) << list.list;
        EXPECT_EQ(source->executor().statementCount(), statements) << list.list;
        // Appending a dot changes the title in every round, so this is a real write to a table
        // none of the lists takes its keys from.
        exec(QStringLiteral("UPDATE Folder SET title = title || '.' WHERE uuid = 'folder'"));
        statements = source->executor().statementCount();
        EXPECT_EQ(uuids(list.read()), before) << list.list;
        // For the day's list the count is left unchecked, since it may read again after any write.
        // Its contents must be unchanged either way.
        if (list.keptAcrossOtherTables)
            EXPECT_EQ(source->executor().statementCount(), statements) << list.list;

        // The list's name makes the uuid unique, so a task left by an earlier round cannot satisfy
        // the check.
        const QString added = QStringLiteral("added to ") + QString::fromLatin1(list.list);
        add(added);
        EXPECT_TRUE(uuids(list.read()).contains(added)) << list.list;
        // Removes the link and leaves the Task row alone, so a list that watched only the Task
        // table would go on showing the task where it should be gone.
        exec(QStringLiteral("DELETE FROM Contexts_Tasks WHERE task_id = (SELECT internal_id FROM Task WHERE "
                            "uuid = ?)"),
             { added });
        // The context lists must now drop the task. The others must still have it, as parent, end
        // date and missing priority are unaffected.
        EXPECT_EQ(uuids(list.read()).contains(added), !list.byLink) << list.list;
    }
}

// Writes a task of "proj" and a project in the transaction and keeps it open until `proceed`.
QCoro::Task<> writeTaskAndWait(std::shared_ptr<DataSource> tx, QFuture<void> proceed,
                               std::shared_ptr<bool> waiting)
{
    // Runs on the transaction's own executor, which makes the insert part of the transaction. The
    // second insert does the same for Project, so that both the task list and the project tree
    // have something uncommitted to hide.
    co_await std::static_pointer_cast<DatabaseDataSource>(tx)->executor().execute(
        { QStringLiteral(
              "INSERT INTO Task (uuid, title, state, type, changed_date, creation_date, parent_id) "
              "VALUES ('second', 'second', 0, 0, 100, 100, (SELECT internal_id FROM Project WHERE "
              "uuid = 'proj'))"),
          {} });
    co_await std::static_pointer_cast<DatabaseDataSource>(tx)->executor().execute(
        { QStringLiteral(
              "INSERT INTO Project (uuid, title, state, type, changed_date, creation_date, icon_id) "
              "VALUES ('later', 'later', 0, 0, 100, 100, 0)"),
          {} });
    *waiting = true;
    // Suspends the action with both inserts done and nothing committed. Returning normally
    // afterwards lets the transaction commit.
    co_await proceed;
}

// A list or a picker's tree read while a transaction holds a write it has not committed is what was
// committed before; once the transaction commits, they show its write.
TEST_F(TreeReadsTest, AListReadBesideAnOpenTransactionShowsItsWritesOnceCommitted)
{
    object(QStringLiteral("Project"), QStringLiteral("proj"));
    task(QStringLiteral("first"),
         { { QStringLiteral("parent_id"), ref(QStringLiteral("Project"), QStringLiteral("proj")) } });
    const auto read = [&] {
        return uuids(await(source->getTaskKeysByParent(QStringLiteral("proj"), { QVObjectState::active },
                                                       { QVObjectStatus::defaultStatus })));
    };
    // Tells whether the project written by the transaction is visible; the other projects of the
    // fixture do not matter here.
    const auto projects = [&] {
        QStringList found;
        for (const auto &project : await(source->getTreeProjects({ QVObjectState::active }, std::nullopt)))
            found.append(project->uuid);
        return found.contains(QStringLiteral("later"));
    };
    // Both results are now kept from before the transaction, so the later reads would show it if
    // they were not replaced after the commit.
    EXPECT_EQ(read(), QStringList { "first" });
    EXPECT_FALSE(projects());

    QPromise<void> proceed;
    proceed.start();
    const auto waiting = std::make_shared<bool>(false);
    // The task is stored, not awaited, since awaiting it here would block for ever: it finishes
    // only after proceed, which is finished further down. The lambda is no coroutine itself; it
    // passes its captures on by value, so they live in the frame of writeTaskAndWait.
    QCoro::Task<> transaction =
        source->transaction([future = proceed.future(), waiting](std::shared_ptr<DataSource> tx) {
            return writeTaskAndWait(std::move(tx), future, waiting);
        });
    // Waits until both inserts have run. Reading earlier could pass simply because nothing was
    // written yet.
    ASSERT_TRUE(testing_support::waitUntil([&] { return *waiting; }));
    // This read must neither show the open write nor leave behind a result that is still used
    // after the commit.
    EXPECT_EQ(read(), QStringList { "first" });
    EXPECT_FALSE(projects());
    proceed.finish();
    // Finishing the promise only allows the action to go on. The commit is certain once the
    // transaction's task has completed, so the last reads have to come after this.
    await(std::move(transaction));
    EXPECT_EQ(read(), (QStringList { "first", "second" }));
    EXPECT_TRUE(projects());
}

} // namespace

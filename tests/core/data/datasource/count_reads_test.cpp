/*
 * Checks the counts a data source gives for contexts, projects and folders, and that those it
 * keeps in memory stay right while the data changes. The tests write rows straight into the
 * tables, ask the data source for counts, and compare them with fixed numbers or with a query
 * object run afresh. The random-write tests repeat this after each write. Others hold a
 * transaction open, or compare the worker's row and statement totals before and after a read, to
 * show that kept counts are reused and that uncommitted writes stay hidden.
 */
#include "core/data/database/count_queries.h"
#include "core/data/database/database_errors.h"
#include "core/data/datasource/data_source.h"
#include "support/reads_fixture.h"
#include "support/test_support.h"

#include <QtCore/QPromise>

#include <random>

using testing_support::await;

namespace {

using CountsTest = ReadsTest;

TEST_F(CountsTest, ContextCountsCoverTheSubtreeAndCountEachObjectOnce)
{
    const auto context = [&](const char *uuid, const char *parent, int state = 0) {
        return object(
            QStringLiteral("Context"), QString::fromLatin1(uuid),
            { { QStringLiteral("parent_id"), ref(QStringLiteral("Context"), QString::fromLatin1(parent)) },
              { QStringLiteral("state"), state } });
    };
    // The tree is office > work_ctx > calls, with idle beside work_ctx. Each parent is created
    // before its child because the child looks it up by uuid.
    const qint64 work = context("work_ctx", "office");
    const qint64 calls = context("calls", "work_ctx", 1); // deleted sub-contexts still count
    const qint64 idle = context("idle", "office");
    // Linked to two contexts of one subtree, this task must still count once for office and for
    // work_ctx.
    link(QStringLiteral("Task"), task(QStringLiteral("both")),
         { QStringLiteral("work_ctx"), QStringLiteral("calls") });
    link(QStringLiteral("Task"), task(QStringLiteral("in_calls")), { QStringLiteral("calls") });
    // Neither the completed task nor the archived one below is counted, although both have links
    // inside the office subtree.
    link(QStringLiteral("Task"), task(QStringLiteral("done"), { { QStringLiteral("state"), 2 } }),
         { QStringLiteral("calls") });
    link(QStringLiteral("Task"), task(QStringLiteral("archived"), { { QStringLiteral("status"), 1 } }),
         { QStringLiteral("work_ctx") });
    link(QStringLiteral("Task"), task(QStringLiteral("dangling")), { qint64(999) });
    task(QStringLiteral("unlinked"));
    link(QStringLiteral("Project"), object(QStringLiteral("Project"), QStringLiteral("proj")),
         { QStringLiteral("calls") });

    // Traced for tasks: "both" and "in_calls" make 2 for calls, and so for work_ctx and office
    // above it. Only "unlinked" has no link, which gives 1 for no_context.
    const struct
    {
        QVObjectType type;
        const char *context;
        qint64 expected;
    } cases[] = {
        { QVObjectType::task, "office", 2 },
        { QVObjectType::task, "work_ctx", 2 },
        { QVObjectType::task, "calls", 2 },
        { QVObjectType::task, "idle", 0 },
        { QVObjectType::task, "no_context", 1 }, // the dangling link still counts as a link
        { QVObjectType::project, "office", 1 },
        { QVObjectType::project, "no_context", 2 }, // the two system projects
    };
    for (const auto &c : cases)
        EXPECT_EQ(await(source->getObjectCountByContext(c.type, QString::fromLatin1(c.context))), c.expected)
            << enumText(c.type).toStdString() << " " << c.context;

    const qint64 office =
        scalar(QStringLiteral("SELECT internal_id FROM Context WHERE uuid = 'office'")).toLongLong();
    const QHash<qint64, qint64> counts =
        await(source->getObjectCountByContexts(QVObjectType::task, { office, work, calls, idle }));
    // A context that counts nothing, idle here, is left out of the map.
    EXPECT_EQ(counts, (QHash<qint64, qint64> { { office, 2 }, { work, 2 }, { calls, 2 } }));
    // Many contexts at once are counted another way, with the same results; an asked id without a
    // row still counts its own links.
    QList<qint64> many = { office, work, calls, idle, 999 };
    // Ten ids without a row or a link bring the list to 15. They must not appear in the result.
    for (qint64 unknown = 1000; unknown < 1010; ++unknown)
        many.append(unknown);
    QHash<qint64, qint64> manyCounts = counts;
    // The task linked to 999 was counted for no real context, but it counts once when that id
    // itself is asked for.
    manyCounts.insert(999, 1);
    EXPECT_EQ(await(source->getObjectCountByContexts(QVObjectType::task, many)), manyCounts);
    // The same when the links are many and read by walking the objects.
    EXPECT_EQ(await(ContextObjectCountMapQuery(QVObjectType::task, many, source->executor(), 0).get()),
              manyCounts);

    // Folders have no count by context; the call throws instead of answering 0.
    EXPECT_THROW(await(source->getObjectCountByContext(QVObjectType::folder, QStringLiteral("office"))),
                 UnimplementedError);
}

// Asked for every root context, the subtrees hold nearly every link: the links are read without a test
// of their context, with the counts each root has on its own.
TEST_F(CountsTest, ContextCountsOfEveryRootAreEachRootsOwn)
{
    const auto context = [&](const QString &uuid, const char *parent) {
        return object(
            QStringLiteral("Context"), uuid,
            { { QStringLiteral("parent_id"), ref(QStringLiteral("Context"), QString::fromLatin1(parent)) } });
    };
    // Root i gets i tasks, each linked both to its child and to the root itself. So root3 must
    // count 3, not 6, and root0 counts none.
    for (int i = 0; i < 10; ++i) {
        const QString root = QStringLiteral("root%1").arg(i);
        context(root, "");
        const QString child = root + QStringLiteral("_child");
        context(child, root.toLatin1().constData());
        for (int j = 0; j < i; ++j)
            link(QStringLiteral("Task"), task(QStringLiteral("%1_%2").arg(child).arg(j)), { child, root });
    }
    // If this task or the archived one were counted, root1 would rise above its single task.
    link(QStringLiteral("Task"), task(QStringLiteral("done"), { { QStringLiteral("state"), 2 } }),
         { QStringLiteral("root1") });
    link(QStringLiteral("Task"), task(QStringLiteral("archived"), { { QStringLiteral("status"), 1 } }),
         { QStringLiteral("root1") });
    link(QStringLiteral("Task"), task(QStringLiteral("dangling")), { qint64(999) });

    // The roots include the contexts the database already holds, so the expected numbers are asked
    // for one root at a time instead of being written out. Roots with 0 are left out, as the map
    // leaves them out.
    QList<qint64> roots;
    QHash<qint64, qint64> expected;
    for (const QVariantMap &row :
         rows(QStringLiteral("SELECT internal_id, uuid FROM Context WHERE parent_id IS NULL"))) {
        const qint64 id = row.value(QStringLiteral("internal_id")).toLongLong();
        roots.append(id);
        const qint64 count = await(source->getObjectCountByContext(
            QVObjectType::task, row.value(QStringLiteral("uuid")).toString()));
        if (count > 0)
            expected.insert(id, count);
    }
    // root1 to root9 have tasks, so at least nine entries must be there; this keeps the
    // comparisons below from passing on nearly empty maps.
    ASSERT_GE(expected.size(), 9);
    // Asking for the rowless id 999 as well must add its own link without changing the count of
    // any root.
    for (const bool withUnknown : { false, true }) {
        QList<qint64> asked = roots;
        QHash<qint64, qint64> counts = expected;
        if (withUnknown) {
            asked.append(999);
            counts.insert(999, 1);
        }
        // From the contexts' side and by walking the objects.
        for (const qint64 fewLinks : { qint64(1000), qint64(0) })
            EXPECT_EQ(
                await(ContextObjectCountMapQuery(QVObjectType::task, asked, source->executor(), fewLinks)
                          .get()),
                counts)
                << withUnknown << " " << fewLinks;
    }
}

// The subtree counts of the context tree are kept across writes and moved by what each write
// changed: over random writes of tasks, projects, links and contexts they stay what a fresh count
// gives, and a write of one task reads only that task's links again.
TEST_F(CountsTest, ContextTreeCountsFollowEveryWriteAsAFreshCountDoes)
{
    QList<qint64> contexts;
    // c0 to c2 are roots and each of the others hangs under one of them: c3 to c5 under c0, c6 to
    // c8 under c1, c9 to c11 under c2.
    for (int i = 0; i < 12; ++i) {
        const QString parent = i < 3 ? QString() : QStringLiteral("c%1").arg(i / 3 - 1);
        contexts.append(
            object(QStringLiteral("Context"), QStringLiteral("c%1").arg(i),
                   { { QStringLiteral("parent_id"),
                       parent.isEmpty() ? QVariant() : ref(QStringLiteral("Context"), parent) } }));
    }
    QList<qint64> asked = contexts;
    asked.append(999); // links to a context without a row count for it alone
    // The fixed seed gives the same run of numbers each time, so a step named in a failure message
    // can be reached again. One more or one fewer draw changes everything drawn after it.
    std::mt19937 random(87);
    // Gives an index from 0 to size - 1. The size must not be 0, since it is the divisor.
    const auto pick = [&](qsizetype size) { return qsizetype(random() % quint32(size)); };
    QList<qint64> tasks;
    QList<qint64> projects;
    // Adds no, one or two links on top of those the object already has. About one link in six goes
    // to 999, the context without a row.
    const auto linkSome = [&](const QString &table, qint64 objectId) {
        for (int n = int(random() % 3); n > 0; --n)
            link(table, objectId, { pick(6) == 0 ? qint64(999) : contexts[pick(contexts.size())] });
    };
    for (int i = 0; i < 40; ++i) {
        tasks.append(task(QStringLiteral("t%1").arg(i)));
        linkSome(QStringLiteral("Task"), tasks.last());
    }
    for (int i = 0; i < 10; ++i) {
        projects.append(object(QStringLiteral("Project"), QStringLiteral("p%1").arg(i)));
        linkSome(QStringLiteral("Project"), projects.last());
    }
    // Builds a query of its own for each call and runs it, so the result does not come through the
    // data source method under test.
    const auto fresh = [&](QVObjectType type) {
        return await(ContextObjectCountMapQuery(type, asked, source->executor()).get());
    };
    // Both types are compared after each write, since a write to one must leave the counts of the
    // other right too. ASSERT_EQ returns from the lambda alone and needs it to return void.
    const auto expectFresh = [&](int step, qsizetype kind = -1) {
        for (QVObjectType type : { QVObjectType::task, QVObjectType::project })
            ASSERT_EQ(await(source->getObjectCountByContexts(type, asked)), fresh(type))
                << "step " << step << ", write " << kind << " " << enumText(type).toStdString();
    };
    // This first read comes before any of the random writes, so that they meet counts that were
    // already asked for.
    expectFresh(-1);

    int created = 0;
    for (int step = 0; step < 300; ++step) {
        // About three steps in four write to tasks, the others to projects; table, link table and
        // column are chosen together so that the statements below fit both.
        const bool ofTasks = pick(4) != 0;
        const QString table = ofTasks ? QStringLiteral("Task") : QStringLiteral("Project");
        const QString links =
            ofTasks ? QStringLiteral("Contexts_Tasks") : QStringLiteral("Contexts_Projects");
        const QString column = ofTasks ? QStringLiteral("task_id") : QStringLiteral("project_id");
        QList<qint64> &objects = ofTasks ? tasks : projects;
        // Drawn on every step, even for the kinds of write that do not use it.
        const qint64 one = objects[pick(objects.size())];
        const qsizetype kind = pick(9);
        switch (kind) {
        // A state other than 0 takes the object out of the counts of its contexts and their
        // ancestors; 0 brings it back.
        case 0:
            exec(QStringLiteral("UPDATE %1 SET state = ? WHERE internal_id = ?").arg(table),
                 { int(pick(3)), one });
            break;
        case 1:
            exec(QStringLiteral("UPDATE %1 SET status = ? WHERE internal_id = ?").arg(table),
                 { int(pick(2)), one });
            break;
        case 2:
            linkSome(table, one);
            break;
        case 3:
            // The inner select picks at most one link, so an object with several keeps the rest,
            // and one without links is left as it is.
            exec(QStringLiteral("DELETE FROM %1 WHERE id = (SELECT id FROM %1 WHERE %2 = ? LIMIT 1)")
                     .arg(links, column),
                 { one });
            break;
        case 4: // a save: the links written anew, in one batch
            await(source->executor().batch(
                { { QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(links, column), { one } },
                  { QStringLiteral("INSERT INTO %1 (context_id, %2) VALUES (?, ?)").arg(links, column),
                    { contexts[pick(contexts.size())], one } } }));
            break;
        case 5:
            // Links go before the object they belong to. A new object then takes its place, so the
            // list keeps its length and pick() never gets 0.
            exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(links, column), { one });
            exec(QStringLiteral("DELETE FROM %1 WHERE internal_id = ?").arg(table), { one });
            objects.removeOne(one);
            objects.append(ofTasks ? task(QStringLiteral("new%1").arg(++created))
                                   : object(table, QStringLiteral("new%1").arg(++created)));
            linkSome(table, objects.last());
            break;
        case 6: // a link moved to another object
            // The link with the highest id changes its owner, so two objects are affected: the one
            // that loses it and the one that gains it. With no links left, nothing is updated.
            exec(
                QStringLiteral("UPDATE %1 SET %2 = ? WHERE id = (SELECT MAX(id) FROM %1)").arg(links, column),
                { one });
            break;
        case 7:
            if (pick(10) == 0) // every link at once, which names no row
                exec(QStringLiteral("DELETE FROM %1").arg(links));
            else
                exec(QStringLiteral("UPDATE %1 SET title = title || '.' WHERE internal_id = ?").arg(table),
                     { one });
            break;
        case 8: // a context moved in the tree
            // Only c3 to c11 are moved, either to the top or under one of c0 to c2. Those three
            // never move, so the tree cannot form a cycle however often this runs.
            exec(QStringLiteral("UPDATE Context SET parent_id = ? WHERE internal_id = ?"),
                 { pick(2) ? QVariant() : QVariant(contexts[pick(3)]),
                   contexts[3 + pick(contexts.size() - 3)] });
            break;
        }
        expectFresh(step, kind);
    }

    // One task's title and links written again: only its rows are read for the counts.
    const qint64 one = tasks.first();
    // Brings the counts up to date first, so that the rows measured below come from the one batch
    // that follows.
    await(source->getObjectCountByContexts(QVObjectType::task, asked));
    await(source->executor().batch(
        { { QStringLiteral("UPDATE Task SET title = 'again' WHERE internal_id = ?"), { one } },
          { QStringLiteral("DELETE FROM Contexts_Tasks WHERE task_id = ?"), { one } },
          { QStringLiteral("INSERT INTO Contexts_Tasks (context_id, task_id) VALUES (?, ?)"),
            { contexts[5], one } } }));
    // The worker's row count is a running total, so the cost of a read is the difference before
    // and after it. The fresh count is run only after the measurement, as it reads rows of its
    // own.
    const quint64 rowsBefore = source->executor().worker().rowCount();
    const QHash<qint64, qint64> counts = await(source->getObjectCountByContexts(QVObjectType::task, asked));
    // The task of the written link, then the task's one link; a whole read would read the tree.
    EXPECT_LE(source->executor().worker().rowCount() - rowsBefore, quint64(2));
    EXPECT_EQ(counts, fresh(QVObjectType::task));
}

// Links a new task to the context in the transaction and keeps it open until `proceed`.
QCoro::Task<> linkTaskAndWait(std::shared_ptr<DataSource> tx, qint64 context, QFuture<void> proceed,
                              std::shared_ptr<bool> waiting)
{
    // The cast is unchecked: the data source handed to the transaction must be a
    // DatabaseDataSource.
    const DbExecutor &executor = std::static_pointer_cast<DatabaseDataSource>(tx)->executor();
    // The new task takes its project from the task "before", so that task must already exist;
    // without it the select gives no row and no task is inserted.
    co_await executor.execute(
        { QStringLiteral(
              "INSERT INTO Task (uuid, title, state, type, changed_date, creation_date, parent_id) "
              "SELECT 'in_tx', 'in_tx', 0, 0, 100, 100, parent_id FROM Task WHERE uuid = 'before'"),
          {} });
    co_await executor.execute(
        { QStringLiteral("INSERT INTO Contexts_Tasks (context_id, task_id) VALUES (?, (SELECT internal_id "
                         "FROM Task WHERE uuid = 'in_tx'))"),
          { context } });
    *waiting = true;
    // The flag is raised before this wait, so a caller that sees it knows that both inserts have
    // been made and that the transaction is still open.
    co_await proceed;
}

// Counts read while a transaction holds a link it has not committed are what was committed before;
// once it commits, they count it, though the kept counts had already been moved past its writes.
TEST_F(CountsTest, ContextCountsReadBesideAnOpenTransactionCountItsLinksOnceCommitted)
{
    // Asked for a tree of contexts, as the side tree asks, so that the counts are kept across writes.
    QList<qint64> tree;
    for (int i = 0; i < 12; ++i)
        tree.append(object(QStringLiteral("Context"), QStringLiteral("ctx%1").arg(i)));
    const qint64 context = tree.first();
    link(QStringLiteral("Task"), task(QStringLiteral("before")), { context });
    // Asks for the whole list each time and picks out the first context, so each read is for the
    // same set of ids.
    const auto counts = [&] {
        return await(source->getObjectCountByContexts(QVObjectType::task, tree)).value(context);
    };
    // This read comes before the transaction, so there are counts from before its writes.
    EXPECT_EQ(counts(), 1);

    QPromise<void> proceed;
    proceed.start();
    const auto waiting = std::make_shared<bool>(false);
    // The captured values are handed on as coroutine parameters, which the coroutine copies into
    // its own frame. They stay usable after the lambda has returned, for as long as the
    // transaction waits.
    QCoro::Task<> transaction =
        source->transaction([context, future = proceed.future(), waiting](std::shared_ptr<DataSource> tx) {
            return linkTaskAndWait(std::move(tx), context, future, waiting);
        });
    // Without this wait the next count could be read before the inserts were made, and would show
    // nothing about an open transaction.
    ASSERT_TRUE(testing_support::waitUntil([&] { return *waiting; }));
    EXPECT_EQ(counts(), 1);
    // Finishing the promise lets the coroutine run to its end. The transaction is awaited before
    // the last count, so that count is read after the commit.
    proceed.finish();
    await(std::move(transaction));
    EXPECT_EQ(counts(), 2);
}

// The same for the task counts of a whole list of projects.
TEST_F(CountsTest, ProjectTaskCountsReadBesideAnOpenTransactionCountItsTasksOnceCommitted)
{
    QList<qint64> projects;
    // The list is long on purpose, to ask as a whole list of projects does; only the first project
    // holds a task.
    for (int i = 0; i < 140; ++i)
        projects.append(object(QStringLiteral("Project"), QStringLiteral("p%1").arg(i)));
    // The context plays no part in the counts here; linkTaskAndWait needs one to link its task to.
    const qint64 context = object(QStringLiteral("Context"), QStringLiteral("ctx"));
    task(QStringLiteral("before"), { { QStringLiteral("parent_id"), projects.first() } });
    // Takes the first project's active tasks out of the answer for the whole list. The task added
    // in the transaction lands in that project because it copies the parent of "before".
    const auto counts = [&] {
        return await(source->getTaskCountsByParents(projects, { QVObjectStatus::defaultStatus }))
            .value(projects.first())
            .tasks;
    };
    EXPECT_EQ(counts(), 1);

    QPromise<void> proceed;
    proceed.start();
    const auto waiting = std::make_shared<bool>(false);
    QCoro::Task<> transaction =
        source->transaction([context, future = proceed.future(), waiting](std::shared_ptr<DataSource> tx) {
            return linkTaskAndWait(std::move(tx), context, future, waiting);
        });
    ASSERT_TRUE(testing_support::waitUntil([&] { return *waiting; }));
    EXPECT_EQ(counts(), 1);
    proceed.finish();
    await(std::move(transaction));
    EXPECT_EQ(counts(), 2);
}

// The three map counts of one folder, project and context, through `from`.
struct KeptCounts
{
    QHash<qint64, qint64> contextTasks;
    QHash<qint64, qint64> folderProjects;
    // No count is negative, so a value that was never filled in cannot equal a real one.
    qint64 projectTasks = -1;
    bool operator==(const KeptCounts &) const = default;
};

// Reads through whichever data source it is given, so the same code serves inside and outside a
// transaction. The shared pointer is taken by value to keep the source alive across the awaits.
QCoro::Task<KeptCounts> readKeptCounts(std::shared_ptr<DataSource> from, qint64 folder, qint64 project,
                                       qint64 context)
{
    KeptCounts counts;
    counts.contextTasks = co_await from->getObjectCountByContexts(QVObjectType::task, { context });
    counts.folderProjects =
        co_await from->getChildCountMap(QVObjectType::project, { folder }, true, { QVObjectState::active },
                                        { QVObjectStatus::defaultStatus });
    const QHash<qint64, ProjectTaskCounts> perProject =
        co_await from->getTaskCountsByParents({ project }, { QVObjectStatus::defaultStatus });
    counts.projectTasks = perProject.value(project).tasks;
    co_return counts;
}

// Inside a transaction the counts see its own writes, whatever was kept outside it.
QCoro::Task<KeptCounts> addTaskThenCount(std::shared_ptr<DataSource> transaction, qint64 folder,
                                         qint64 project, qint64 context)
{
    // The insert gives back the new row's id, which the link below needs, so the task has to be
    // written first.
    const qint64 added = co_await transaction->executor().rawInsert(
        SqlGenerator::instance().insertInto(QStringLiteral("Task"),
                                            { { QStringLiteral("uuid"), QStringLiteral("in_tx") },
                                              { QStringLiteral("title"), QStringLiteral("in_tx") },
                                              { QStringLiteral("state"), 0 },
                                              { QStringLiteral("type"), 0 },
                                              { QStringLiteral("changed_date"), 100 },
                                              { QStringLiteral("creation_date"), 100 },
                                              { QStringLiteral("parent_id"), project } }));
    co_await transaction->executor().rawInsert(SqlGenerator::instance().insertInto(
        QStringLiteral("Contexts_Tasks"),
        { { QStringLiteral("context_id"), context }, { QStringLiteral("task_id"), added } }));
    // The counts are awaited here, before the coroutine ends, so they are read while the
    // transaction is still open.
    co_return co_await readKeptCounts(transaction, folder, project, context);
}

// The counts of the side tree, the lists and the pickers are read once per data version: asked
// again while nothing was written they run no statement, and after any write they are read anew.
TEST_F(CountsTest, MapCountsAreKeptUntilTheDataChanges)
{
    const qint64 folder = object(QStringLiteral("Folder"), QStringLiteral("folder_a"));
    const qint64 context = object(QStringLiteral("Context"), QStringLiteral("ctx_a"));
    const qint64 project = object(QStringLiteral("Project"), QStringLiteral("project_a"),
                                  { { QStringLiteral("parent_id"), folder } });
    // One task in one project of one folder, linked to one context: each of the three counts
    // starts at 1.
    link(QStringLiteral("Task"), task(QStringLiteral("t1"), { { QStringLiteral("parent_id"), project } }),
         { QStringLiteral("ctx_a") });

    const auto read = [&] { return await(readKeptCounts(source, folder, project, context)); };
    const KeptCounts first = read();
    EXPECT_EQ(first, (KeptCounts { { { context, 1 } }, { { folder, 1 } }, 1 }));
    // An unchanged statement total across the second read shows that its answer came from memory,
    // not from the database.
    const quint64 statements = source->executor().statementCount();
    EXPECT_EQ(read(), first);
    EXPECT_EQ(source->executor().statementCount(), statements);

    // Each write moves every count it touches.
    object(QStringLiteral("Project"), QStringLiteral("project_b"),
           { { QStringLiteral("parent_id"), folder } });
    link(QStringLiteral("Task"), task(QStringLiteral("t2"), { { QStringLiteral("parent_id"), project } }),
         { QStringLiteral("ctx_a") });
    // The new project raises the folder's count to 2; the new task raises both the context's and
    // the project's count to 2.
    const KeptCounts second = read();
    EXPECT_EQ(second, (KeptCounts { { { context, 2 } }, { { folder, 2 } }, 2 }));

    // The transaction adds a task but no project, so the counts go from 2, 2, 2 to 3, 2, 3.
    const KeptCounts inside = await(source->transaction<KeptCounts>(
        DataSource::TransactionFunction<KeptCounts>([=](std::shared_ptr<DataSource> transaction) {
            return addTaskThenCount(std::move(transaction), folder, project, context);
        })));
    EXPECT_EQ(inside, (KeptCounts { { { context, 3 } }, { { folder, 2 } }, 3 }));
    // After the commit, the outer data source must give what was seen inside, not the counts it
    // had before.
    EXPECT_EQ(read(), inside);

    // Completing t1 takes it out of the context's and the project's count, 3 to 2 in both; the
    // folder counts projects and stays at 2.
    exec(QStringLiteral("UPDATE Task SET state = 2 WHERE uuid = 't1'"));
    EXPECT_EQ(read(), (KeptCounts { { { context, 2 } }, { { folder, 2 } }, 2 }));
}

// The task counts of a whole list of projects are kept across writes and moved by what each write
// changed: over random writes of tasks (state, status, rule, project, new and deleted ones, many at
// once) they stay what a fresh count gives, and a write of one task reads only that task again.
TEST_F(CountsTest, ProjectTaskCountsFollowEveryWriteAsAFreshCountDoes)
{
    QList<qint64> projects;
    for (int i = 0; i < 140; ++i)
        projects.append(object(QStringLiteral("Project"), QStringLiteral("p%1").arg(i)));
    // The last projects are not asked for: tasks move in and out of them.
    const QList<qint64> asked = projects.first(130);
    std::mt19937 random(87);
    const auto pick = [&](qsizetype size) { return qsizetype(random() % quint32(size)); };
    // The first rule has no number of repetitions and the second ends after three, so the counts
    // of endless and of ending series both get exercised.
    const QStringList rules = { QStringLiteral("{\"type\":0,\"period\":1}"),
                                QStringLiteral("{\"type\":0,\"period\":1,\"repetitions\":3}") };
    // About one task in three gets a rule; the others get NULL and are one-off tasks.
    const auto someRule = [&]() -> QVariant { return pick(3) == 0 ? QVariant(rules[pick(2)]) : QVariant(); };
    QList<qint64> tasks;
    int created = 0;
    // The counter only goes up, so a task that replaces a deleted one never reuses its uuid.
    const auto add = [&] {
        tasks.append(task(QStringLiteral("t%1").arg(++created),
                          { { QStringLiteral("parent_id"), projects[pick(projects.size())] },
                            { QStringLiteral("state"), int(pick(3)) },
                            { QStringLiteral("status"), int(pick(3)) },
                            { QStringLiteral("repetition"), someRule() } }));
    };
    for (int i = 0; i < 300; ++i)
        add();
    // The same projects are asked for with two sets of statuses, so a task that becomes archived
    // must leave one result and stay in the other.
    const QList<QList<QVObjectStatus>> statusSets = {
        { QVObjectStatus::defaultStatus }, { QVObjectStatus::defaultStatus, QVObjectStatus::archived }
    };
    // The query object takes stored status codes where the data source takes enum values, hence
    // the conversion before the comparison.
    const auto expectFresh = [&](int step, qsizetype kind = -1) {
        for (const QList<QVObjectStatus> &statuses : statusSets) {
            QList<int> codes;
            for (const QVObjectStatus status : statuses)
                codes.append(enumCode(status));
            ASSERT_EQ(await(source->getTaskCountsByParents(asked, statuses)),
                      await(ProjectTaskCountsQuery(asked, codes, source->executor()).get()))
                << "step " << step << ", write " << kind << ", statuses " << statuses.size();
        }
    };
    expectFresh(-1);

    for (int step = 0; step < 300; ++step) {
        const qint64 one = tasks[pick(tasks.size())];
        const qsizetype kind = pick(7);
        switch (kind) {
        case 0:
            exec(QStringLiteral("UPDATE Task SET state = ? WHERE internal_id = ?"), { int(pick(3)), one });
            break;
        case 1:
            exec(QStringLiteral("UPDATE Task SET status = ? WHERE internal_id = ?"), { int(pick(3)), one });
            break;
        // Setting or clearing the rule turns a one-off task into a series or back, without
        // changing how many tasks the project has.
        case 2:
            exec(QStringLiteral("UPDATE Task SET repetition = ? WHERE internal_id = ?"), { someRule(), one });
            break;
        // The target is drawn from all 140 projects, so the task may also move to one that is not
        // asked for, or come from one.
        case 3:
            exec(QStringLiteral("UPDATE Task SET parent_id = ? WHERE internal_id = ?"),
                 { projects[pick(projects.size())], one });
            break;
        case 4:
            // The deleted task is replaced at once, which keeps 300 tasks in the list for the
            // following draws.
            exec(QStringLiteral("DELETE FROM Task WHERE internal_id = ?"), { one });
            tasks.removeOne(one);
            add();
            break;
        case 5: // many tasks at once, in one project
            // About one task in seven, some 43 of 300, changes project and state in one statement,
            // so a single write touches many projects.
            exec(QStringLiteral("UPDATE Task SET state = 0, parent_id = ? WHERE internal_id % 7 = ?"),
                 { projects[pick(projects.size())], int(pick(7)) });
            break;
        // A new title changes no count, and the results must show that.
        case 6:
            exec(QStringLiteral("UPDATE Task SET title = title || '.' WHERE internal_id = ?"), { one });
            break;
        }
        expectFresh(step, kind);
    }

    // One task moved to another project: only its row is read for the counts.
    await(source->getTaskCountsByParents(asked, statusSets.first()));
    exec(QStringLiteral("UPDATE Task SET parent_id = ?, state = 0 WHERE internal_id = ?"),
         { asked.first(), tasks.first() });
    const quint64 rowsBefore = source->executor().worker().rowCount();
    const QHash<qint64, ProjectTaskCounts> counts =
        await(source->getTaskCountsByParents(asked, statusSets.first()));
    // At most one row may be read: the changed task itself. The old project's count must therefore
    // follow without its other tasks being read again.
    EXPECT_LE(source->executor().worker().rowCount() - rowsBefore, quint64(1));
    EXPECT_EQ(counts, await(ProjectTaskCountsQuery(asked, { 0 }, source->executor()).get()));
}

TEST_F(CountsTest, ObjectsWithoutAPriorityContext)
{
    // These ten tasks have no link at all. The task linked to "red" joins them, since that link is
    // not to a priority, which makes 11.
    for (int i = 0; i < 10; ++i)
        task(QStringLiteral("t%1").arg(i));
    link(QStringLiteral("Task"), task(QStringLiteral("p1")), { QStringLiteral("priority1") });
    // Two priority links must take this task off once. Of 13 active tasks, this one and "p1" are
    // left out, giving 11; taking it off once per link would give 10.
    link(QStringLiteral("Task"), task(QStringLiteral("p1_p2")),
         { QStringLiteral("priority1"), QStringLiteral("priority2") });
    link(QStringLiteral("Task"), task(QStringLiteral("red")), { QStringLiteral("red") });
    // Completed, so it is not among the tasks counted and must not be subtracted either.
    link(QStringLiteral("Task"), task(QStringLiteral("p_done"), { { QStringLiteral("state"), 2 } }),
         { QStringLiteral("priority1") });
    EXPECT_EQ(await(source->getObjectCountWithoutPriority(QVObjectType::task)), 11);

    // The inbox is neither counted nor subtracted.
    link(QStringLiteral("Project"), 1, { QStringLiteral("priority3") });
    object(QStringLiteral("Project"), QStringLiteral("plain"));
    EXPECT_EQ(await(source->getObjectCountWithoutPriority(QVObjectType::project)), 1);
}

TEST_F(CountsTest, ChildCountsDirectAndOverTheSubtree)
{
    // A null parent makes a root folder.
    const auto addFolder = [&](const char *uuid, const char *parent, int state = 0) {
        object(QStringLiteral("Folder"), QString::fromLatin1(uuid),
               { { QStringLiteral("parent_id"),
                   parent ? ref(QStringLiteral("Folder"), QString::fromLatin1(parent)) : QVariant() },
                 { QStringLiteral("state"), state } });
    };
    const auto project = [&](const char *uuid, const char *parent, int state = 0, int status = 0) {
        return object(
            QStringLiteral("Project"), QString::fromLatin1(uuid),
            { { QStringLiteral("parent_id"), ref(QStringLiteral("Folder"), QString::fromLatin1(parent)) },
              { QStringLiteral("state"), state },
              { QStringLiteral("status"), status } });
    };
    // The folders are top > sub > subsub, with the deleted "gone" also under top, and "empty" as a
    // second root. Despite its name, "empty" gets a project below, but no folder.
    addFolder("top", nullptr);
    addFolder("sub", "top");
    addFolder("subsub", "sub");
    addFolder("gone", "top", 1);
    addFolder("empty", nullptr);
    project("in_top", "top");
    project("in_subsub", "subsub", 0, 1);
    project("below_gone", "gone");
    project("done", "top", 2);
    const qint64 withTasks = project("with_tasks", "empty");
    const QVariant parent = ref(QStringLiteral("Project"), QStringLiteral("with_tasks"));
    // Of the four tasks, a is active, b completed, c active but archived, and d deleted. Most
    // counts below differ in which of these they take in.
    task(QStringLiteral("a"), { { QStringLiteral("parent_id"), parent } });
    task(QStringLiteral("b"), { { QStringLiteral("parent_id"), parent }, { QStringLiteral("state"), 2 } });
    task(QStringLiteral("c"), { { QStringLiteral("parent_id"), parent }, { QStringLiteral("status"), 1 } });
    task(QStringLiteral("d"), { { QStringLiteral("parent_id"), parent }, { QStringLiteral("state"), 1 } });

    const QList<QVObjectState> activeOrDone = { QVObjectState::active, QVObjectState::completed };
    // Folders under top are sub and subsub, as "gone" is deleted. Directly in top there are in_top
    // and done, which makes 2 without recursion. An unknown parent gives 0, not an error, and the
    // 10 contexts under "color" are there without this test creating them.
    const struct
    {
        QVObjectType type;
        const char *parent;
        bool recursive;
        qint64 expected;
    } cases[] = {
        { QVObjectType::folder, "top", true, 2 },     { QVObjectType::folder, "empty", true, 0 },
        { QVObjectType::folder, "missing", true, 0 }, { QVObjectType::project, "top", true, 2 },
        { QVObjectType::project, "top", false, 2 },   { QVObjectType::task, "with_tasks", true, 3 },
        { QVObjectType::context, "color", true, 10 },
    };
    for (const auto &c : cases)
        EXPECT_EQ(
            await(source->getChildCount(c.type, QString::fromLatin1(c.parent), c.recursive, activeOrDone)),
            c.expected)
            << enumText(c.type).toStdString() << " " << c.parent << " " << c.recursive;
    // An empty list of states is an error, not a way to ask for all states.
    EXPECT_THROW(await(source->getChildCount(QVObjectType::task, QStringLiteral("with_tasks"), false, {})),
                 StateListEmptyError);

    const qint64 top =
        scalar(QStringLiteral("SELECT internal_id FROM Folder WHERE uuid = 'top'")).toLongLong();
    const qint64 empty =
        scalar(QStringLiteral("SELECT internal_id FROM Folder WHERE uuid = 'empty'")).toLongLong();
    const QList<QVObjectStatus> all = { QVObjectStatus::defaultStatus, QVObjectStatus::archived,
                                        QVObjectStatus::cancelled };
    // With all statuses top gets one project more than with the default status alone, the next
    // check: in_subsub, two folders further down, is archived.
    EXPECT_EQ(await(source->getChildCountMap(QVObjectType::project, { top, empty }, true, activeOrDone, all)),
              (QHash<qint64, qint64> { { top, 2 }, { empty, 1 } }));
    EXPECT_EQ(await(source->getChildCountMap(QVObjectType::project, { top }, true, activeOrDone,
                                             { QVObjectStatus::defaultStatus })),
              (QHash<qint64, qint64> { { top, 1 } }));
    // Tasks a, b and c count and the deleted d does not. Project 1 has no tasks yet, so it is
    // missing from the map.
    EXPECT_EQ(await(source->getChildCountMap(QVObjectType::task, { withTasks, 1 }, false, activeOrDone, all)),
              (QHash<qint64, qint64> { { withTasks, 3 } }));

    // One statement gives each project its active tasks in the statuses, its active one-off tasks
    // with the default status and whether it holds a series, even a deleted one.
    task(QStringLiteral("series"),
         { { QStringLiteral("parent_id"), parent },
           { QStringLiteral("state"), 1 },
           { QStringLiteral("repetition"), QStringLiteral("{}") } });
    task(QStringLiteral("inbox_task"));
    const QList<QVObjectStatus> defaultOrArchived = { QVObjectStatus::defaultStatus,
                                                      QVObjectStatus::archived };
    // For with_tasks, a and c are the 2 active tasks in the two statuses and a is the 1 one-off
    // task with the default status. The flag is true because of the deleted series. The id 999 has
    // no tasks and no entry.
    EXPECT_EQ(await(source->getTaskCountsByParents({ withTasks, 1, 999 }, defaultOrArchived)),
              (QHash<qint64, ProjectTaskCounts> { { withTasks, { 2, 1, true } }, { 1, { 1, 1, false } } }));
    task(QStringLiteral("active_series"),
         { { QStringLiteral("parent_id"), parent }, { QStringLiteral("repetition"), QStringLiteral("{}") } });
    // With the default status alone, c drops out and the active series comes in, so the first
    // number is still 2. The rule "{}" sets no number of occurrences, so it is counted as one
    // endless series.
    EXPECT_EQ(await(source->getTaskCountsByParents({ withTasks }, { QVObjectStatus::defaultStatus })),
              (QHash<qint64, ProjectTaskCounts> { { withTasks, { 2, 1, true, 1, false } } }));
    // Only a rule with a count of occurrences can end; one that cannot be read is not taken for
    // endless, so that reading it whole reports it.
    const struct
    {
        // A missing, fractional or negative number of repetitions does not end a series here,
        // while 3 does, even when written as a string.
        const char *rule;
        bool endless;
    } rules[] = {
        { R"({"type":"daily","period":1,"repetitions":null})", true },
        { R"({"type":"daily","repetitions":0.5})", true },
        { R"({"type":"daily","repetitions":-2})", true },
        { R"({"type":"daily","repetitions":3})", false },
        { R"({"type":"daily","repetitions":"3"})", false },
        { "not a rule", false },
    };
    // The same task gets each rule in turn, so a result depends on the current rule alone. The
    // deleted series must add nothing, or an endless rule would give 2 instead of 1.
    for (const auto &c : rules) {
        exec(QStringLiteral("UPDATE Task SET repetition = ? WHERE uuid = 'active_series'"),
             { QString::fromUtf8(c.rule) });
        const ProjectTaskCounts counts =
            await(source->getTaskCountsByParents({ withTasks }, { QVObjectStatus::defaultStatus }))
                .value(withTasks);
        EXPECT_EQ(counts.endlessSeries, c.endless ? 1 : 0) << c.rule;
        EXPECT_EQ(counts.hasEndingSeries, !c.endless) << c.rule;
    }
    // The active series has joined a, b and c, and project 1 now appears with its own task.
    EXPECT_EQ(await(source->getChildCountMap(QVObjectType::task, { withTasks, 1 }, false, activeOrDone, all)),
              (QHash<qint64, qint64> { { withTasks, 4 }, { 1, 1 } }));
    // Unlike an empty list of states, an empty list of parents is allowed and gives an empty map.
    EXPECT_EQ(await(source->getTaskCountsByParents({}, defaultOrArchived)),
              (QHash<qint64, ProjectTaskCounts> {}));
}

TEST_F(CountsTest, ObjectCountsByStateStatusAndIgnoredUuids)
{
    task(QStringLiteral("a"));
    task(QStringLiteral("b"), { { QStringLiteral("status"), 1 } });
    task(QStringLiteral("c"), { { QStringLiteral("state"), 3 } });
    const QList<QVObjectState> active = { QVObjectState::active };
    // Without a status filter the archived b counts along with a; c has another state and stays
    // out.
    EXPECT_EQ(await(source->getObjectCount(QVObjectType::task, active)), 2);
    // An empty list of statuses filters nothing, the same as leaving it out, whereas an empty list
    // of states throws, as the last check shows.
    EXPECT_EQ(await(source->getObjectCount(QVObjectType::task, active, QList<QVObjectStatus>())), 2);
    EXPECT_EQ(await(source->getObjectCount(QVObjectType::task, active, QList { QVObjectStatus::archived })),
              1);
    // Leaving out a by uuid leaves b alone.
    EXPECT_EQ(
        await(source->getObjectCount(QVObjectType::task, active, std::nullopt, { QStringLiteral("a") })), 1);
    // This test adds no projects, so the count comes from those the database starts with, less the
    // ignored one.
    EXPECT_EQ(await(source->getObjectCount(QVObjectType::project, active, std::nullopt,
                                           { QStringLiteral("vorn_box") })),
              1);
    EXPECT_THROW(await(source->getObjectCount(QVObjectType::task, {})), StateListEmptyError);
}

} // namespace

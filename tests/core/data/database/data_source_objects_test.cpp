/*
 * Checks how tasks, folders and timings are saved, looked up and listed for sync through the data
 * source, against a fresh database opened before the test body. Small builders make objects
 * without an internal id; the id that a save returns decides whether a later save updates that
 * row. Expectations lean on the rows a new database already holds, such as the parent "vorn_box"
 * and the contexts "red", "home" and "office". The last two tests run saves next to or inside a
 * transaction that fails, and look at what is left afterwards.
 */
#include "core/data/database/database_errors.h"
#include "core/domain/model/qv_context.h"
#include "core/domain/model/qv_folder.h"
#include "core/domain/model/qv_reminder.h"
#include "core/domain/model/qv_task.h"
#include "core/domain/model/qv_timing.h"
#include "database_fixture.h"

#include <QtCore/QPromise>
#include <qcoro/qcorofuture.h>

using testing_support::await;

namespace {

class DataSourceObjectsTest : public DatabaseTest
{
protected:
    void SetUp() override { openDatabase(); }

    static QVTask makeTask(const QString &uuid, QStringList contexts = {})
    {
        QVTask task;
        task.uuid = uuid;
        task.title = uuid;
        task.parentUuid = QStringLiteral("vorn_box");
        task.contextUuids = std::move(contexts);
        return task;
    }

    static QVFolder makeFolder(const QString &uuid, std::optional<QString> parent = std::nullopt)
    {
        QVFolder folder;
        folder.uuid = uuid;
        folder.title = uuid;
        folder.parentUuid = std::move(parent);
        return folder;
    }

    // Keeps the order of the input, so a test about ordering can compare the result directly; a
    // test that doesn't care about order sorts it first.
    static QStringList uuidsOf(const auto &objects)
    {
        QStringList result;
        for (const auto &object : objects)
            result.append(object.uuid);
        return result;
    }
};

TEST_F(DataSourceObjectsTest, SavedObjectsReadBackWithParentAndContexts)
{
    QVTask task = makeTask(QStringLiteral("t1"), { QStringLiteral("red"), QStringLiteral("home") });
    // Keeping the returned row id in the object is what turns the second save below into an update
    // of the same row instead of another insert.
    task.internalId = await(source->saveObject(task));
    ASSERT_TRUE(task.internalId);

    const std::optional<QVTask> read = await(source->getObject<QVTask>(QStringLiteral("t1")));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->internalId, task.internalId);
    EXPECT_EQ(read->parentUuid, QStringLiteral("vorn_box"));
    QStringList contexts = read->contextUuids;
    // Sorted so that the check doesn't depend on the order in which the context links are read.
    contexts.sort();
    EXPECT_EQ(contexts, (QStringList { "home", "red" }));
    EXPECT_EQ(await(source->getObjectById<QVTask>(*task.internalId))->uuid, QStringLiteral("t1"));

    task.title = QStringLiteral("renamed");
    task.state = QVObjectState::deleted;
    // The list replaces the stored links rather than adding to them: after the save "red" and
    // "home" are gone and "office" alone is left.
    task.contextUuids = { QStringLiteral("office") };
    EXPECT_EQ(await(source->saveObject(task)), *task.internalId);
    const auto updated = await(source->getObject<QVTask>(QStringLiteral("t1")));
    EXPECT_EQ(updated->title, QStringLiteral("renamed"));
    EXPECT_EQ(updated->contextUuids, QStringList { "office" });
    // Deleted objects are found by uuid, not among the active ones.
    EXPECT_TRUE(await(source->getObjectsByUuids<QVTask>({ QStringLiteral("t1") }, { QVObjectState::active }))
                    .isEmpty());
    EXPECT_EQ(await(source->getAllObjects<QVTask>({ QVObjectState::deleted })).size(), 1);
    EXPECT_FALSE(await(source->getObject<QVTask>(QStringLiteral("nope"))));
    // An unknown uuid is left out of the result, not mapped to 0, so the hash has one entry for
    // two requested uuids.
    EXPECT_EQ(await(source->getInternalIds({ QStringLiteral("office"), QStringLiteral("nope") })),
              (QHash<QString, qint64> { { "office", 20 } }));

    // Stale: the row id is there, but it belongs to another uuid.
    QVTask stale = makeTask(QStringLiteral("t-other"));
    stale.internalId = task.internalId;
    EXPECT_THROW(await(source->saveObject(stale)), ObjectNotFoundException);
    // A kind without a row writer fails before anything is written.
    EXPECT_THROW(await(source->saveObject(QVReminder())), UnimplementedError);
}

TEST_F(DataSourceObjectsTest, RootsAndLookupByType)
{
    await(source->saveObject(makeFolder(QStringLiteral("outer"))));
    await(source->saveObject(makeFolder(QStringLiteral("inner"), QStringLiteral("outer"))));
    QStringList roots = uuidsOf(await(source->getRootObjects<QVFolder>({ QVObjectState::active })));
    // The result holds "outer" and the three folders a new database starts with; "inner" is
    // missing because it has a parent.
    roots.sort();
    EXPECT_EQ(roots, (QStringList { "learning", "outer", "personal", "work" }));

    const std::shared_ptr<QVObject> found =
        await(source->getObjectByType(QVObjectType::folder, QStringLiteral("inner")));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->objectType(), QVObjectType::folder);
    EXPECT_EQ(found->parentUuid, QStringLiteral("outer"));
    // The uuid exists, but as a folder, so asking for a task with it finds nothing.
    EXPECT_FALSE(await(source->getObjectByType(QVObjectType::task, QStringLiteral("inner"))));

    // Other kinds give absent without asking the database (here: a closed one).
    await(source->close());
    for (QVObjectType type : { QVObjectType::timing, QVObjectType::checklist, QVObjectType::resource })
        EXPECT_FALSE(await(source->getObjectByType(type, QStringLiteral("inner"))));
}

TEST_F(DataSourceObjectsTest, ObjectsToSyncComeParentsFirst)
{
    // Takes the folders of a new database out of the sync list, leaving just the two added below.
    exec(QStringLiteral("UPDATE Folder SET is_synced = 1"));
    // Stored child first.
    await(source->saveObject(makeFolder(QStringLiteral("child"))));
    const qint64 parentId = await(source->saveObject(makeFolder(QStringLiteral("parent"))));
    // The link is set afterwards with raw SQL because the child had to be stored before its parent
    // existed. Row order would now give child, parent, so the expected parent, child proves real
    // sorting.
    exec(QStringLiteral("UPDATE Folder SET parent_id = ? WHERE uuid = 'child'"), { parentId });
    EXPECT_EQ(uuidsOf(await(source->getObjectsToSync<QVFolder>())), (QStringList { "parent", "child" }));

    const qint64 taskId = await(source->saveObject(makeTask(QStringLiteral("t1"))));
    // A timing's parent_id is a bare row number; parent_type tells which table it refers to, so
    // both have to be given.
    auto addTiming = [&](const char *uuid, QVObjectType parentType, qint64 parentId) {
        insert(QStringLiteral("Timing"),
               { { QStringLiteral("uuid"), QLatin1String(uuid) },
                 { QStringLiteral("parent_id"), parentId },
                 { QStringLiteral("parent_type"), enumCode(parentType) },
                 { QStringLiteral("start_date"), 10 },
                 { QStringLiteral("state"), 0 },
                 { QStringLiteral("changed_date"), 10 } });
    };
    addTiming("of-task", QVObjectType::task, taskId);
    addTiming("of-project", QVObjectType::project, 1);
    const QList<QVTiming> timings = await(source->getObjectsToSync<QVTiming>());
    // "of-project" was inserted second but comes first, as timings of projects go ahead of timings
    // of tasks.
    EXPECT_EQ(uuidsOf(timings), (QStringList { "of-project", "of-task" }));
    // The numeric parent_id and the type have been turned back into the uuid of the parent task.
    EXPECT_EQ(timings.last().parentUuid, QStringLiteral("t1"));
    EXPECT_EQ(await(source->getObject<QVTiming>(QStringLiteral("of-task")))->parentUuid,
              QStringLiteral("t1"));

    await(source->setSyncFlag(true, QVObjectType::folder,
                              { QStringLiteral("parent"), QStringLiteral("child") }));
    EXPECT_TRUE(await(source->getObjectsToSync<QVFolder>()).isEmpty());
}

// A free coroutine, because its parameters are copied into the coroutine frame and outlive each
// suspension. The captures of a lambda coroutine stay in the closure object, which may be gone by
// the time it resumes.
QCoro::Task<> saveThenWaitAndFail(std::shared_ptr<DataSource> tx, QFuture<void> proceed)
{
    QVTask task;
    task.uuid = QStringLiteral("from-sync");
    task.title = task.uuid;
    task.parentUuid = QStringLiteral("vorn_box");
    co_await tx->saveObject(task);
    // Holds the transaction open with its write done but not committed, until the test finishes
    // the promise.
    co_await proceed;
    throw std::runtime_error("the sync failed");
}

TEST_F(DataSourceObjectsTest, AUserSaveDuringAnOpenTransactionSurvivesItsRollback)
{
    QPromise<void> proceed;
    proceed.start();
    QCoro::Task<> sync = source->transaction([future = proceed.future()](std::shared_ptr<DataSource> tx) {
        return saveThenWaitAndFail(std::move(tx), future);
    });
    // QCoro tasks start running when created, so this save is under way while the transaction is
    // still open, well before it is awaited.
    QCoro::Task<qint64> userSave =
        source->saveObject(makeTask(QStringLiteral("from-user"), { QStringLiteral("home") }));
    // The condition never holds, so the call ends by its limit of 100 and gives both tasks time to
    // advance before the transaction is made to fail.
    testing_support::waitUntil([] { return false; }, 100);
    proceed.finish();

    EXPECT_THROW(await(std::move(sync)), std::runtime_error);
    const qint64 id = await(std::move(userSave));
    EXPECT_FALSE(await(source->getObject<QVTask>(QStringLiteral("from-sync"))));
    const auto saved = await(source->getObject<QVTask>(QStringLiteral("from-user")));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->internalId, id);
    EXPECT_EQ(saved->contextUuids, QStringList { "home" });
}

TEST_F(DataSourceObjectsTest, SavesInsideATransactionAreRolledBackWithIt)
{
    EXPECT_THROW(await(source->transaction([](std::shared_ptr<DataSource> tx) -> QCoro::Task<> {
                     QVFolder folder;
                     folder.uuid = QStringLiteral("f1");
                     folder.title = QStringLiteral("f1");
                     co_await tx->saveObject(folder);
                     EXPECT_TRUE(co_await tx->getObject<QVFolder>(QStringLiteral("f1")));
                     // The id returned by the first save was not put into the folder, so this save
                     // is an insert again and fails on the uuid.
                     co_await tx->saveObject(
                         folder); // a second insert of the same uuid breaks the unique constraint
                 })),
                 SqlException);
    // The first insert had succeeded and was visible inside the transaction, yet the rollback
    // removes it too.
    EXPECT_FALSE(await(source->getObject<QVFolder>(QStringLiteral("f1"))));
}

} // namespace

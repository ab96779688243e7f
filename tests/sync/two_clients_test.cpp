#include "core/data/sync/qv_sync_service.h"
#include "sync/sync_fixture.h"

using testing_support::await;

// Edits on both devices, a deletion, a move and one object edited on both sides meet on the
// service; the newer change date decides the conflict whichever device syncs first.
TEST_F(SyncTest, TwoDevicesConvergeWithTheNewerEditWinningAConflict)
{
    const QVProject home = newProject(QStringLiteral("Home"));
    const QVProject work = newProject(QStringLiteral("Work"));
    a->save(home);
    a->save(work);
    const QVTask keep = newTask(QStringLiteral("Water plants"), home.uuid);
    const QVTask drop = newTask(QStringLiteral("Old errand"), home.uuid);
    const QVTask move = newTask(QStringLiteral("Write report"), home.uuid);
    const QVTask both = newTask(QStringLiteral("Plan trip"), home.uuid);
    for (const QVTask &task : { keep, drop, move, both })
        a->save(task);
    a->sync();
    b->sync();
    ASSERT_EQ(b->get<QVTask>(keep.uuid)->title, QStringLiteral("Water plants"));
    EXPECT_TRUE(b->get<QVTask>(keep.uuid)->isSynced);

    // B deletes one task, moves another and renames the shared one; A renames the shared one
    // earlier and edits a task of its own.
    QVTask earlier = edited(*a->get<QVTask>(both.uuid));
    earlier.title = QStringLiteral("Plan trip (A)");
    a->save(earlier);
    QVTask kept = edited(*a->get<QVTask>(keep.uuid));
    kept.title = QStringLiteral("Water all plants");
    a->save(kept);
    QVTask deleted = edited(*b->get<QVTask>(drop.uuid));
    deleted.state = QVObjectState::deleted;
    b->save(deleted);
    QVTask moved = edited(*b->get<QVTask>(move.uuid));
    moved.parentUuid = work.uuid;
    b->save(moved);
    QVTask later = edited(*b->get<QVTask>(both.uuid));
    later.title = QStringLiteral("Plan trip (B)");
    b->save(later);

    // The device with the older edit syncs first: its version reaches the service, then loses.
    a->sync();
    b->sync();
    a->sync();
    expectConverged();
    EXPECT_EQ(a->get<QVTask>(both.uuid)->title, QStringLiteral("Plan trip (B)"));
    EXPECT_EQ(b->get<QVTask>(keep.uuid)->title, QStringLiteral("Water all plants"));
    EXPECT_EQ(a->get<QVTask>(drop.uuid)->state, QVObjectState::deleted);
    EXPECT_EQ(a->get<QVTask>(move.uuid)->parentUuid, work.uuid);

    // The newer edit syncing first wins as well.
    QVTask newer = edited(*a->get<QVTask>(both.uuid));
    QVTask older = *b->get<QVTask>(both.uuid);
    newer.title = QStringLiteral("Plan trip (A again)");
    a->save(newer);
    older.title = QStringLiteral("Plan trip (stale B)");
    older.changedDate = newer.changedDate.addSecs(-1);
    older.isSynced = false;
    b->save(older);
    a->sync();
    b->sync();
    a->sync();
    expectConverged();
    EXPECT_EQ(b->get<QVTask>(both.uuid)->title, QStringLiteral("Plan trip (A again)"));
}

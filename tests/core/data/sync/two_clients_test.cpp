#include "core/data/sync/qv_sync_service.h"
#include "core/domain/util/data_change_notifier.h"
#include "support/sync_fixture.h"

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
    // Fields beside the title travel too; the stored rows are compared column by column.
    kept.endDate = QDateTime(QDate(2026, 5, 4), QTime(18, 0));
    kept.memo = QStringLiteral("The fern needs less");
    kept.isFavorite = true;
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

// Contexts, folders, checklist items, timings and occurrence events go across as well; a received
// checklist item replaces an unsent local one of the same title on the same day.
TEST_F(SyncTest, EveryKindTravelsBetweenDevices)
{
    QVFolder folder;
    folder.uuid = newUuid();
    folder.title = QStringLiteral("Areas");
    folder.changedDate = nextEditTime();
    a->save(folder);
    QVContext context;
    context.uuid = newUuid();
    context.title = QStringLiteral("@phone");
    context.changedDate = nextEditTime();
    a->save(context);
    QVProject project = newProject(QStringLiteral("Home"));
    project.parentUuid = folder.uuid;
    a->save(project);
    QVTask task = newTask(QStringLiteral("Daily stretch"), project.uuid);
    task.contextUuids = { context.uuid };
    task.repetition = Repetition(RepetitionType::daily);
    task.startDate = task.endDate = QDateTime(QDate(2026, 3, 2), QTime(7, 0));
    a->save(task);
    a->sync();
    b->sync();

    // B adds an item of its own that it has not sent yet; A's item of the same title on the same
    // day arrives later.
    const QDateTime day(QDate(2026, 3, 2), QTime(0, 0));
    QVChecklist duplicate;
    duplicate.uuid = newUuid();
    duplicate.title = QStringLiteral("Neck");
    duplicate.parentUuid = task.uuid;
    duplicate.taskDate = day;
    duplicate.changedDate = nextEditTime();
    b->save(duplicate);
    QVChecklist item = duplicate;
    item.uuid = newUuid();
    item.changedDate = nextEditTime();
    a->save(item);
    QVTiming timing(task.uuid, QVObjectType::task, base);
    timing.uuid = newUuid();
    timing.stopDate = base.addSecs(600);
    timing.changedDate = nextEditTime();
    a->save(timing);
    QVEvent event;
    event.objectUuid = task.uuid;
    event.type = QVEventType::skipped;
    event.date = day;
    a->save(event);
    a->sync();
    b->sync();

    EXPECT_EQ(b->get<QVFolder>(folder.uuid)->title, folder.title);
    EXPECT_EQ(b->get<QVProject>(project.uuid)->parentUuid, folder.uuid);
    EXPECT_EQ(b->get<QVTask>(task.uuid)->contextUuids, QStringList { context.uuid });
    EXPECT_EQ(b->get<QVTask>(task.uuid)->repetition, task.repetition);
    EXPECT_EQ(b->get<QVChecklist>(item.uuid)->title, item.title);
    EXPECT_EQ(b->get<QVChecklist>(duplicate.uuid)->state, QVObjectState::deleted);
    EXPECT_TRUE(b->get<QVChecklist>(duplicate.uuid)->isSynced);
    EXPECT_EQ(b->get<QVTiming>(timing.uuid)->stopDate, timing.stopDate);
    const QList<QVEvent> events = await(b->database->getEventsByObject(task.uuid, { QVEventType::skipped }));
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events.first().date, day);
    EXPECT_TRUE(a->unsynced<QVEvent>().isEmpty());
    EXPECT_TRUE(a->unsynced<QVTiming>().isEmpty());
    EXPECT_TRUE(a->unsynced<QVChecklist>().isEmpty());
}

// A run announces, as one change at its end, exactly the objects it wrote: the ten tasks the other
// device edited or deleted, not the unchanged ones a delta brings back again.
TEST_F(SyncTest, ARunAnnouncesExactlyTheObjectsItWrote)
{
    const QVProject home = newProject(QStringLiteral("Home"));
    a->save(home);
    std::vector<QVTask> tasks;
    for (int i = 0; i < 14; ++i) {
        tasks.push_back(newTask(QStringLiteral("Task %1").arg(i), home.uuid));
        a->save(tasks.back());
    }
    a->sync();
    b->sync();

    QSet<QString> changed;
    for (int i = 0; i < 10; ++i) {
        QVTask task = edited(*a->get<QVTask>(tasks[size_t(i)].uuid));
        if (i < 8)
            task.title += QStringLiteral(" (edited)");
        else
            task.state = QVObjectState::deleted;
        a->save(task);
        changed.insert(task.uuid);
    }
    a->sync();

    QList<DataChange> heard;
    QObject context;
    b->changes->listen(&context, [&heard](const DataChange &change) { heard.append(change); });
    b->sync();
    ASSERT_EQ(heard.size(), 1);
    EXPECT_EQ(heard[0].uuids(QVObjectType::task), changed);
    for (std::size_t i = 0; i < QVEnumTraits<QVObjectType>::names.size(); ++i) {
        const auto kind = static_cast<QVObjectType>(i);
        EXPECT_FALSE(heard[0].isMany(kind)) << i;
        if (kind != QVObjectType::task)
            EXPECT_FALSE(heard[0].touches(kind)) << i;
    }

    // Nothing new: nothing announced.
    heard.clear();
    b->sync();
    EXPECT_TRUE(heard.isEmpty());
}

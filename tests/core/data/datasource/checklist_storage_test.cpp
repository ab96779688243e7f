/*
 * Checks how the checklist repository reads, counts, deletes and saves the items of a task. The
 * helpers write rows straight into the Checklist table, and the repository then reads them through
 * the same data source, so its queries are tested apart from its own saving. The cases turn on two
 * things: an item's state code (0 active, 1 deleted, 2 completed) and its occurrence day, which is
 * empty for the items of a one-off task.
 */
#include "core/data/database/database_errors.h"
#include "core/data/repository/checklist_data_repository.h"
#include "core/domain/model/qv_checklist.h"
#include "core/domain/model/repetition.h"
#include "support/reads_fixture.h"

using testing_support::await;

namespace {

class ChecklistStorageTest : public ReadsTest
{
protected:
    // One item of a task: state, occurrence day (stored as the day's local midnight), change date.
    void item(const QString &uuid, qint64 taskId, int state, std::optional<QDateTime> day,
              qint64 changed = 100)
    {
        // The day is cut to its midnight here, so at(5, 9) and at(5) store the same value, and no
        // day stores NULL. The uuid doubles as the title.
        insert(QStringLiteral("Checklist"),
               { { QStringLiteral("uuid"), uuid },
                 { QStringLiteral("parent_id"), taskId },
                 { QStringLiteral("title"), uuid },
                 { QStringLiteral("task_date"), day ? instant(DateTimeExt::startOfDay(*day)) : QVariant() },
                 { QStringLiteral("state"), state },
                 { QStringLiteral("changed_date"), changed } });
    }
    // `count` items named prefix0.. of one occurrence.
    void items(const QString &prefix, qint64 taskId, std::initializer_list<int> states,
               std::optional<QDateTime> day, qint64 changed = 100)
    {
        // Numbers follow the order of the states: "plain" with { 0, 2, 1 } gives plain0 active,
        // plain1 completed and plain2 deleted.
        int i = 0;
        for (int state : states)
            item(prefix + QString::number(i++), taskId, state, day, changed);
    }

    std::shared_ptr<ChecklistRepository> repository = std::make_shared<ChecklistDataRepository>(source);
};

TEST_F(ChecklistStorageTest, TheItemsOfAOneOffTaskOrOfOneOccurrence)
{
    const qint64 oneOff = task(QStringLiteral("one_off"));
    const qint64 series = task(QStringLiteral("series"));
    items(QStringLiteral("plain"), oneOff, { 0, 2, 1 }, std::nullopt);
    item(QStringLiteral("fifth"), series, 0, at(5));
    item(QStringLiteral("sixth"), series, 0, at(6));

    // Without a list of states the deleted plain2 is left out but the completed plain1 is kept;
    // asking for active alone leaves plain0.
    EXPECT_EQ(uuids(await(repository->getChecklistsByParent(oneOff))), (QStringList { "plain0", "plain1" }));
    EXPECT_EQ(
        uuids(await(repository->getChecklistsByParent(oneOff, std::nullopt, { QVObjectState::active }))),
        QStringList { "plain0" });
    // The time of day asked for does not matter: 17:45 on the 5th finds the item stored at that
    // day's midnight, and the item of the 6th stays out.
    const QList<QVChecklist> fifth = await(repository->getChecklistsByParent(series, at(5, 17, 45)));
    ASSERT_EQ(uuids(fifth), QStringList { "fifth" });
    EXPECT_EQ(fifth.first().parentUuid, QStringLiteral("series"));
    EXPECT_EQ(fifth.first().taskDate, at(5));
    // No day means the items without a day, not those of every day, so a series with only dated
    // items gives nothing.
    EXPECT_TRUE(await(repository->getChecklistsByParent(series)).isEmpty());
}

TEST_F(ChecklistStorageTest, TheOccurrenceDayOfTheLastChange)
{
    const qint64 series = task(QStringLiteral("series"));
    const QList<QVObjectState> states = { QVObjectState::active, QVObjectState::completed };
    // A task without items has no latest day. The same empty answer comes back at the end of the
    // test for another reason: there the last changed item has no day.
    EXPECT_EQ(await(repository->getLatestTaskDate(series, states)), std::nullopt);
    item(QStringLiteral("a"), series, 0, at(5, 9), 200);
    item(QStringLiteral("b"), series, 2, at(6, 9), 300);
    item(QStringLiteral("c"), series, 1, at(7, 9), 400); // deleted: not in the states
    // Item b, changed at 300, decides. Item c was changed later, at 400, but its state is not
    // asked for.
    EXPECT_EQ(await(repository->getLatestTaskDate(series, states)), at(6));
    // Being the last change at 500, this item decides the answer even though it has no day; the
    // search does not go on to the dated items before it.
    item(QStringLiteral("d"), series, 0, std::nullopt, 500);
    EXPECT_EQ(await(repository->getLatestTaskDate(series, states)), std::nullopt);
}

TEST_F(ChecklistStorageTest, ItemCountsOfOneOffTasksAndOfOccurrences)
{
    const qint64 oneOff = task(QStringLiteral("one_off"));
    const qint64 bare = task(QStringLiteral("bare"));
    items(QStringLiteral("o"), oneOff, { 0, 2, 1 }, std::nullopt);
    item(QStringLiteral("o_dated"), oneOff, 0, at(5));
    const QHash<qint64, qint64> oneOffCounts =
        await(repository->getChecklistItemCountMap({ { oneOff, std::nullopt }, { bare, std::nullopt } }));
    // Of the one-off task, o0 and o1 count; o2 is deleted and o_dated belongs to a day. The task
    // without items is missing from the map instead of standing there with 0.
    EXPECT_EQ(oneOffCounts, (QHash<qint64, qint64> { { oneOff, 2 } }));
    EXPECT_EQ(await(repository->getChecklistItemCount(bare, false, { QVObjectState::active })), 0);
    // Only o0 counts: o1 is completed, and o_dated is active but has a day.
    EXPECT_EQ(await(repository->getChecklistItemCount(oneOff, false, { QVObjectState::active })), 1);

    const qint64 own = task(QStringLiteral("own"));
    items(QStringLiteral("own"), own, { 0, 0, 2 }, at(5));
    // Asked for day 8, where it has no items, this task is answered by the occurrence changed
    // last: day 5, changed at 300, not day 3. Of its five items one is deleted, which gives 4.
    const qint64 fallback = task(QStringLiteral("fallback"));
    items(QStringLiteral("old"), fallback, { 0 }, at(3), 100);
    items(QStringLiteral("latest"), fallback, { 0, 2, 2, 0, 1 }, at(5), 300);
    // Day 5 has items, though both are deleted, so the count is 0; the active item of day 4 is not
    // used in their place.
    const qint64 allDeleted = task(QStringLiteral("all_deleted"));
    items(QStringLiteral("gone"), allDeleted, { 1, 1 }, at(5), 300);
    items(QStringLiteral("before"), allDeleted, { 0 }, at(4), 100);
    const qint64 someDeleted = task(QStringLiteral("some_deleted"));
    items(QStringLiteral("mixed"), someDeleted, { 1, 0, 0 }, at(5));
    // Asked for without a day while its items have one, this task gets the count of its dated
    // items, 2.
    const qint64 noDay = task(QStringLiteral("no_day"));
    items(QStringLiteral("nd"), noDay, { 0, 0 }, at(2));

    const QHash<qint64, qint64> counts =
        await(repository->getChecklistItemCountMap({ { own, at(5, 10) },
                                                     { fallback, at(8) },
                                                     { allDeleted, at(5) },
                                                     { someDeleted, at(5) },
                                                     { bare, at(5) },
                                                     { noDay, std::nullopt } },
                                                   true));
    EXPECT_EQ(
        counts,
        (QHash<qint64, qint64> {
            { own, 3 }, { fallback, 4 }, { allDeleted, 0 }, { someDeleted, 2 }, { bare, 0 }, { noDay, 2 } }));
}

TEST_F(ChecklistStorageTest, DeletingATasksChecklistMarksEveryItemWithOneStamp)
{
    // The configured difference of 30 seconds is added to the change stamp, which is checked below
    // as now() + 30.
    await(source->setConfigValue(QStringLiteral("ServerTimeDiff"), 30));
    const qint64 series = task(QStringLiteral("series"));
    const qint64 other = task(QStringLiteral("other"));
    item(QStringLiteral("a"), series, 0, at(3));
    item(QStringLiteral("b"), series, 2, at(4));
    item(QStringLiteral("c"), series, 1, std::nullopt);
    item(QStringLiteral("untouched"), other, 0, std::nullopt);
    // Marking every row as synced first makes it visible that the deletion clears the mark on the
    // rows it touches and leaves the other task's row alone.
    exec(QStringLiteral("UPDATE Checklist SET is_synced = 1"));

    await(repository->deleteAllChecklists(series));
    const QList<QVariantMap> stored =
        rows(QStringLiteral("SELECT uuid, state, changed_date, is_synced FROM Checklist ORDER BY uuid"));
    ASSERT_EQ(stored.size(), 4);
    // Ordered by uuid, the first three rows are a, b and c. Item c was deleted before, yet it gets
    // the new stamp and loses its synced mark like the others.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(stored.at(i).value(QStringLiteral("state")).toInt(), 1);
        EXPECT_EQ(stored.at(i).value(QStringLiteral("changed_date")).toLongLong(),
                  DateTimeExt::secondsSinceEpoch(now()) + 30);
        EXPECT_EQ(stored.at(i).value(QStringLiteral("is_synced")).toInt(), 0);
    }
    EXPECT_EQ(stored.at(3).value(QStringLiteral("state")).toInt(), 0);
    EXPECT_EQ(stored.at(3).value(QStringLiteral("is_synced")).toInt(), 1);
}

TEST_F(ChecklistStorageTest, TheGenericOperationsSaveOnlyChecklistItems)
{
    const qint64 taskId = task(QStringLiteral("t"));
    QVChecklist newItem;
    newItem.uuid = QStringLiteral("new-item");
    newItem.title = QStringLiteral("Buy milk");
    newItem.parentUuid = QStringLiteral("t");
    newItem.taskDate = at(5);
    // The item names its task by uuid, while the reads below ask by the task's internal id, so the
    // save must have tied the two together.
    const qint64 id = await(repository->saveObject(newItem));
    const std::optional<QVChecklist> stored = await(repository->getObject(QStringLiteral("new-item")));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->internalId, id);
    EXPECT_EQ(stored->title, QStringLiteral("Buy milk"));
    EXPECT_EQ(uuids(await(repository->getChecklistsByParent(taskId, at(5)))), QStringList { "new-item" });
    EXPECT_EQ(await(repository->getObjectById(id))->uuid, QStringLiteral("new-item"));

    // Starting from the stored copy keeps its internal id, so the save changes the existing row
    // instead of adding one.
    QVChecklist done = *stored;
    done.state = QVObjectState::deleted;
    await(repository->saveChecklist(done));
    EXPECT_TRUE(await(repository->getObjectsByUuids({ QStringLiteral("new-item") })).isEmpty());

    QVTask notAnItem;
    notAnItem.uuid = QStringLiteral("task-as-item");
    // Saving any other type through the generic call is refused. The final count of 1 shows that
    // no row was written for the task, and that the deleted item still has its row.
    EXPECT_THROW(await(repository->saveObject(notAnItem)), UnimplementedError);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Checklist")).toInt(), 1);
}

} // namespace

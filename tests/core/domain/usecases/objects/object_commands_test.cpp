/*
 * Runs the commands that act on a stored object and checks what each leaves behind: favourite
 * flag, skipped occurrences, deletion, parent, context and checklist ticks, as well as the queries
 * for an object's content. Each test stores its objects through the fixture, executes a use case
 * with the shared services and reads the database back. The fixture also records broadcasts and
 * usage events, which show whether a command announced a change. Several tests check that a
 * command with nothing to do, or one that fails, stores and announces nothing.
 */
#include "core/domain/model/qv_enum_traits.h"
#include "core/domain/usecases/objects/add_context_usecase.h"
#include "core/domain/usecases/objects/change_parent_usecase.h"
#include "core/domain/usecases/objects/delete_object_usecase.h"
#include "core/domain/usecases/objects/has_object_child_usecase.h"
#include "core/domain/usecases/objects/has_resource_usecase.h"
#include "core/domain/usecases/objects/repository_getter_mixin.h"
#include "core/domain/usecases/objects/skip_repetitions_use_case.h"
#include "core/domain/usecases/objects/toggle_checklist_usecase.h"
#include "core/domain/usecases/objects/toggle_favorite_usecase.h"
#include "core/domain/usecases/objects/toggle_repetition_skipped_use_case.h"
#include "core/domain/util/repetition_helper.h"
#include "support/commands_fixture.h"

using testing_support::await;

namespace {

using ObjectCommandsTest = CommandsTest;

TEST_F(ObjectCommandsTest, ToggleFavoriteTwiceRestoresTheFlagAndBroadcastsBothTimes)
{
    task(QStringLiteral("t"));
    // The command takes no target value: it reads the stored flag and writes the opposite, so
    // running it twice returns to the start. The field name must be pending and the synced mark
    // gone, or the change would not reach the server.
    await(ToggleFavoriteUsecase(services, QStringLiteral("t"), QVObjectType::task).exec());
    const QVTask marked = *stored<QVTask>(QStringLiteral("t"));
    EXPECT_TRUE(marked.isFavorite);
    EXPECT_TRUE(marked.syncFields.contains(QStringLiteral("favorite")));
    EXPECT_FALSE(marked.isSynced);
    await(ToggleFavoriteUsecase(services, QStringLiteral("t"), QVObjectType::task).exec());
    EXPECT_FALSE(stored<QVTask>(QStringLiteral("t"))->isFavorite);
    EXPECT_EQ(broadcasts.size(), 2);

    // A missing object: no save, no broadcast.
    await(ToggleFavoriteUsecase(services, QStringLiteral("missing"), QVObjectType::project).exec());
    EXPECT_EQ(broadcasts.size(), 2);
}

TEST_F(ObjectCommandsTest, SkipStoresSkippedAndUnskipStoresCancelledForTheSameDay)
{
    storedTask(recurring(QStringLiteral("r"), at(1, 9), at(1, 10), Repetition(RepetitionType::daily)));
    // The third argument tells whether the day is skipped at present: false asks for a skip, true
    // takes it back. The time is cut off, so 17:00 here and 8:00 below mean the same day and the
    // second call changes the first one's event.
    await(ToggleRepetitionSkippedUseCase(services, QStringLiteral("r"), false, at(3, 17)).exec());
    QList<QVEvent> stored = events(QStringLiteral("r"));
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.first().type, QVEventType::skipped);
    EXPECT_EQ(stored.first().date, at(3));

    await(ToggleRepetitionSkippedUseCase(services, QStringLiteral("r"), true, at(3, 8)).exec());
    stored = events(QStringLiteral("r"));
    // Still one event: taking a skip back turns it into a cancelled one and does not remove it.
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.first().type, QVEventType::cancelled);
    EXPECT_EQ(broadcasts.last().first, QVObjectType::event);

    // Without a day: the first occurrence without a completion or skip.
    saveEvent(QStringLiteral("r"), at(1));
    await(ToggleRepetitionSkippedUseCase(services, QStringLiteral("r"), false).exec());
    bool secondSkipped = false;
    for (const QVEvent &event : events(QStringLiteral("r")))
        secondSkipped |= event.date == at(2) && event.type == QVEventType::skipped;
    EXPECT_TRUE(secondSkipped);
}

TEST_F(ObjectCommandsTest, SkipWithoutADayLeavesAFinishedSeriesAlone)
{
    // Three daily occurrences, all done: no open occurrence is left for either toggle.
    storedTask(
        recurring(QStringLiteral("three"), at(1, 9), at(1, 10), Repetition(RepetitionType::daily, 1, 3)));
    // Together with the rule's limit of three this leaves nothing open, so a search for the next
    // open day has to end without a result.
    for (int day = 1; day <= 3; ++day)
        saveEvent(QStringLiteral("three"), at(day), QVEventType::completed);
    // Taken after the setup, so that the comparison below counts just what the two toggles
    // announce.
    const qsizetype before = broadcasts.size();
    for (const bool isSkipped : { false, true })
        await(ToggleRepetitionSkippedUseCase(services, QStringLiteral("three"), isSkipped).exec());
    EXPECT_EQ(events(QStringLiteral("three")).size(), 3);
    EXPECT_EQ(broadcasts.size(), before);

    // With one occurrence left open, that one is skipped.
    storedTask(
        recurring(QStringLiteral("two"), at(1, 9), at(1, 10), Repetition(RepetitionType::daily, 1, 2)));
    // The 1st is done and the rule allows two occurrences, which leaves the 2nd as the one to
    // skip.
    saveEvent(QStringLiteral("two"), at(1), QVEventType::completed);
    await(ToggleRepetitionSkippedUseCase(services, QStringLiteral("two"), false).exec());
    QMap<QDateTime, QVEventType> byDay;
    for (const QVEvent &event : events(QStringLiteral("two")))
        byDay.insert(event.date, event.type);
    EXPECT_EQ(byDay,
              (QMap<QDateTime, QVEventType> { { at(1), QVEventType::completed },
                                              { at(2), QVEventType::skipped } }));
}

TEST_F(ObjectCommandsTest, SkippingUpToADateFillsOpenDaysAndKeepsDoneOnes)
{
    // Daily from the 1st; done on the 2nd, a skip undone on the 3rd.
    storedTask(recurring(QStringLiteral("r"), at(1, 9), at(1, 10), Repetition(RepetitionType::daily)));
    saveEvent(QStringLiteral("r"), at(2), QVEventType::completed);
    saveEvent(QStringLiteral("r"), at(3), QVEventType::cancelled);
    // The date is an open upper bound: the occurrence of the 6th ends at exactly 10:00 and is not
    // skipped. The last argument asks for a broadcast.
    await(SkipRepetitionsUseCase(services, QStringLiteral("r"), at(6, 10), true).exec());
    QMap<QDateTime, QVEventType> byDay;
    for (const QVEvent &event : events(QStringLiteral("r")))
        byDay.insert(event.date, event.type);
    const QMap<QDateTime, QVEventType> expected {
        { at(1), QVEventType::skipped }, // filled
        { at(2), QVEventType::completed }, // kept
        { at(3), QVEventType::skipped }, // cancelled -> skipped
        { at(4), QVEventType::skipped },   { at(5), QVEventType::skipped },
        // The occurrence at the date itself (6th, 10:00) is left open.
    };
    EXPECT_EQ(byDay, expected);
    // One broadcast covers the whole run, though four events were written.
    EXPECT_EQ(broadcasts.size(), 1);

    // A series of three occurrences stops at its end, however far the date lies.
    storedTask(
        recurring(QStringLiteral("three"), at(1, 9), at(1, 10), Repetition(RepetitionType::daily, 1, 3)));
    // The date is 20 June, months past the third occurrence. With false as the last argument the
    // three skips are stored without a broadcast, so the count stays at one.
    await(SkipRepetitionsUseCase(services, QStringLiteral("three"), at(20, 0, 0, 6), false).exec());
    EXPECT_EQ(events(QStringLiteral("three")).size(), 3);
    EXPECT_EQ(broadcasts.size(), 1);

    EXPECT_THROW(await(SkipRepetitionsUseCase(services, QStringLiteral("missing"), at(6), true).exec()),
                 UnsupportedOperationException);
}

TEST_F(ObjectCommandsTest, DeleteStopsTheRunningTimingAndDeletesTimingsAndChecklistItems)
{
    QVTask favourite = ObjectsTest::task(QStringLiteral("t"), std::nullopt, at(5, 15));
    favourite.isFavorite = true;
    favourite = storedTask(favourite);
    QVChecklist item = object<QVChecklist>(QStringLiteral("item"));
    item.parentUuid = favourite.uuid;
    save(item);
    // A timing with a start and no stop is a running one. The delete has to set its stop date as
    // well as its state, which the query below checks in one row.
    save(QVTiming(favourite.uuid, QVObjectType::task, at(5, 11)));

    await(DeleteObjectUsecase(services, QStringLiteral("t"), QVObjectType::task).exec());
    const QVTask deleted = *stored<QVTask>(QStringLiteral("t"));
    EXPECT_EQ(deleted.state, QVObjectState::deleted);
    // A deleted task gives up its favourite mark too, and both changes are pending for sync.
    EXPECT_FALSE(deleted.isFavorite);
    EXPECT_TRUE(deleted.syncFields.contains(QStringLiteral("favorite")));
    EXPECT_TRUE(deleted.syncFields.contains(QStringLiteral("state")));
    // In these columns 1 stands for deleted and 0 for active. The rows stay in their tables, so
    // the deletion can be synced.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM \"Timing\" WHERE \"state\" = 1 AND "
                                    "\"stop_date\" IS NOT NULL"))
                  .toInt(),
              1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT \"state\" FROM \"Checklist\" WHERE \"uuid\" = 'item'")).toInt(),
              1);
    // One usage event for the task; its timing and checklist item add none.
    EXPECT_EQ(usageEvents, QList { AnalyticsEventType::taskDeletion });
    EXPECT_EQ(broadcasts.last().first, QVObjectType::task);
}

TEST_F(ObjectCommandsTest, DeletingAProjectLeavesTheChecklistItemsOfItsTasks)
{
    project(QStringLiteral("p"));
    const QVTask inside = task(QStringLiteral("t"), QStringLiteral("p"));
    QVChecklist item = object<QVChecklist>(QStringLiteral("item"));
    item.parentUuid = inside.uuid;
    save(item);
    await(DeleteObjectUsecase(services, QStringLiteral("p"), QVObjectType::project).exec());
    // Deleting a project reaches its tasks but goes no deeper: the item keeps state 0, unlike
    // after deleting the task itself. The usage event names the project alone.
    EXPECT_EQ(stored<QVTask>(QStringLiteral("t"))->state, QVObjectState::deleted);
    EXPECT_EQ(scalar(QStringLiteral("SELECT \"state\" FROM \"Checklist\" WHERE \"uuid\" = 'item'")).toInt(),
              0);
    EXPECT_EQ(usageEvents, QList { AnalyticsEventType::projectDeletion });
}

TEST_F(ObjectCommandsTest, ADeleteThatFailsHalfWayLeavesEverythingAsItWas)
{
    QVTask favourite = ObjectsTest::task(QStringLiteral("t"), std::nullopt, at(5, 15));
    favourite.isFavorite = true;
    favourite = storedTask(favourite);
    QVChecklist item = object<QVChecklist>(QStringLiteral("item"));
    item.parentUuid = favourite.uuid;
    save(item);
    save(QVTiming(favourite.uuid, QVObjectType::task, at(5, 11)));
    // The task and its timings are written before the checklist items, whose write fails.
    failWrites(QStringLiteral("Checklist"), QStringLiteral("1"));

    EXPECT_ANY_THROW(await(DeleteObjectUsecase(services, QStringLiteral("t"), QVObjectType::task).exec()));
    // The writes that had succeeded before the failure must be undone as well: the task is active
    // and still a favourite, and its timing runs on without a stop date. Usage event and broadcast
    // must wait until the whole delete has succeeded.
    const QVTask kept = *stored<QVTask>(QStringLiteral("t"));
    EXPECT_EQ(kept.state, QVObjectState::active);
    EXPECT_TRUE(kept.isFavorite);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM \"Timing\" WHERE \"state\" = 0 AND "
                                    "\"stop_date\" IS NULL"))
                  .toInt(),
              1);
    EXPECT_TRUE(usageEvents.isEmpty());
    EXPECT_TRUE(broadcasts.isEmpty());
}

TEST_F(ObjectCommandsTest, AttachmentsHaveNoRepositoryByType)
{
    // A try block is used because the message is checked as well as the type. Without FAIL the
    // test would pass if nothing were thrown.
    try {
        await(DeleteObjectUsecase(services, QStringLiteral("file"), QVObjectType::resource).exec());
        FAIL() << "an attachment was deleted through repositoryByType";
    } catch (const UnsupportedOperationException &error) {
        EXPECT_EQ(error.message(), QStringLiteral("Unsupported object type: QVObjectType.resource"));
    }
}

TEST_F(ObjectCommandsTest, MovingAddingAContextAndTickingAChecklistItem)
{
    project(QStringLiteral("p"));
    task(QStringLiteral("t"));
    // The new parent is passed by uuid and ends up in parentUuid, while the pending field is
    // called "parent".
    await(ChangeParentUsecase(services, QStringLiteral("t"), QVObjectType::task, QStringLiteral("p")).exec());
    const QVTask moved = *stored<QVTask>(QStringLiteral("t"));
    EXPECT_EQ(moved.parentUuid, QStringLiteral("p"));
    EXPECT_TRUE(moved.syncFields.contains(QStringLiteral("parent")));

    context(QStringLiteral("c"));
    await(AddContextUsecase(services, QStringLiteral("t"), QStringLiteral("c"), QVObjectType::task).exec());
    EXPECT_EQ(stored<QVTask>(QStringLiteral("t"))->contextUuids, QStringList { QStringLiteral("c") });
    // Adding the same context again must neither list it twice nor announce a change, so the count
    // is compared before and after.
    const qsizetype before = broadcasts.size();
    // A context the task carries already changes nothing.
    await(AddContextUsecase(services, QStringLiteral("t"), QStringLiteral("c"), QVObjectType::task).exec());
    EXPECT_EQ(stored<QVTask>(QStringLiteral("t"))->contextUuids, QStringList { QStringLiteral("c") });
    EXPECT_EQ(broadcasts.size(), before);

    QVChecklist item = object<QVChecklist>(QStringLiteral("item"));
    item.parentUuid = QStringLiteral("t");
    save(item);
    // Like the favourite, the tick is switched from the stored state: active to completed, then
    // back. The broadcast is of type checklist, not of the task that owns the item.
    await(ToggleChecklistUsecase(services, QStringLiteral("item")).exec());
    EXPECT_EQ(stored<QVChecklist>(QStringLiteral("item"))->state, QVObjectState::completed);
    await(ToggleChecklistUsecase(services, QStringLiteral("item")).exec());
    EXPECT_EQ(stored<QVChecklist>(QStringLiteral("item"))->state, QVObjectState::active);
    EXPECT_EQ(broadcasts.last().first, QVObjectType::checklist);
}

TEST_F(ObjectCommandsTest, WhatCountsAsContentOfAnObject)
{
    folder(QStringLiteral("empty_folder"));
    folder(QStringLiteral("folder_with_project"));
    project(QStringLiteral("p"), QStringLiteral("folder_with_project"));
    project(QStringLiteral("empty_project"));
    const QVTask withTask = task(QStringLiteral("in_p"), QStringLiteral("p"));
    context(QStringLiteral("c"));
    context(QStringLiteral("unused"));
    QVTask tagged = ObjectsTest::task(QStringLiteral("tagged"));
    tagged.contextUuids = { QStringLiteral("c") };
    storedTask(tagged);
    task(QStringLiteral("bare"));
    // Holds one completed and one deleted item and no active one, so it counts as having no
    // content.
    QVTask onlyClosedItems = task(QStringLiteral("closed_items"));
    // The first element spells out std::pair so that the braced second one can take its type.
    for (const auto &[uuid, state] : { std::pair { QStringLiteral("done"), QVObjectState::completed },
                                       { QStringLiteral("gone"), QVObjectState::deleted } }) {
        QVChecklist item = object<QVChecklist>(uuid);
        item.parentUuid = onlyClosedItems.uuid;
        item.state = state;
        save(item);
    }
    QVChecklist open = object<QVChecklist>(QStringLiteral("open"));
    // This open item is what gives "in_p" content as a task; the task in turn is the content of
    // project "p".
    open.parentUuid = withTask.uuid;
    save(open);

    // A folder counts its projects, a project its tasks, a context the tasks tagged with it and a
    // task its open checklist items. The id "no_context" is not a stored context: it stands for
    // tasks that carry none. A timing or file folder reports no content, even where the uuid
    // belongs to an object that has some, as "in_p" does.
    const struct
    {
        QString uuid;
        QVObjectType type;
        bool hasChild;
    } cases[] = {
        { QStringLiteral("empty_folder"), QVObjectType::folder, false },
        { QStringLiteral("folder_with_project"), QVObjectType::folder, true },
        { QStringLiteral("p"), QVObjectType::project, true },
        { QStringLiteral("empty_project"), QVObjectType::project, false },
        { QStringLiteral("c"), QVObjectType::context, true },
        { QStringLiteral("unused"), QVObjectType::context, false },
        // Tasks without any context exist ("bare", "in_p", …).
        { QStringLiteral("no_context"), QVObjectType::context, true },
        { QStringLiteral("in_p"), QVObjectType::task, true },
        { QStringLiteral("closed_items"), QVObjectType::task, false },
        { QStringLiteral("bare"), QVObjectType::task, false },
        { QStringLiteral("in_p"), QVObjectType::timing, false },
        { QStringLiteral("empty_folder"), QVObjectType::fileFolder, false },
    };
    for (const auto &c : cases)
        EXPECT_EQ(await(HasObjectChildUsecase(services, c.uuid, c.type).exec()), c.hasChild)
            << c.uuid.toStdString() << " " << enumName(c.type).toStdString();
    // The open checklist item of "in_p" is content but not an attachment, so the two queries
    // answer differently for the same task.
    EXPECT_FALSE(await(HasResourceUsecase(services, QStringLiteral("in_p"), QVObjectType::task).exec()));
    // For a task the object itself is looked up, and a missing one is an error, not an object
    // without content.
    EXPECT_THROW(await(HasObjectChildUsecase(services, QStringLiteral("missing"), QVObjectType::task).exec()),
                 UnsupportedOperationException);
}

} // namespace

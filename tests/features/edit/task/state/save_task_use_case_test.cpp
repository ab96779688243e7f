/*
 * Checks what a save from the task editor stores, announces and counts, mostly as tables of cases
 * run against one database. A typical case stores a task, reads it back, turns it into an unedited
 * request, changes a few fields, runs the use case and reads the rows and events again. Broadcasts
 * and usage events are collected in fixture lists: the save helper empties the first before it
 * runs, while the second is left for the tests to clear. Cases within one test share the tables,
 * so stored tasks need uuids of their own.
 */
#include "core/domain/model/qv_sorting.h"
#include "features/edit/task/save_task_use_case.h"
#include "features/shared/file_drop/save_files_usecase.h"
#include "support/task_editor_fixture.h"

#include <gtest/gtest.h>

using testing_support::await;

namespace {

using Broadcasts = QList<std::pair<QVObjectType, EventType>>;
// A save that changes the task or its events, but no checklist or resource, announces just this
// one entry.
const Broadcasts oneTaskChange { { QVObjectType::task, EventType::none } };

class SaveTaskTest : public TaskEditorTest
{
protected:
    // Reads the clock through the repositories rather than the system time, so tests can compare
    // stored dates with it exactly.
    QDateTime correctedNow() { return await(transactions->repositories().clock().now()); }

    // A task as the editor loads it: stored, then read back.
    QVTask loaded(QVTask value, bool synced = false)
    {
        // The sync flag is set before storing, because the use case treats a task already sent
        // differently from one that never was.
        value.isSynced = synced;
        storedTask(value);
        return *stored<QVTask>(value.uuid);
    }
    // The save of `task` as it stands (nothing edited).
    static SaveTaskRequest unchanged(const QVTask &task)
    {
        SaveTaskRequest request;
        request.title = task.title;
        request.memo = task.memo;
        request.parentUuid = task.parentUuid;
        request.isFavorite = task.isFavorite;
        // The switch mirrors the stored state, so a completed task gives false here and saving it
        // unedited does not reopen it.
        request.isActive = task.state == QVObjectState::active;
        request.startDate = task.startDate;
        request.endDate = task.endDate;
        request.repetition = task.repetition;
        request.contextUuids = task.contextUuids;
        // The task goes along as it was opened; the save compares the edited fields and the switch
        // with it.
        request.task = task;
        return request;
    }
    SaveTaskUseCase::Result save(SaveTaskRequest request)
    {
        // Drops what storing the task or importing files may have announced, so the list
        // afterwards holds this save only. Usage events are not cleared here.
        broadcasts.clear();
        return await(SaveTaskUseCase({ services.commands, services.files }, std::move(request)).call());
    }
    QList<std::pair<QDateTime, QVEventType>> eventsOf(const QString &uuid)
    {
        QList<std::pair<QDateTime, QVEventType>> result;
        for (const QVEvent &event : events(uuid))
            result.append({ event.date, event.type });
        // Ordered by date, then type, so expected lists can be compared whole whatever order the
        // events were written in.
        std::sort(result.begin(), result.end());
        return result;
    }
    // Keeps the iteration order of the set, so the expected lists in the tests have to follow that
    // order too.
    static QStringList names(const SyncFields &fields) { return QStringList(fields.begin(), fields.end()); }
    // Goes from the link rows to both tables through internal ids and returns uuids. The result is
    // sorted, so expected lists must be sorted as well.
    QStringList linkedUuids(const QString &taskUuid)
    {
        QStringList uuids;
        for (const QVariantMap &link :
             rows(QStringLiteral(
                      "SELECT r.uuid FROM Resources_Objects o JOIN Resource r ON r.internal_id = "
                      "o.resource_id JOIN Task t ON t.internal_id = o.object_id WHERE t.uuid = '%1'")
                      .arg(taskUuid)))
            uuids.append(link.first().toString());
        uuids.sort();
        return uuids;
    }
    QVResource storedResource(const QString &name, const QByteArray &content)
    {
        SaveFilesUsecase import(importServices());
        import.files = { sourceFile(name, content) };
        await(import.exec());
        // The content hash serves as the resource's uuid, which lets tests name an expected
        // resource as sha256 of its bytes.
        return *resource(sha256(content));
    }
};

} // namespace

TEST_F(SaveTaskTest, ANewTaskIsStoredTrimmedAndAnnouncedOnce)
{
    // A missing memo stays missing. One of three blanks is trimmed to an empty text that is still
    // present, and " note " becomes "note". Comparing optionals keeps the first two apart.
    const struct
    {
        std::optional<QString> memo;
        std::optional<QString> stored;
    } cases[] = { { std::nullopt, std::nullopt },
                  { QStringLiteral("   "), QString() },
                  { QStringLiteral(" note "), QStringLiteral("note") } };
    for (const auto &c : cases) {
        SaveTaskRequest request;
        request.title = QStringLiteral("  Plan the trip  ");
        request.memo = c.memo;
        request.contextUuids = { QStringLiteral("red") };
        request.endDate = at(9, 18);
        const SaveTaskUseCase::Result result = save(request);
        const std::optional<QVTask> task = stored<QVTask>(result.task.uuid);
        ASSERT_TRUE(task);
        EXPECT_EQ(QUuid(task->uuid).version(), QUuid::Random);
        EXPECT_EQ(task->title, "Plan the trip");
        EXPECT_EQ(task->memo, c.stored);
        EXPECT_EQ(task->imageId, 1);
        EXPECT_EQ(task->objectStatus, QVObjectStatus::defaultStatus);
        // The request names no parent, so the task lands in this default one.
        EXPECT_EQ(task->parentUuid, "vorn_box");
        EXPECT_EQ(task->contextUuids, QStringList { "red" });
        // Both dates must equal the clock exactly, so it has to give the same instant to the save
        // and to this check.
        EXPECT_EQ(task->creationDate, correctedNow());
        EXPECT_EQ(task->changedDate, correctedNow());
        // A task that was never sent has no list of changed fields, as it will be sent whole.
        EXPECT_TRUE(task->syncFields.isEmpty());
        EXPECT_FALSE(task->isSynced);
        EXPECT_TRUE(eventsOf(task->uuid).isEmpty());
        EXPECT_EQ(broadcasts, oneTaskChange);
    }
    EXPECT_TRUE(usageEvents.isEmpty());
}

TEST_F(SaveTaskTest, ChangedFieldsAndUnchangedTasks)
{
    QVTask completedValue = task(QStringLiteral("completed"), std::nullopt, at(4, 18));
    completedValue.state = QVObjectState::completed;
    completedValue.completionDate = at(4, 18);
    // The column "written" means that the save touched the row: the sync flag is off afterwards
    // and the change date is now. An unedited task is skipped only if it is already synchronised;
    // one never sent is written again, yet lists no sync fields.
    const struct
    {
        const char *name;
        QVTask task;
        bool synced;
        std::function<void(SaveTaskRequest &)> edit;
        bool written;
        QStringList syncFields;
    } cases[] = {
        { "edited synchronised task",
          task(QStringLiteral("edited"), std::nullopt, at(4, 18)),
          true,
          [](SaveTaskRequest &r) {
              // The trailing blank is trimmed before storing. The title and the end date are the
              // two edited fields; uuid and changed_date join them in the sync fields.
              r.title = QStringLiteral("renamed ");
              r.endDate = at(6, 18);
          },
          true,
          { "title", "end_date", "uuid", "changed_date" } },
        { "unchanged synchronised task",
          task(QStringLiteral("same"), std::nullopt, at(4, 18)),
          true,
          [](SaveTaskRequest &r) { r.title = QStringLiteral(" same "); },
          false,
          {} },
        { "unchanged task never sent",
          task(QStringLiteral("local"), std::nullopt, at(4, 18)),
          false,
          [](SaveTaskRequest &) {},
          true,
          {} },
        { "unchanged synchronised completed task",
          completedValue,
          true,
          [](SaveTaskRequest &) {},
          false,
          {} },
        { "context listed twice",
          task(QStringLiteral("twice"), std::nullopt, at(4, 18)),
          true,
          [](SaveTaskRequest &r) {
              // Two equal entries are stored as one, and the change is still listed as a single
              // "contexts" field.
              r.contextUuids = { QStringLiteral("home"), QStringLiteral("home") };
          },
          true,
          { "contexts", "uuid", "changed_date" } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QVTask before = loaded(c.task, c.synced);
        SaveTaskRequest request = unchanged(before);
        c.edit(request);
        save(request);
        const QVTask after = *stored<QVTask>(before.uuid);
        EXPECT_EQ(after.isSynced, !c.written);
        // Checked in both directions: a skipped save must also leave the old change date alone.
        EXPECT_EQ(after.changedDate == correctedNow(), c.written);
        EXPECT_EQ(names(after.syncFields), c.syncFields);
        EXPECT_EQ(after.state, before.state);
        EXPECT_EQ(after.completionDate, before.completionDate);
        // The expectation is the requested list without repeats, so { home, home } becomes { home
        // }, while untouched lists stay as they are.
        QStringList contexts = request.contextUuids;
        contexts.removeDuplicates();
        EXPECT_EQ(after.contextUuids, contexts);
        // The announcement is made even when the row was not written.
        EXPECT_EQ(broadcasts, oneTaskChange);
    }
}

TEST_F(SaveTaskTest, AnEndMovedToALaterDaySkipsTheOccurrencesBeforeItsDay)
{
    // A daily task at 08:00-09:00 ending on the 10th; the 11th is completed already.
    const struct
    {
        const char *name;
        bool recurringBefore;
        QDateTime newEnd;
        std::optional<Repetition> newRule;
        QList<int> skippedDays;
    } cases[] = {
        { "three days on, same time", true, at(13, 9), Repetition(RepetitionType::daily), { 10, 12 } },
        { "three days on, later", true, at(13, 10), Repetition(RepetitionType::daily), { 10, 12 } },
        { "three days on, earlier in the day",
          true,
          at(13, 7),
          Repetition(RepetitionType::daily),
          { 10, 12 } },
        { "same day", true, at(10, 20), Repetition(RepetitionType::daily), {} },
        { "earlier day", true, at(8, 9), Repetition(RepetitionType::daily), {} },
        { "a new rule", false, at(13, 9), Repetition(RepetitionType::daily), {} },
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString uuid = QStringLiteral("daily%1").arg(++n);
        QVTask value = task(uuid, at(10, 8), at(10, 9));
        if (c.recurringBefore)
            value.repetition = Repetition(RepetitionType::daily);
        const QVTask before = loaded(value);
        // Stored after the task, since the event belongs to it, and before the save, which has to
        // find that day already settled.
        saveEvent(uuid, at(11), QVEventType::completed);
        SaveTaskRequest request = unchanged(before);
        // Keeps the one-hour length of the task, so an end at 13:09 on paper, the 13th at 09:00,
        // starts at 08:00.
        request.startDate = c.newEnd.addSecs(-3600);
        request.endDate = c.newEnd;
        request.repetition = c.newRule;
        save(request);
        QList<std::pair<QDateTime, QVEventType>> expected { { at(11), QVEventType::completed } };
        for (const int day : c.skippedDays)
            expected.append({ at(day), QVEventType::skipped });
        // The completed 11th was put in first, so for { 10, 12 } the list has to be brought into
        // the date order that eventsOf returns.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(eventsOf(uuid), expected);
        EXPECT_EQ(stored<QVTask>(uuid)->endDate, c.newEnd);
        // A task that turns recurring moves its checklist between days, and says so.
        const bool turnedRecurring = !c.recurringBefore && c.newRule;
        const Broadcasts taskAndChecklist { { QVObjectType::task, EventType::none },
                                            { QVObjectType::checklist, EventType::none } };
        EXPECT_EQ(broadcasts, turnedRecurring ? taskAndChecklist : oneTaskChange);
    }
}

TEST_F(SaveTaskTest, TheStatusSwitchActsOnlyWhenItDiffersFromHowTheTaskOpened)
{
    const auto daily = [] { return std::optional(Repetition(RepetitionType::daily)); };
    // The save compares the column "active" with "openedAs" and acts only on a difference.
    // Switching off a one-off task stores it as completed, but a recurring one stays active and
    // gets a completed event for its day, here the 4th. The column "completion" tells whether this
    // save completed something, so it is false for a task that was completed and left off.
    const struct
    {
        const char *name;
        bool isNew;
        std::optional<Repetition> rule;
        QVObjectState openedAs;
        bool active;
        QVObjectState storedAs;
        QList<std::pair<QDateTime, QVEventType>> events;
        bool completion;
    } cases[] = {
        { "open, left on",
          false,
          std::nullopt,
          QVObjectState::active,
          true,
          QVObjectState::active,
          {},
          false },
        { "open, switched off",
          false,
          std::nullopt,
          QVObjectState::active,
          false,
          QVObjectState::completed,
          {},
          true },
        { "completed, switched on",
          false,
          std::nullopt,
          QVObjectState::completed,
          true,
          QVObjectState::active,
          {},
          false },
        { "completed, left off",
          false,
          std::nullopt,
          QVObjectState::completed,
          false,
          QVObjectState::completed,
          {},
          false },
        { "new, switched off",
          true,
          std::nullopt,
          QVObjectState::active,
          false,
          QVObjectState::completed,
          {},
          true },
        { "recurring open, left on",
          false,
          daily(),
          QVObjectState::active,
          true,
          QVObjectState::active,
          {},
          false },
        { "recurring open, switched off",
          false,
          daily(),
          QVObjectState::active,
          false,
          QVObjectState::active,
          { { at(4), QVEventType::completed } },
          true },
        { "recurring completed, switched on",
          false,
          daily(),
          QVObjectState::completed,
          true,
          QVObjectState::active,
          {},
          false },
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SaveTaskRequest request;
        // A new task has no stored state to compare with, so it counts as opened active and
        // switching it off completes it at once.
        if (c.isNew) {
            request.title = QStringLiteral("new");
            request.isActive = c.active;
        } else {
            QVTask value = task(QStringLiteral("t%1").arg(++n), at(4, 8), at(4, 9));
            value.repetition = c.rule;
            value.state = c.openedAs;
            if (c.openedAs == QVObjectState::completed)
                value.completionDate = at(4, 9);
            request = unchanged(loaded(value));
            // Has to follow the line above, because unchanged derives the switch from the stored
            // state and would overwrite the case's value.
            request.isActive = c.active;
        }
        // The save helper leaves this list alone, so a completion from an earlier case would
        // otherwise be found again below.
        usageEvents.clear();
        const SaveTaskUseCase::Result result = save(request);
        const QVTask after = *stored<QVTask>(result.task.uuid);
        EXPECT_EQ(after.state, c.storedAs);
        EXPECT_EQ(eventsOf(after.uuid), c.events);
        EXPECT_EQ(result.completed, c.completion);
        EXPECT_EQ(usageEvents.contains(AnalyticsEventType::taskCompletion), c.completion);
        EXPECT_EQ(broadcasts, oneTaskChange);
    }
}

TEST_F(SaveTaskTest, NewFilesAreImportedAndLinkedWithTheLinksAndUnlinks)
{
    // Three resources for three paths: one linked before and kept, one linked before and removed,
    // one in the store but not linked yet.
    const QVResource kept = storedResource(QStringLiteral("kept.pdf"), "kept");
    const QVResource removed = storedResource(QStringLiteral("removed.pdf"), "removed");
    const QVResource chosen = storedResource(QStringLiteral("chosen.pdf"), "chosen");
    const QVTask before = loaded(task(QStringLiteral("t"), std::nullopt, at(4, 9)), true);
    // Writes the link row directly, bypassing the use case. It needs the internal ids of both
    // sides, which is why the task and the resources were read back from the database.
    const auto link = [&](const QVResource &resource) {
        exec(QStringLiteral(
                 "INSERT INTO Resources_Objects(resource_id, object_id, object_type) VALUES (%1, %2, %3)")
                 .arg(*resource.internalId)
                 .arg(*before.internalId)
                 .arg(enumCode(QVObjectType::task)));
    };
    link(kept);
    link(removed);
    // Counted after the three imports above, so the later difference comes from the save alone.
    const int storedBefore = int(storedFiles().size());

    SaveTaskRequest request = unchanged(before);
    request.newFiles = { sourceFile(QStringLiteral("a.txt"), "a") };
    request.newAudioNotes = { sourceFile(QStringLiteral("b.wav"), "b") };
    // Two names with the same bytes, hence the same hash: they have to end up as one resource with
    // one link.
    request.newImages = { sourceFile(QStringLiteral("c.png"), "c"),
                          sourceFile(QStringLiteral("copy.png"), "c") };
    request.newVideos = { sourceFile(QStringLiteral("d.mp4"), "d") };
    request.linkedResources = { chosen, kept }; // "kept" is linked already
    request.unlinkedResources = { removed };
    save(request);

    // Four distinct new contents, the chosen resource and the kept one, which must appear only
    // once although the request links it again. The removed one is absent.
    QStringList expected { sha256("a"),      sha256("b"), sha256("c"),
                           sha256("chosen"), sha256("d"), sha256("kept") };
    expected.sort();
    EXPECT_EQ(linkedUuids(before.uuid), expected);
    EXPECT_EQ(resource(sha256("b"))->type, QVResourceType::audio);
    EXPECT_EQ(resource(sha256("c"))->type, QVResourceType::image);
    EXPECT_EQ(resource(sha256("d"))->type, QVResourceType::video);
    EXPECT_EQ(storedFiles().size(), storedBefore + 4); // the second copy of "c" is not kept
    EXPECT_TRUE(resource(removed.uuid)); // unlinked, not deleted
    const QVTask after = *stored<QVTask>(before.uuid);
    // None of the task's own fields was edited; changing its links alone marks "resources" as
    // still to be sent.
    EXPECT_EQ(names(after.syncFields), (QStringList { "uuid", "changed_date", "resources" }));
    EXPECT_EQ(broadcasts,
              (Broadcasts { { QVObjectType::task, EventType::none },
                            { QVObjectType::resource, EventType::none } }));

    // A new task linked at once keeps its empty set: it is sent whole.
    SaveTaskRequest fresh;
    fresh.title = QStringLiteral("fresh");
    fresh.linkedResources = { chosen };
    const SaveTaskUseCase::Result result = save(fresh);
    EXPECT_TRUE(stored<QVTask>(result.task.uuid)->syncFields.isEmpty());
    EXPECT_EQ(linkedUuids(result.task.uuid), QStringList { chosen.uuid });
}

TEST_F(SaveTaskTest, ATaskDeletedOrCompletedSinceTheEditorOpenedIsLeftAsItIsNow)
{
    // The state text is part of the uuid, so the second round works on a fresh task instead of the
    // one already deleted.
    for (const QVObjectState now : { QVObjectState::deleted, QVObjectState::completed }) {
        SCOPED_TRACE(enumText(now).toStdString());
        const QVTask opened =
            loaded(task(QStringLiteral("gone_%1").arg(enumText(now)), std::nullopt, at(4, 18)));
        SaveTaskRequest request = unchanged(opened);
        request.title = QStringLiteral("Edited meanwhile");
        // A copy of the opened task with another state, stored over the same row, plays the change
        // made elsewhere. The request still carries the state seen at opening, and that difference
        // makes the save throw.
        QVTask elsewhere = opened;
        elsewhere.state = now;
        storedTask(elsewhere);
        broadcasts.clear();
        EXPECT_THROW(await(SaveTaskUseCase({ services.commands, services.files }, request).call()),
                     EditedTaskChangedException);
        const QVTask after = *stored<QVTask>(opened.uuid);
        EXPECT_EQ(after.state, now);
        // The edited title must not slip through: the refused save writes nothing of the request.
        EXPECT_EQ(after.title, opened.title);
        EXPECT_TRUE(broadcasts.isEmpty());
    }
}

/*
 * Tests the bloc behind the task card: events go in through add, are handled later, and leave
 * their mark in the bloc's state, in the database, or in the sounds, broadcasts and calendar calls
 * the fixture records. The usual round is to store objects, open a card on one of them, add
 * events, wait until the bloc is idle and then compare. Without that wait a check would look at
 * the state before the event. The clock stands at noon on 5 March 2024, so an end at 18:00 that
 * day is not yet overdue.
 */
#include "core/domain/model/qv_checklist.h"
#include "core/domain/model/qv_event.h"
#include "core/domain/repetition/repetition_info.h"
#include "core/domain/util/data_change_notifier.h"
#include "features/task_view/domain/create_calendar_event_use_case.h"
#include "support/task_view_fixture.h"

namespace {

using testing_support::await;

TEST_F(TaskViewTest, FirstReadFillsTheStateAndChangesOfTimingsOrOtherTasksAreIgnored)
{
    // The end on the 4th at 18:00 lies before now, which is what makes the card overdue.
    QVTask plain = task(QStringLiteral("plain"), {}, at(4, 18));
    plain.isFavorite = true;
    plain = storedTask(plain);
    TaskViewBloc *bloc = card(plain.uuid);
    ASSERT_TRUE(bloc->state().taskInfo);
    EXPECT_TRUE(bloc->state().isFavorite);
    EXPECT_TRUE(bloc->state().isOverdue);
    EXPECT_FALSE(bloc->state().isFileDragOver);

    // Starting point for the counts below, since opening the card has already read once.
    const int reads = bloc->readCount();
    changes->notify(DataChange(QVObjectType::timing));
    // A write of other tasks only changes nothing on this card.
    DataChange others(QVObjectType::task, QStringLiteral("another-task"));
    others.add(QVObjectType::timing, QStringLiteral("a-timing"));
    changes->notify(others);
    // The wait matters even though nothing should happen: an unwanted read would start later and
    // be missed by an immediate comparison.
    idle(bloc);
    EXPECT_EQ(bloc->readCount(), reads);
    // A change that names this very task costs exactly one read.
    changes->notify(DataChange(QVObjectType::task, plain.uuid));
    idle(bloc);
    EXPECT_EQ(bloc->readCount(), reads + 1);
    // Any other broadcast reads again; several at once merge into one read.
    changes->notify(DataChange(QVObjectType::project));
    // A task change without a uuid may concern any task, so it isn't ignored like the one above
    // that named another. All three notices go out before the bloc gets a chance to run and add
    // one read together, which makes two since the starting point.
    changes->notify(DataChange(QVObjectType::task));
    changes->notify(DataChange(QVObjectType::context));
    idle(bloc);
    EXPECT_EQ(bloc->readCount(), reads + 2);

    // A drag over the card shows; a read clears it.
    bloc->add(TaskViewToggleFileDragOverEvent { true });
    idle(bloc);
    EXPECT_TRUE(bloc->state().isFileDragOver);
    bloc->add(TaskViewRequestDataEvent {});
    idle(bloc);
    EXPECT_FALSE(bloc->state().isFileDragOver);
}

TEST_F(TaskViewTest, CommandsStoreTheirEffect)
{
    project(QStringLiteral("Home"));
    const QVTask plain = storedTask(task(QStringLiteral("plain"), at(6, 9), at(6, 18)));
    QVChecklist item = object<QVChecklist>(QStringLiteral("milk"));
    item.parentUuid = plain.uuid;
    save(item);
    TaskViewBloc *bloc = card(plain.uuid);

    // Three commands are queued before a single wait. Favorite and parent are both written to the
    // same task, so a command that saved an older copy of it would undo the other's change; the
    // checks below would show that.
    bloc->add(TaskViewToggleFavoriteEvent { plain.uuid, true });
    bloc->add(TaskViewToggleChecklistEvent { QStringLiteral("milk") });
    SelectionListItem home;
    home.uuid = QStringLiteral("Home");
    bloc->add(TaskViewParentChangedEvent { plain.uuid, home });
    idle(bloc);
    EXPECT_TRUE(stored<QVTask>(plain.uuid)->isFavorite);
    EXPECT_EQ(stored<QVTask>(plain.uuid)->parentUuid, QStringLiteral("Home"));
    EXPECT_EQ(stored<QVChecklist>(QStringLiteral("milk"))->state, QVObjectState::completed);
    EXPECT_TRUE(bloc->state().isFavorite);
    EXPECT_EQ(bloc->state().taskInfo->parentTitle, QStringLiteral("Home"));
    ASSERT_EQ(bloc->state().taskInfo->checklistInfoList.size(), 1);
    EXPECT_TRUE(bloc->state().taskInfo->checklistInfoList.first().completed);

    // A new end date keeps the start; clearing it clears the start first.
    bloc->add(TaskViewDateTimeChangedEvent { plain.uuid, at(7, 20) });
    idle(bloc);
    EXPECT_EQ(stored<QVTask>(plain.uuid)->endDate, at(7, 20));
    EXPECT_EQ(stored<QVTask>(plain.uuid)->startDate, at(6, 9));
    // Clearing the end must leave no start behind, so both dates are checked in the database.
    bloc->add(TaskViewDateTimeChangedEvent { plain.uuid, std::nullopt });
    idle(bloc);
    EXPECT_FALSE(stored<QVTask>(plain.uuid)->endDate);
    EXPECT_FALSE(stored<QVTask>(plain.uuid)->startDate);
    EXPECT_FALSE(bloc->state().taskInfo->endDate);

    // The task ends up completed although the flag passed is false, so the flag is not the state
    // asked for.
    bloc->add(TaskViewToggleCompletionEvent { plain.uuid, false });
    idle(bloc);
    EXPECT_EQ(stored<QVTask>(plain.uuid)->state, QVObjectState::completed);
    EXPECT_TRUE(bloc->state().isComplete);
    EXPECT_TRUE(sounds.contains(QStringLiteral("assets/sounds/undone.wav")) ||
                sounds.contains(QStringLiteral("assets/sounds/done.wav")));

    bloc->add(TaskViewDeleteEvent { plain.uuid });
    testing_support::waitUntil([bloc] { return !bloc->isBusy(); });
    settle();
    // A deleted task keeps its row and can still be read; only its state tells that it is gone.
    EXPECT_EQ(stored<QVTask>(plain.uuid)->state, QVObjectState::deleted);
    EXPECT_EQ(sounds.last(), QStringLiteral("assets/sounds/delete.wav"));
}

TEST_F(TaskViewTest, RecurringCompletionAndSkipsWithoutADate)
{
    const QVTask series = storedTask(
        recurring(QStringLiteral("daily"), at(1, 9), at(1, 18), Repetition(RepetitionType::daily)));
    TaskViewBloc *bloc = card(series.uuid);
    EXPECT_TRUE(bloc->state().hasOverdueRepetitions);

    // Without a date the first open occurrence is completed, then the next one skipped.
    bloc->add(TaskViewToggleCompletionEvent { series.uuid, false });
    idle(bloc);
    bloc->add(TaskViewSkipRepetitionEvent {});
    idle(bloc);
    // Compared in the order the events come back. Their dates are day starts, although the
    // occurrences begin at 9:00.
    QList<std::pair<QDateTime, QVEventType>> stored;
    for (const QVEvent &event : events(series.uuid))
        stored.append({ event.date, event.type });
    EXPECT_EQ(stored,
              (QList<std::pair<QDateTime, QVEventType>> { { at(1), QVEventType::completed },
                                                          { at(2), QVEventType::skipped } }));

    // The 1st and 2nd are settled, so the 3rd and 4th are what is overdue. Today's occurrence runs
    // until 18:00 and stays open, so two events become four and not five.
    bloc->add(TaskViewSkipOverdueRepetitionsEvent {});
    idle(bloc);
    EXPECT_FALSE(bloc->state().hasOverdueRepetitions);
    EXPECT_EQ(events(series.uuid).size(), 4); // 3 and 4 March skipped as well
}

TEST_F(TaskViewTest, DropAttachesEveryKindItCarries)
{
    const QVTask owner = storedTask(task(QStringLiteral("owner")));
    TaskViewBloc *bloc = card(owner.uuid);
    bloc->add(TaskViewToggleFileDragOverEvent { true });
    // One drop with mixed kinds, sorted by extension: the two pictures go to the images, the PDF
    // to the files and the MP3 to the audio notes.
    bloc->add(TaskViewHandleDroppedFilesEvent {
        { sourceFile(QStringLiteral("a.png"), "a"), sourceFile(QStringLiteral("b.jpg"), "b"),
          sourceFile(QStringLiteral("c.pdf"), "c"), sourceFile(QStringLiteral("d.mp3"), "d") } });
    idle(bloc);
    const TaskInfo &read = *bloc->state().taskInfo;
    EXPECT_EQ(names(read.images), (QStringList { QStringLiteral("a.png"), QStringLiteral("b.jpg") }));
    EXPECT_EQ(names(read.files), QStringList { QStringLiteral("c.pdf") });
    EXPECT_EQ(names(read.audioNotes), QStringList { QStringLiteral("d.mp3") });
    EXPECT_FALSE(bloc->state().isFileDragOver);
    // The sound is played once for the drop, not once for each of the four files.
    EXPECT_EQ(sounds.count(QStringLiteral("assets/sounds/drop.wav")), 1);

    // An empty drop only clears the drag state.
    const qsizetype soundCount = sounds.size();
    bloc->add(TaskViewToggleFileDragOverEvent { true });
    bloc->add(TaskViewHandleDroppedFilesEvent {});
    idle(bloc);
    EXPECT_FALSE(bloc->state().isFileDragOver);
    EXPECT_EQ(sounds.size(), soundCount);
}

TEST_F(TaskViewTest, PickerChangesAndAttachmentCommands)
{
    const QVTask owner = storedTask(task(QStringLiteral("owner")));
    attach(owner.uuid, AttachedFileType::image,
           { sourceFile(QStringLiteral("a.png"), "a"), sourceFile(QStringLiteral("b.png"), "b") });
    TaskViewBloc *bloc = card(owner.uuid);
    // A copy taken before any change. Its entries are used below to attach, detach and delete,
    // after the card has replaced its own list.
    const QList<ResourceFileContainer> images = bloc->state().taskInfo->images;
    ASSERT_EQ(images.size(), 2);

    // Two empty lists still read again and broadcast.
    broadcasts.clear();
    const int reads = bloc->readCount();
    bloc->add(TaskViewChangeImagesEvent { { {}, {} } });
    idle(bloc);
    // Asks only that the count has grown, not by how much.
    EXPECT_GT(bloc->readCount(), reads);
    EXPECT_TRUE(broadcasts.contains(std::pair { QVObjectType::task, EventType::none }));

    // Detach one and attach it back in one change; then detach through the command.
    bloc->add(TaskViewChangeImagesEvent { { { images[0] }, { images[0] } } });
    idle(bloc);
    EXPECT_EQ(bloc->state().taskInfo->images.size(), 2);
    bloc->add(TaskViewDetachResourceEvent { *images[0].resource });
    idle(bloc);
    EXPECT_EQ(names(bloc->state().taskInfo->images), QStringList { QStringLiteral("b.png") });
    // Detaching an attachment also marks the task itself as not synced.
    EXPECT_FALSE(stored<QVTask>(owner.uuid)->isSynced);
    // Attaches the image again from the entry saved at the start, although the card no longer
    // lists it.
    bloc->add(TaskViewChangeImagesEvent { { { images[0] }, {} } });
    idle(bloc);
    EXPECT_EQ(bloc->state().taskInfo->images.size(), 2);

    // Save as copies the stored file, whatever the shown name says.
    const QString target = sources.filePath(QStringLiteral("copy.png"));
    // The two names differ: the shown one belongs to no stored file, the original one is that of
    // b.png. Finding the content "b" in the copy proves that the original name is used.
    bloc->add(
        TaskViewSaveFileEvent { QStringLiteral("other.png"), *images[1].fileData.originalFileName, target });
    idle(bloc);
    QFile copy(target);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArray("b"));

    bloc->add(TaskViewDeleteResourceEvent { images[1] });
    idle(bloc);
    EXPECT_EQ(names(bloc->state().taskInfo->images), QStringList { QStringLiteral("a.png") });
}

TEST_F(TaskViewTest, ActivationIsBlockedByTheUppermostCancelledAncestor)
{
    // The chain is Top, Middle, Blocked, task, with only Top active. Activating the task would
    // have to start at Middle, the highest cancelled one, so that is the one reported and not
    // Blocked, the nearest. The task keeps its status.
    QVFolder top = object<QVFolder>(QStringLiteral("Top"));
    save(top);
    QVFolder middle = object<QVFolder>(QStringLiteral("Middle"));
    middle.parentUuid = QStringLiteral("Top");
    middle.objectStatus = QVObjectStatus::cancelled;
    save(middle);
    QVProject blocked = object<QVProject>(QStringLiteral("Blocked"));
    blocked.parentUuid = QStringLiteral("Middle");
    blocked.objectStatus = QVObjectStatus::cancelled;
    save(blocked);
    QVTask inside = task(QStringLiteral("inside"));
    inside.objectStatus = QVObjectStatus::cancelled;
    inside = storedTask(inside, QStringLiteral("Blocked"));
    TaskViewBloc *bloc = card(inside.uuid);
    EXPECT_TRUE(bloc->state().taskInfo->cancelled);
    bloc->add(TaskViewActivateTaskEvent {});
    idle(bloc);
    ASSERT_TRUE(bloc->state().cancelledProjectInfo);
    EXPECT_EQ(bloc->state().cancelledProjectInfo->uuid, QStringLiteral("Middle"));
    EXPECT_EQ(stored<QVTask>(inside.uuid)->objectStatus, QVObjectStatus::cancelled);

    // A loop of cancelled folders ends the walk.
    QVFolder loopA = object<QVFolder>(QStringLiteral("LoopA"));
    loopA.parentUuid = QStringLiteral("LoopB");
    loopA.objectStatus = QVObjectStatus::cancelled;
    loopA = save(loopA);
    QVFolder loopB = object<QVFolder>(QStringLiteral("LoopB"));
    loopB.parentUuid = QStringLiteral("LoopA");
    loopB.objectStatus = QVObjectStatus::cancelled;
    save(loopB);
    save(loopA); // now that its parent exists
    QVProject looped = object<QVProject>(QStringLiteral("Looped"));
    looped.parentUuid = QStringLiteral("LoopA");
    looped.objectStatus = QVObjectStatus::cancelled;
    save(looped);
    // This task is not cancelled itself; the ancestors alone are enough to block it.
    const QVTask loopTask = storedTask(task(QStringLiteral("loopTask")), QStringLiteral("Looped"));
    TaskViewBloc *loopCard = card(loopTask.uuid);
    loopCard->add(TaskViewActivateTaskEvent {});
    idle(loopCard);
    ASSERT_TRUE(loopCard->state().cancelledProjectInfo);
    EXPECT_EQ(loopCard->state().cancelledProjectInfo->uuid, QStringLiteral("LoopB"));

    // Under an active project the task is activated; cancel and archive set their status.
    project(QStringLiteral("Open"));
    QVTask free = task(QStringLiteral("free"));
    free.objectStatus = QVObjectStatus::cancelled;
    free = storedTask(free, QStringLiteral("Open"));
    TaskViewBloc *freeCard = card(free.uuid);
    freeCard->add(TaskViewActivateTaskEvent {});
    idle(freeCard);
    EXPECT_EQ(stored<QVTask>(free.uuid)->objectStatus, QVObjectStatus::defaultStatus);
    EXPECT_FALSE(freeCard->state().taskInfo->cancelled);
    freeCard->add(TaskViewCancelTaskEvent {});
    idle(freeCard);
    EXPECT_EQ(stored<QVTask>(free.uuid)->objectStatus, QVObjectStatus::cancelled);
    // Activated in between, so that archiving starts from the default status and not from the
    // cancelled one.
    freeCard->add(TaskViewActivateTaskEvent {});
    idle(freeCard);
    freeCard->add(TaskViewArchiveTaskEvent {});
    idle(freeCard);
    EXPECT_EQ(stored<QVTask>(free.uuid)->objectStatus, QVObjectStatus::archived);
}

TEST_F(TaskViewTest, CalendarExport)
{
    // Without a start date the event begins and ends at the same moment, the task's end.
    const CalendarEvent plainEvent =
        CreateCalendarEventUseCase::eventFor(task(QStringLiteral("t"), {}, at(9, 18)), {}, now());
    EXPECT_EQ(plainEvent.start, at(9, 18));
    EXPECT_EQ(plainEvent.end, at(9, 18));
    EXPECT_FALSE(plainEvent.recurrence);

    // Every second week on days 1 and 3, which count from Monday. A count of 0 means no end, so
    // the exported rule has no end date. The calendar has no separate kind for chosen weekdays:
    // the rule becomes weekly with a list of days.
    QVTask byDays = recurring(QStringLiteral("days"), at(4, 9), at(4, 18),
                              Repetition(RepetitionType::byDaysOfWeek, 2, 0, { 1, 3 }));
    const CalendarEvent daysEvent = CreateCalendarEventUseCase::eventFor(byDays, {}, now());
    ASSERT_TRUE(daysEvent.recurrence);
    EXPECT_EQ(daysEvent.recurrence->frequency, CalendarFrequency::weekly);
    EXPECT_EQ(daysEvent.recurrence->interval, 2);
    EXPECT_EQ(daysEvent.recurrence->daysOfWeek,
              (QStringList { QStringLiteral("monday"), QStringLiteral("wednesday") }));
    EXPECT_FALSE(daysEvent.recurrence->endDate);

    // The end is the day after the last occurrence.
    const QVTask counted = recurring(QStringLiteral("counted"), at(3, 9, 0, 5), at(3, 18, 0, 5),
                                     Repetition(RepetitionType::weekly, 2, 3));
    const CalendarEvent countedEvent = CreateCalendarEventUseCase::eventFor(counted, {}, now());
    ASSERT_TRUE(countedEvent.recurrence);
    // Three occurrences two weeks apart fall on 3, 17 and 31 May, so the end date is the start of
    // 1 June.
    EXPECT_EQ(countedEvent.recurrence->endDate, at(1, 0, 0, 6)); // last on 31 May
    EXPECT_EQ(countedEvent.start, at(3, 9, 0, 5));

    // The desktop calendar refuses: the settings page is asked for.
    const QVTask stored = storedTask(task(QStringLiteral("stored"), {}, at(9, 18)));
    TaskViewBloc *bloc = card(stored.uuid);
    bloc->add(TaskViewExportToCalendarEvent {});
    idle(bloc);
    // The event is offered to the calendar once, and the refusal leads to a single request for the
    // settings page.
    ASSERT_EQ(calendar->events.size(), 1);
    EXPECT_EQ(calendar->events.first().title, QStringLiteral("stored"));
    EXPECT_EQ(calendar->settingsOpened, 1);
}

TEST_F(TaskViewTest, EventsHaveATextForm)
{
    // An event without fields prints empty parentheses, while one with a field prints its name and
    // value. Each is wrapped in TaskViewEvent first, the type the text is made for.
    EXPECT_EQ(toString(TaskViewEvent { TaskViewRequestDataEvent {} }),
              QStringLiteral("TaskViewEvent.requestData()"));
    EXPECT_EQ(toString(TaskViewEvent { TaskViewDeleteEvent { QStringLiteral("t1") } }),
              QStringLiteral("TaskViewEvent.delete(uuid: t1)"));
}

} // namespace

/*
 * Runs the completion toggle on tasks, projects and occurrences of a series, then checks what it
 * leaves behind: stored states and dates, events, running timings, broadcasts and usage events.
 * Calls go through one coroutine helper, and the results are read back from the database or from
 * the recorders of the fixture. Broadcasts are compared as whole lists, so tests clear them
 * between steps. The last tests check how the command is built from a row, and which sound a row
 * leads to.
 */
#include "core/presentation/sound/sound_effect.h"
#include "core/presentation/widgets/lists/list_item_info.h"
#include "features/lists/common/completion_sound_usecase.h"
#include "features/lists/common/row_commands.h"
#include "internal/object_status_wiring.h"
#include "support/lists_database_fixture.h"

using testing_support::await;

class CompletionTest : public ListsDatabaseTest
{
protected:
    // Parameters are taken by value because a coroutine can outlive the references passed to it.
    // An empty type leaves the command to work from the uuid alone, as the series tests do.
    static QCoro::Task<> toggle(QString uuid, std::optional<QVObjectType> type,
                                QVEventType eventType = QVEventType::completed,
                                std::optional<QDateTime> eventDate = std::nullopt)
    {
        ToggleObjectCompletionUseCase command;
        command.uuid = uuid;
        command.type = type;
        command.eventType = eventType;
        command.eventDate = eventDate;
        co_await command.call(ObjectStatusWiring::commandServices());
    }
    // Saves a timing with a start and no stop date, which is what makes it the active one. The
    // task has to be stored first, because activeTiming looks it up by the task's internal id.
    QVTiming runningTiming(const QVTask &task)
    {
        QVTiming timing(task.uuid, QVObjectType::task, at(5, 11));
        timing.uuid = QStringLiteral("timing-%1").arg(++timingCount);
        timing.internalId = await(source->saveObject(timing));
        return timing;
    }
    std::optional<QVTiming> activeTiming(const QVTask &task)
    {
        return await(TimingDataRepository(source).getActiveTiming(*task.internalId, QVObjectType::task));
    }

    // Gives each timing of a test its own uuid, so that a second one is a new row. It starts at
    // zero in each test, as the framework builds a new fixture.
    int timingCount = 0;
};

TEST_F(CompletionTest, CompletingAndReopeningATask)
{
    QVTask due = task("due", {}, at(9, 18));
    // Both flags start out set so that completion has something to change: the favourite flag is
    // dropped and the field is listed for syncing.
    due.isFavorite = true;
    due.isSynced = true;
    storedTask(due);
    storedTask(task("undated"));

    await(toggle("due", QVObjectType::task));
    await(toggle("undated", QVObjectType::task));
    const QVTask completed = *stored<QVTask>("due");
    EXPECT_EQ(completed.state, QVObjectState::completed);
    EXPECT_EQ(completed.completionDate, at(9, 18)); // the end date, even in the future
    EXPECT_FALSE(completed.isFavorite);
    EXPECT_TRUE(completed.syncFields.contains("favorite"));
    // Without an end date the current time is used.
    EXPECT_EQ(stored<QVTask>("undated")->completionDate, now());
    EXPECT_EQ(broadcasts.first(), std::pair(QVObjectType::task, EventType::completedTask));
    // Usage events may arrive after the toggle has returned, hence the wait.
    EXPECT_TRUE(testing_support::waitUntil([&] { return usage->events.size() == 2; }));

    broadcasts.clear();
    await(toggle("due", QVObjectType::task));
    const QVTask reopened = *stored<QVTask>("due");
    EXPECT_EQ(reopened.state, QVObjectState::active);
    EXPECT_FALSE(reopened.completionDate);
    // Reopening does not bring back the favourite flag that completion removed.
    EXPECT_FALSE(reopened.isFavorite);
    EXPECT_EQ(broadcasts, (QList { std::pair(QVObjectType::task, EventType::none) }));
    EXPECT_EQ(usage->events.size(), 2);
}

TEST_F(CompletionTest, AnOccurrenceStoresAnEventAndLeavesTheSeries)
{
    const QVTask series =
        storedTask(recurring("series", at(4, 9), at(4, 10), Repetition(RepetitionType::daily)));
    runningTiming(series);

    await(toggle("series", std::nullopt)); // the first open occurrence: Monday
    // The time of day is dropped: 15:00 on day 6 is stored as an event of day 6.
    await(toggle("series", std::nullopt, QVEventType::completed, at(6, 15)));
    QList<QVEvent> stored = events("series");
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored[0].date, at(4));
    EXPECT_EQ(stored[1].date, at(6));
    // The local list named stored hides the fixture's method, so this-> is needed here.
    const QVTask unchanged = *this->stored<QVTask>("series");
    EXPECT_EQ(unchanged.state, QVObjectState::active);
    EXPECT_EQ(unchanged.endDate, at(4, 10));
    EXPECT_FALSE(activeTiming(series)); // completing an occurrence stops the timing
    EXPECT_TRUE(testing_support::waitUntil([&] { return usage->events.size() == 2; }));

    // Undoing keeps a cancellation for the day and its broadcast, but is no completion.
    runningTiming(series);
    broadcasts.clear();
    // The cancellation takes the place of the completion of day 6, so there are still two events.
    await(toggle("series", std::nullopt, QVEventType::cancelled, at(6)));
    stored = events("series");
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored[1].type, QVEventType::cancelled);
    EXPECT_EQ(broadcasts, (QList { std::pair(QVObjectType::event, EventType::completedTask) }));
    EXPECT_TRUE(activeTiming(series));
    // Lets pending work run first, so that a late usage event would be seen by the count.
    QCoreApplication::processEvents();
    EXPECT_EQ(usage->events.size(), 2);
}

TEST_F(CompletionTest, AProjectCarriesItsStateToItsTasks)
{
    project("p");
    storedTask(task("open", {}, {}), "p");
    QVTask done = task("done");
    done.state = QVObjectState::completed;
    // An earlier date of its own, which completing the project must not overwrite.
    done.completionDate = at(1);
    storedTask(done, "p");

    await(toggle("p", QVObjectType::project));
    EXPECT_EQ(stored<QVProject>("p")->state, QVObjectState::completed);
    EXPECT_EQ(stored<QVTask>("open")->state, QVObjectState::completed);
    EXPECT_EQ(stored<QVTask>("open")->completionDate, now());
    EXPECT_EQ(stored<QVTask>("done")->completionDate, at(1));
    // One broadcast for the project, and none for the task it completed along the way.
    EXPECT_EQ(broadcasts, (QList { std::pair(QVObjectType::project, EventType::completedProject) }));

    await(toggle("p", QVObjectType::project));
    EXPECT_EQ(stored<QVProject>("p")->state, QVObjectState::active);
    // The way back is not symmetric: reopening the project leaves its tasks completed.
    EXPECT_EQ(stored<QVTask>("open")->state, QVObjectState::completed);

    // Reopening a task of a completed project reopens the project.
    await(toggle("p", QVObjectType::project));
    await(toggle("open", QVObjectType::task));
    EXPECT_EQ(stored<QVProject>("p")->state, QVObjectState::active);
}

TEST_F(CompletionTest, CompletingStopsTheRunningTimingAndReopeningDoesNot)
{
    const QVTask value = storedTask(task("t"));
    runningTiming(value);
    await(toggle("t", QVObjectType::task));
    const QList<QVTiming> timings =
        await(TimingDataRepository(source).getTimings(*value.internalId, QVObjectType::task));
    ASSERT_EQ(timings.size(), 1);
    EXPECT_EQ(timings[0].stopDate, now());
    EXPECT_FALSE(timings[0].isSynced);

    // Started while the task is completed, so the next toggle is a reopening and must leave it
    // running.
    runningTiming(value);
    await(toggle("t", QVObjectType::task));
    EXPECT_TRUE(activeTiming(value));
}

TEST_F(CompletionTest, AFailureLeavesNothingChanged)
{
    const QVTask value = storedTask(task("t"));
    runningTiming(value);
    // From here on an update of a timing aborts. Completing the task has to stop its timing, so
    // the toggle fails midway and the task's new state must be undone with it. The timing is saved
    // before the trigger exists.
    await(source->executor().execute({ QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON \"Timing\" "
                                                      "BEGIN SELECT RAISE(ABORT, 'refused'); END"),
                                       {} }));
    EXPECT_ANY_THROW(await(toggle("t", QVObjectType::task)));
    EXPECT_EQ(stored<QVTask>("t")->state, QVObjectState::active);
    EXPECT_TRUE(activeTiming(value));
    EXPECT_TRUE(broadcasts.isEmpty());
    QCoreApplication::processEvents();
    EXPECT_TRUE(usage->events.isEmpty());
}

TEST_F(CompletionTest, MissingObjectsAndRowConstructors)
{
    FolderItemInfo folderRow;
    folderRow.uuid = QStringLiteral("work");
    const ToggleObjectCompletionUseCase fromFolder = toggleCompletionOfRow(folderRow);
    EXPECT_EQ(fromFolder.type, QVObjectType::folder);
    try {
        await(fromFolder.call(ObjectStatusWiring::commandServices()));
        // Reached only if the call did not throw. An exception of another type would pass the
        // catch and fail the test as well.
        FAIL() << "a folder is no task";
    } catch (const QVException &error) {
        EXPECT_EQ(error.message(), "Object not found");
    }
    EXPECT_ANY_THROW(await(toggle("missing", std::nullopt)));
    EXPECT_TRUE(broadcasts.isEmpty());

    TaskItemInfo occurrence;
    occurrence.uuid = QStringLiteral("series");
    occurrence.isRecurring = true;
    // A row already completed turns into a cancelling event, and a recurring row leaves the type
    // empty. The date is cut to its day, from 15:00 on day 6 to day 6.
    occurrence.completed = true;
    const ToggleObjectCompletionUseCase fromRow = toggleCompletionOfRow(occurrence, at(6, 15));
    EXPECT_FALSE(fromRow.type);
    EXPECT_EQ(fromRow.eventType, QVEventType::cancelled);
    EXPECT_EQ(fromRow.eventDate, at(6));
    // With both flags false, the date passed in is not kept as an event date.
    const auto byUuid =
        ToggleObjectCompletionUseCase::usingUuid(false, false, QVObjectType::project, "p", at(6, 15));
    EXPECT_EQ(byUuid.type, QVObjectType::project);
    EXPECT_FALSE(byUuid.eventDate);
}

TEST_F(CompletionTest, SoundsFollowTheNewState)
{
    QStringList played;
    // The player holds a reference to a local list, so it has to be reset before the test ends.
    SoundEffect::setPlayer([&played](const QString &path) { played.append(path); });
    auto row = [](bool completed) {
        TaskItemInfo item;
        item.completed = completed;
        return item;
    };
    // The row carries the state before the toggle: an open row plays the done sound, a completed
    // one the undone sound.
    await(CompletionSoundUsecase(row(false)).exec(settings));
    await(CompletionSoundUsecase(row(true)).exec(settings));
    // No settings means no sound, and the same goes for the switched-off setting below. A context
    // row throws instead, so just two paths are recorded.
    await(CompletionSoundUsecase(row(false)).exec(nullptr));
    settings->provide(AppSettingKeys::actionSoundsEnabled, false);
    await(CompletionSoundUsecase(row(false)).exec(settings));
    EXPECT_ANY_THROW(await(CompletionSoundUsecase(ContextItemInfo()).exec(settings)));
    SoundEffect::setPlayer({});
    EXPECT_EQ(played, (QStringList { "assets/sounds/done.wav", "assets/sounds/undone.wav" }));
}

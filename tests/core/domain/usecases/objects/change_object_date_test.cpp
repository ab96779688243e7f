/*
 * Checks what happens to a stored task or project when one of its dates is picked, cleared or
 * changed by a drop on a day. Most tests store an object, run ChangeObjectDateUseCase through
 * pick() and read the object, its events and the recorded broadcasts back. They cover the rule and
 * skipped events of a recurring task, the end that follows a later start, the field names left
 * pending for sync, and failures that must store nothing. The last test takes the path of a list
 * row through CommandListObjectActions.
 */
#include "core/domain/model/qv_project.h"
#include "core/domain/usecases/objects/change_object_date_use_case.h"
#include "core/domain/util/repetition_helper.h"
#include "features/lists/common/command_list_object_actions.h"
#include "support/commands_fixture.h"

using testing_support::await;

namespace {

// The default times a date takes when it had none.
class DefaultTimesSettings : public ListSettings
{
public:
    // Just the time of day counts: an undated task dropped on 8 March ends that day at 18:00,
    // whatever date the setting carries.
    DefaultTimesSettings()
    {
        provide(AppSettingKeys::defaultStartTime, QDateTime(QDate(2000, 1, 1), QTime(9, 0)));
        provide(AppSettingKeys::defaultEndTime, QDateTime(QDate(2000, 1, 1), QTime(18, 0)));
    }
};

// Adds short ways to run a date change and to read its events to the commands fixture, which
// supplies the database, the clock and the recorded broadcasts.
class ChangeObjectDateTest : public CommandsTest
{
protected:
    // A change as the dates row makes it: the picked date and time as they are.
    void pick(const QString &uuid, QVDateType side, std::optional<QDateTime> date,
              QVObjectType type = QVObjectType::task)
    {
        await(ChangeObjectDateUseCase(services, defaults, side, std::move(date), type, uuid, false).call());
    }
    // Keyed by the event's date, so the order of storage does not matter. Two events with the same
    // date would become one entry, the later replacing the earlier.
    QMap<QDateTime, QVEventType> eventsByDay(const QString &uuid)
    {
        QMap<QDateTime, QVEventType> byDay;
        for (const QVEvent &event : events(uuid))
            byDay.insert(event.date, event.type);
        return byDay;
    }
    // A task the server already has, so that only this change's field names are pending.
    QVTask synced(QVTask value)
    {
        value.isSynced = true;
        value.syncFields = {};
        return storedTask(value);
    }

    std::shared_ptr<DefaultTimesSettings> defaults = std::make_shared<DefaultTimesSettings>();
};

// 4 March 2024 is a Monday.
TEST_F(ChangeObjectDateTest, AMovedEndAdaptsTheRuleAndSkipsOnlyTheOccurrencesItPassed)
{
    // In each case the skipped days run from the old end's day up to, but not including, the new
    // one. Moving the daily task from the 4th to the 7th skips the 4th, 5th and 6th; moving it
    // back skips nothing. From Monday the 4th to Friday the 8th, the Monday and Wednesday rule
    // skips the 4th and 6th and gains day 5. The last-day rule cannot hold 15 March, so it turns
    // monthly, and the old rule's 31 January and 29 February are skipped.
    const struct
    {
        const char *name;
        Repetition rule;
        QDateTime start, end, newEnd;
        Repetition expectedRule;
        QList<QDateTime> skipped;
    } cases[] = {
        { "daily forward",
          Repetition(RepetitionType::daily),
          at(4, 8),
          at(4, 9),
          at(7, 9),
          Repetition(RepetitionType::daily),
          { at(4), at(5), at(6) } },
        { "daily backward",
          Repetition(RepetitionType::daily),
          at(4, 8),
          at(4, 9),
          at(1, 9),
          Repetition(RepetitionType::daily),
          {} },
        { "weekdays gain Friday",
          Repetition(RepetitionType::byDaysOfWeek, 1, 0, { 3, 1 }),
          at(4, 8),
          at(4, 9),
          at(8, 9),
          Repetition(RepetitionType::byDaysOfWeek, 1, 0, { 1, 3, 5 }),
          { at(4), at(6) } },
        { "last day becomes monthly",
          Repetition(RepetitionType::lastDayOfMonth),
          at(31, 8, 0, 1),
          at(31, 9, 0, 1),
          at(15, 9, 0, 3),
          Repetition(RepetitionType::monthly),
          { at(31, 0, 0, 1), at(29, 0, 0, 2) } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The case's name serves as uuid, which keeps the four series and their events apart in
        // one database.
        const QString uuid = QString::fromLatin1(c.name);
        storedTask(recurring(uuid, c.start, c.end, c.rule));
        pick(uuid, QVDateType::end, c.newEnd);
        const QVTask after = *stored<QVTask>(uuid);
        EXPECT_EQ(after.endDate, c.newEnd);
        EXPECT_EQ(after.repetition, c.expectedRule);
        QMap<QDateTime, QVEventType> expected;
        for (const QDateTime &day : c.skipped)
            expected.insert(day, QVEventType::skipped);
        // Comparing the whole map also catches an event on a day that should have none, such as
        // the new end's own day.
        EXPECT_EQ(eventsByDay(uuid), expected);
    }
    // One broadcast per change, of the object's type.
    EXPECT_EQ(broadcasts.size(), 4);
    EXPECT_EQ(broadcasts.last().first, QVObjectType::task);
}

TEST_F(ChangeObjectDateTest, ClearingEitherDateRemovesTheRuleAndOnlyThatDate)
{
    // A rule needs both dates, so clearing one drops it while the other date keeps its value. The
    // removal must be among the pending fields, or the server would keep the rule. No occurrence
    // was passed, so no skip is stored.
    for (const QVDateType side : { QVDateType::start, QVDateType::end }) {
        const QString uuid = side == QVDateType::start ? QStringLiteral("s") : QStringLiteral("e");
        synced(recurring(uuid, at(4, 8), at(4, 9), Repetition(RepetitionType::daily)));
        pick(uuid, side, std::nullopt);
        const QVTask after = *stored<QVTask>(uuid);
        EXPECT_FALSE(after.repetition);
        EXPECT_EQ(after.startDate, side == QVDateType::start ? std::nullopt : std::optional(at(4, 8)));
        EXPECT_EQ(after.endDate, side == QVDateType::end ? std::nullopt : std::optional(at(4, 9)));
        EXPECT_TRUE(after.syncFields.contains(QStringLiteral("repetition")));
        EXPECT_TRUE(events(uuid).isEmpty());
    }
}

TEST_F(ChangeObjectDateTest, AStartAfterTheEndMovesTheEnd)
{
    // A new start later than the end first moves the end to the start's day at its old time: 5th
    // 15:00 with a start on the 6th at 11:00 gives 6th 15:00. If that is still too early, as with
    // 9:00, the end becomes the start itself.
    const struct
    {
        const char *name;
        QDateTime end, newStart, expectedEnd;
    } cases[] = {
        { "same day: the end becomes the start", at(5, 10), at(5, 11), at(5, 11) },
        { "other day: the end keeps its time", at(5, 15), at(6, 11), at(6, 15) },
        { "other day, still earlier: the end becomes the start", at(5, 9), at(6, 11), at(6, 11) },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString uuid = QString::fromLatin1(c.name);
        synced(ObjectsTest::task(uuid, at(5, 8), c.end));
        pick(uuid, QVDateType::start, c.newStart);
        const QVTask after = *stored<QVTask>(uuid);
        EXPECT_EQ(after.startDate, c.newStart);
        EXPECT_EQ(after.endDate, c.expectedEnd);
    }
}

TEST_F(ChangeObjectDateTest, OnlyTheChangedDatesAreRecordedAsChangedFields)
{
    // Starts with no pending names, so what is found afterwards comes from this change alone. The
    // uuid and changed_date accompany the changed field.
    synced(ObjectsTest::task(QStringLiteral("t"), at(5, 8), at(5, 10)));
    pick(QStringLiteral("t"), QVDateType::end, at(6, 10));
    QVTask after = *stored<QVTask>(QStringLiteral("t"));
    EXPECT_EQ(
        after.syncFields,
        SyncFields({ QStringLiteral("uuid"), QStringLiteral("changed_date"), QStringLiteral("end_date") }));
    EXPECT_FALSE(after.isSynced);
    EXPECT_EQ(after.changedDate, now());

    // Picking the stored value again changes no date; the pending name stays.
    pick(QStringLiteral("t"), QVDateType::end, at(6, 10));
    after = *stored<QVTask>(QStringLiteral("t"));
    EXPECT_EQ(
        after.syncFields,
        SyncFields({ QStringLiteral("uuid"), QStringLiteral("changed_date"), QStringLiteral("end_date") }));

    // A project moves both of its dates when the new start passes the end.
    QVProject value = object<QVProject>(QStringLiteral("p"));
    value.startDate = at(5, 8);
    value.endDate = at(5, 10);
    value.isSynced = true;
    save(value);
    // The new start on the 7th at 9:00 lies past the end on the 5th at 10:00. The end follows to
    // the 7th at 10:00, so both date names are pending.
    pick(QStringLiteral("p"), QVDateType::start, at(7, 9), QVObjectType::project);
    const QVProject project = *stored<QVProject>(QStringLiteral("p"));
    EXPECT_EQ(project.endDate, at(7, 10));
    EXPECT_EQ(project.syncFields,
              SyncFields({ QStringLiteral("uuid"), QStringLiteral("changed_date"),
                           QStringLiteral("start_date"), QStringLiteral("end_date") }));
    EXPECT_EQ(broadcasts.last().first, QVObjectType::project);
}

TEST_F(ChangeObjectDateTest, AFailingSaveStoresNoSkippedEventsAndNothingIsAnnounced)
{
    storedTask(recurring(QStringLiteral("r"), at(4, 8), at(4, 9), Repetition(RepetitionType::daily)));
    failWrites(QStringLiteral("Task"), QStringLiteral("1"));
    // Without the failure this move would skip the 4th, 5th and 6th. Events and task must succeed
    // or fail together, otherwise days would be marked skipped on a task that never moved.
    EXPECT_ANY_THROW(pick(QStringLiteral("r"), QVDateType::end, at(7, 9)));
    EXPECT_TRUE(events(QStringLiteral("r")).isEmpty());
    EXPECT_EQ(stored<QVTask>(QStringLiteral("r"))->endDate, at(4, 9));
    EXPECT_TRUE(broadcasts.isEmpty());
}

TEST_F(ChangeObjectDateTest, AMissingObjectOrAKindWithoutDatesFailsAndStoresNothing)
{
    folder(QStringLiteral("f"));
    // Both a uuid that is not stored and a folder, which has no dates, end in the same exception,
    // raised before anything is broadcast.
    EXPECT_THROW(pick(QStringLiteral("missing"), QVDateType::end, at(6, 9)), UnsupportedOperationException);
    EXPECT_THROW(pick(QStringLiteral("f"), QVDateType::end, at(6, 9), QVObjectType::folder),
                 UnsupportedOperationException);
    EXPECT_TRUE(broadcasts.isEmpty());
}

TEST_F(ChangeObjectDateTest, ARowDroppedOnADayKeepsItsTimeOrTakesTheDefaultEndTime)
{
    synced(ObjectsTest::task(QStringLiteral("timed"), std::nullopt, at(5, 14, 30)));
    synced(ObjectsTest::task(QStringLiteral("undated")));
    CommandListObjectActions actions(
        ListObjectActionDependencies { .commands = services, .settings = defaults });
    for (const QString &uuid : { QStringLiteral("timed"), QStringLiteral("undated") }) {
        auto row = std::make_shared<TaskItemInfo>();
        row->uuid = uuid;
        // The drop passes midnight of the day. The timed task keeps its 14:30, the undated one has
        // no time to keep and gets the default end of 18:00.
        await(actions.changeEndDate(row, at(8)));
    }
    EXPECT_EQ(stored<QVTask>(QStringLiteral("timed"))->endDate, at(8, 14, 30));
    EXPECT_EQ(stored<QVTask>(QStringLiteral("undated"))->endDate, at(8, 18));

    // A recurring task dropped two days later skips the occurrences between, at the stored time.
    storedTask(recurring(QStringLiteral("r"), at(4, 8), at(4, 9), Repetition(RepetitionType::daily)));
    // The row is filled in by hand with no more than the uuid and the recurring flag; the time
    // comes from the stored task, which is why 9:00 survives.
    auto row = std::make_shared<TaskItemInfo>();
    row->uuid = QStringLiteral("r");
    row->isRecurring = true;
    await(actions.changeEndDate(row, at(6)));
    EXPECT_EQ(stored<QVTask>(QStringLiteral("r"))->endDate, at(6, 9));
    EXPECT_EQ(eventsByDay(QStringLiteral("r")).keys(), QList({ at(4), at(5) }));
}

} // namespace

/*
 * Exercises the event and reminder repositories against stored rows. Before each event test the
 * fixture writes six events for three objects straight into the table; the tests then read or
 * change them through the repository or the data source and compare short, sorted descriptions.
 * Cancelled events serve as the contrast, since the reads leave them out unless they are asked for
 * by type. The last test groups reminders by object and uses none of those events.
 */
#include "core/data/database/database_errors.h"
#include "core/data/datasource/data_source.h"
#include "core/data/repository/event_data_repository.h"
#include "core/data/repository/reminder_data_repository.h"
#include "core/data/sql/sql_types.h"
#include "core/domain/model/qv_event.h"
#include "core/domain/model/qv_reminder.h"
#include "support/reads_fixture.h"

#include <functional>

using testing_support::await;

namespace {

class EventsTest : public ReadsTest
{
protected:
    static QVEvent makeEvent(const char *object, QVEventType type, const QDateTime &day)
    {
        QVEvent event;
        event.objectUuid = QString::fromLatin1(object);
        event.type = type;
        event.date = day;
        return event;
    }
    // Inserts past the repository, yet with eventHash as the uuid, just as a saved event has it.
    void stored(const char *object, QVEventType type, const QDateTime &day)
    {
        const QVEvent event = makeEvent(object, type, day);
        insert(QStringLiteral("Event"),
               { { QStringLiteral("uuid"), event.eventHash() },
                 { QStringLiteral("object_uuid"), event.objectUuid },
                 { QStringLiteral("event_type"), enumCode(type) },
                 { QStringLiteral("event_date"), wallClock(day) } });
    }
    void SetUp() override
    {
        ReadsTest::SetUp();
        stored("r", QVEventType::completed, at(1));
        stored("r", QVEventType::skipped, at(2));
        stored("r", QVEventType::cancelled, at(3));
        stored("s", QVEventType::completed, at(5));
        stored("s", QVEventType::skipped, at(6));
        stored("only_cancelled", QVEventType::cancelled, at(5));
    }
    // Shortens an event to object, type and day of the month, such as "r completed 1". Month, time
    // and row order are lost, so these comparisons cannot notice a change in them.
    static QStringList described(const QList<QVEvent> &events)
    {
        QStringList result;
        for (const QVEvent &event : events)
            result.append(QStringLiteral("%1 %2 %3")
                              .arg(event.objectUuid, enumName(event.type))
                              .arg(event.date.date().day()));
        return sorted(result);
    }

    // Built while the fixture is constructed, before SetUp runs, so the base must have source
    // ready by then.
    std::shared_ptr<EventRepository> repository = std::make_shared<EventDataRepository>(source);
};

// Without a type set the reads return completed and skipped events. An empty type set is an error,
// while an empty object list selects all objects, here r and s.
TEST_F(EventsTest, ReadsByObjectAndByDay)
{
    EXPECT_EQ(described(await(repository->getEventsByObject(QStringLiteral("r")))),
              (QStringList { "r completed 1", "r skipped 2" }));
    EXPECT_EQ(
        described(await(repository->getEventsByObject(QStringLiteral("r"), { QVEventType::cancelled }))),
        QStringList { "r cancelled 3" });
    EXPECT_TRUE(await(repository->getEventsByObject(QStringLiteral("only_cancelled"))).isEmpty());
    EXPECT_THROW(await(repository->getEventsByObject(QStringLiteral("r"), {})), EventTypeSetEmptyError);

    EXPECT_EQ(described(await(repository->getEventsByObjects({}))),
              (QStringList { "r completed 1", "r skipped 2", "s completed 5", "s skipped 6" }));
    EXPECT_EQ(described(await(repository->getEventsByObjects({ QStringLiteral("s") }))),
              (QStringList { "s completed 5", "s skipped 6" }));
    // A time of 15:30 still finds the event stored at midnight, so the read covers the whole day.
    EXPECT_EQ(described(await(repository->getEventsByDate(at(5, 15, 30)))), QStringList { "s completed 5" });
}

// The completion of r on the 1st lies inside the span of s, 1 to 5, and still must not appear,
// because the span of r is 2 to 3.
TEST_F(EventsTest, ReadsEachObjectWithinItsOwnSpan)
{
    const auto day = [](int d) { return at(d).date(); };
    // Both ends count, another object's span never, cancelled events never.
    EXPECT_EQ(described(await(repository->getEventsInSpans(
                  { { QStringLiteral("r"), day(2), day(3) }, { QStringLiteral("s"), day(1), day(5) } }))),
              (QStringList { "r skipped 2", "s completed 5" }));
    EXPECT_EQ(
        described(await(repository->getEventsInSpans({ { QStringLiteral("s"), day(6), day(9) },
                                                       { QStringLiteral("only_cancelled"), day(1), day(9) },
                                                       { QStringLiteral("absent"), day(1), day(9) } }))),
        QStringList { "s skipped 6" });
    // No spans give no events, unlike getEventsByObjects, where an empty list selects everything.
    EXPECT_TRUE(await(repository->getEventsInSpans({})).isEmpty());
}

TEST_F(EventsTest, WhetherAnOccurrenceHasAnEvent)
{
    const struct
    {
        // The bounds count as whole days: in the last case the event of s at midnight on the 6th
        // is found although the first bound is 01:00 that day.
        QDateTime lastDay;
        // Without it only lastDay is searched, so r has nothing on the 3rd even though it has a
        // skip on the 2nd.
        std::optional<QDateTime> firstDay;
        const char *object;
        bool expected;
    } cases[] = {
        { at(2, 18), std::nullopt, "r", true },
        { at(3, 10), std::nullopt, "r", false }, // only cancelled
        { at(4), at(1, 20), "r", true },
        { at(4, 8), at(3), "r", false },
        { at(5), std::nullopt, "only_cancelled", false },
        { at(6, 23), at(6, 1), "s", true },
    };
    for (const auto &c : cases)
        EXPECT_EQ(await(repository->hasEventFor(c.lastDay, QString::fromLatin1(c.object), c.firstDay)),
                  c.expected)
            << c.object << " " << c.lastDay.toString(Qt::ISODate).toStdString();
}

TEST_F(EventsTest, ReplacingAndDeletingEvents)
{
    // An occurrence holds one event: a second one fails until the first is deleted.
    QVEvent skip = makeEvent("s", QVEventType::skipped, at(5));
    // The stored event is a completion and the new one a skip, so a different type does not avoid
    // the clash.
    EXPECT_THROW(await(repository->saveEvent(skip)), SqlException);
    await(repository->deleteEventFor(at(5, 12), QStringLiteral("s"))); // not the day's start: nothing
    // Failing again proves that the midday delete removed nothing. Deleting needs the stored time
    // itself, whereas getEventsByDate accepts a time within the day.
    EXPECT_THROW(await(repository->saveEvent(skip)), SqlException);
    await(repository->deleteEventFor(at(5), QStringLiteral("s")));
    const qint64 id = await(repository->saveEvent(skip));
    EXPECT_EQ(described(await(repository->getEventsByDate(at(5)))), QStringList { "s skipped 5" });
    // The id returned by saveEvent is the row's internal_id, which makes it possible to look up
    // the stored uuid.
    EXPECT_EQ(scalar(QStringLiteral("SELECT uuid FROM Event WHERE internal_id = ?"), { id }).toString(),
              skip.eventHash());

    // Cancelled events must go too, so the read after it names all three types; the default types
    // would hide a leftover.
    await(source->deleteObjectEvents(QStringLiteral("r")));
    EXPECT_TRUE(await(repository->getEventsByObject(
                          QStringLiteral("r"),
                          { QVEventType::completed, QVEventType::skipped, QVEventType::cancelled }))
                    .isEmpty());
    EXPECT_EQ(described(await(repository->getEventsByObjects({}))),
              (QStringList { "s skipped 5", "s skipped 6" }));
}

// A list's series ask for their events again and again: they are kept across writes of other tables,
// and read again once any event is written, added or removed.
TEST_F(EventsTest, TheEventsOfSeriesAreReadAgainOnlyAfterAnEventIsWritten)
{
    // The fixture seeds events for r but no task; this row gives the first case something to
    // rename.
    const qint64 series = task(QStringLiteral("r"));
    const QStringList objects { QStringLiteral("r"), QStringLiteral("s") };
    // Flattens the groups for comparison, after checking that each event sits under its own
    // object's key, which the flat list could no longer show.
    const auto read = [&] {
        QList<QVEvent> events;
        const QHash<QString, QList<QVEvent>> grouped = await(repository->getEventsGroupedByObject(objects));
        for (auto object = grouped.cbegin(); object != grouped.cend(); ++object) {
            for (const QVEvent &event : *object) {
                EXPECT_EQ(event.objectUuid, object.key());
                events.append(event);
            }
        }
        return described(events);
    };
    // Fills what is kept between reads. Without it the first case would have to query the
    // database, and its check for no new statements would fail.
    ASSERT_EQ(read(), (QStringList { "r completed 1", "r skipped 2", "s completed 5", "s skipped 6" }));
    // The cases build on each other, so their order is fixed: the completion added on the 7th is
    // part of each later expectation.
    const struct
    {
        const char *write;
        std::function<void()> run;
        bool readsAgain;
        QStringList expected;
    } cases[] = {
        { "a task renamed",
          [&] {
              exec(QStringLiteral("UPDATE Task SET title = 'renamed' WHERE internal_id = ?"), { series });
          },
          false,
          { "r completed 1", "r skipped 2", "s completed 5", "s skipped 6" } },
        { "a folder added",
          [&] { object(QStringLiteral("Folder"), QStringLiteral("f")); },
          false,
          { "r completed 1", "r skipped 2", "s completed 5", "s skipped 6" } },
        { "an event added",
          [&] { stored("s", QVEventType::completed, at(7)); },
          true,
          { "r completed 1", "r skipped 2", "s completed 5", "s completed 7", "s skipped 6" } },
        { "an event's type changed",
          [&] {
              // Turns the completion of r on the 1st into a skip by plain SQL, so the next read
              // has to notice a write that made no call on the repository.
              exec(QStringLiteral(
                       "UPDATE Event SET event_type = ? WHERE object_uuid = 'r' AND event_type = ?"),
                   { enumCode(QVEventType::skipped), enumCode(QVEventType::completed) });
          },
          true,
          { "r skipped 1", "r skipped 2", "s completed 5", "s completed 7", "s skipped 6" } },
        { "an event deleted",
          [&] { await(repository->deleteEventFor(at(5), QStringLiteral("s"))); },
          true,
          { "r skipped 1", "r skipped 2", "s completed 7", "s skipped 6" } },
        { "every event of an object deleted",
          [&] { await(source->deleteObjectEvents(QStringLiteral("r"))); },
          true,
          { "s completed 7", "s skipped 6" } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.write);
        c.run();
        // Taken after the write, so that its own statements do not count. An unchanged number then
        // means the events came from what was kept, and a higher one that the database was asked
        // again.
        const quint64 before = source->executor().statementCount();
        EXPECT_EQ(read(), c.expected);
        EXPECT_EQ(source->executor().statementCount() > before, c.readsAgain);
    }
}

using RemindersTest = ReadsTest;

// Asks for objects 10, 11 and 13 as tasks. Only 10 gets a key: 11 has its reminder as a project,
// 13 has none, and 12 has one but is not in the list.
TEST_F(RemindersTest, ActiveRemindersGroupedByObject)
{
    const auto reminder = [&](qint64 objectId, QVObjectType type, int state, qint64 offset) {
        insert(QStringLiteral("Reminder"),
               { { QStringLiteral("object_id"), objectId },
                 { QStringLiteral("object_type"), enumCode(type) },
                 { QStringLiteral("type"), 0 },
                 { QStringLiteral("date_type"), 0 },
                 { QStringLiteral("offset"), offset },
                 { QStringLiteral("state"), state },
                 { QStringLiteral("changed_date"), 100 },
                 { QStringLiteral("creation_date"), 100 } });
    };
    reminder(10, QVObjectType::task, 0, 5);
    // Differs from its neighbours in state, which keeps it out of the result: offsets 5 and 15
    // remain for object 10.
    reminder(10, QVObjectType::task, 1, 10);
    reminder(10, QVObjectType::task, 0, 15);
    reminder(11, QVObjectType::project, 0, 20);
    reminder(12, QVObjectType::task, 0, 25);

    const std::shared_ptr<ReminderRepository> repository = std::make_shared<ReminderDataRepository>(source);
    const QHash<qint64, QList<QVReminder>> byObject =
        await(repository->getRemindersByObjects({ 10, 11, 13 }, QVObjectType::task));
    ASSERT_EQ(byObject.keys(), QList<qint64> { 10 });
    // Fatal on a wrong size, since the next checks index two entries.
    ASSERT_EQ(byObject.value(10).size(), 2);
    EXPECT_EQ(byObject.value(10).at(0).offset, 5);
    EXPECT_EQ(byObject.value(10).at(1).offset, 15);
    EXPECT_EQ(await(repository->getRemindersByObject(12, QVObjectType::task)).size(), 1);
    // An id identifies an object only together with its type, so the project's reminder must not
    // answer for a task numbered 11.
    EXPECT_TRUE(await(repository->getRemindersByObject(11, QVObjectType::task)).isEmpty());
    EXPECT_EQ(await(repository->getRemindersByObject(11, QVObjectType::project)).size(), 1);
}

} // namespace

/*
 * Checks that objects keep their values on the way into database columns and back, and what the
 * mappers do with absent, odd or broken values. roundTrip() saves through the data source and
 * reads by uuid, so both directions run against the real tables. Other tests call toRow or fromRow
 * directly, to look at a single column or to feed in a row made by hand. The last test needs no
 * database and compares LocalTimeCache with the conversions of DateTimeExt.
 */
#include "core/data/mapper/ai_dialog_field_table.h"
#include "core/data/mapper/ai_dialog_mapper.h"
#include "core/data/mapper/event_field_table.h"
#include "core/data/mapper/local_time_cache.h"
#include "core/data/mapper/reminder_field_table.h"
#include "core/data/mapper/row_errors.h"
#include "core/data/mapper/sorting_field_table.h"
#include "core/data/mapper/task_field_table.h"
#include "core/domain/model/ai_dialog_data.h"
#include "core/domain/model/qv_checklist.h"
#include "core/domain/model/qv_event.h"
#include "core/domain/model/qv_file_folder.h"
#include "core/domain/model/qv_reminder.h"
#include "core/domain/model/qv_resource.h"
#include "core/domain/model/qv_sorting.h"
#include "core/domain/model/qv_timing.h"
#include "core/domain/model/unknown_enum_code_exception.h"
#include "core/domain/util/date_time_ext.h"
#include "repository_fixture.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

using testing_support::await;

namespace {

class RowMappersTest : public RepositoryTest
{
protected:
    // Stores the object through the installed mappings and reads it back by uuid.
    template<typename T> T roundTrip(T object)
    {
        // Saved as given: unlike stored(), this does not mark the object synchronised. The
        // caller's object gets no row id; the one read back carries it.
        await(source->saveObject(object));
        return read<T>(object.uuid);
    }
};

TEST_F(RowMappersTest, ContainersRoundTripWithEveryFieldAndWithout)
{
    // f becomes the parent of the project, and c is both the context of the task and the parent of
    // c2. They are stored first so that these references lead to existing rows.
    stored(folder(QStringLiteral("f")));
    stored(named<QVContext>(QStringLiteral("c")));

    QVTask full = task(QStringLiteral("t"), QStringLiteral("vorn_box"), QVObjectState::completed,
                       QVObjectStatus::cancelled);
    full.memo = QStringLiteral("memo");
    full.isFavorite = true;
    full.imageId = 7;
    full.shareType = QVShareType::teamwork;
    full.startDate = at(3, 9);
    full.endDate = at(3, 10);
    full.completionDate = at(4, 8);
    full.contextUuids = { QStringLiteral("c") };
    full.repetition = Repetition(RepetitionType::weekly, 2, 3);
    full.syncFields = SyncFields { QStringLiteral("title"), QStringLiteral("state") };
    const QVTask task = roundTrip(full);
    EXPECT_EQ(task.memo, full.memo);
    EXPECT_TRUE(task.isFavorite);
    EXPECT_EQ(task.imageId, 7);
    EXPECT_EQ(task.shareType, QVShareType::teamwork);
    EXPECT_EQ(task.objectStatus, QVObjectStatus::cancelled);
    EXPECT_EQ(task.startDate, at(3, 9));
    // The original dates are not set on full, yet they read back equal to the start and end date.
    EXPECT_EQ(task.originalStartDate, at(3, 9));
    EXPECT_EQ(task.originalEndDate, at(3, 10));
    EXPECT_EQ(task.completionDate, at(4, 8));
    EXPECT_EQ(task.contextUuids, full.contextUuids);
    EXPECT_EQ(task.repetition, full.repetition);
    // The names keep the order in which they were given; sorted, state would come before title.
    EXPECT_EQ(names(task.syncFields), (QStringList { "title", "state" }));
    EXPECT_EQ(task.creationDate, at(1));
    EXPECT_EQ(task.parentUuid, QStringLiteral("vorn_box"));

    // The local variable task hides the builder of the same name, hence the qualified call. The
    // same goes for project further down, since a variable's name is already in scope in its own
    // initialiser.
    const QVTask bare = roundTrip(RepositoryTest::task(QStringLiteral("bare"), QStringLiteral("vorn_box")));
    EXPECT_FALSE(bare.memo);
    EXPECT_FALSE(bare.startDate);
    EXPECT_FALSE(bare.repetition);
    EXPECT_TRUE(bare.contextUuids.isEmpty());
    EXPECT_TRUE(bare.syncFields.isEmpty());
    // No waiting names are stored as NULL, not as an empty string.
    EXPECT_TRUE(scalar(QStringLiteral("SELECT sync_fields FROM Task WHERE uuid = 'bare'")).isNull());

    QVProject project =
        RepositoryTest::project(QStringLiteral("p"), QStringLiteral("f"), QVObjectStatus::archived);
    project.iconId = 4;
    project.endDate = at(9, 17);
    const QVProject readProject = roundTrip(project);
    EXPECT_EQ(readProject.parentUuid, QStringLiteral("f"));
    EXPECT_EQ(readProject.iconId, 4);
    EXPECT_EQ(readProject.objectStatus, QVObjectStatus::archived);
    EXPECT_EQ(readProject.endDate, at(9, 17));

    QVContext context = named<QVContext>(QStringLiteral("c2"), QStringLiteral("c"));
    context.type = QVContextType::priority;
    context.iconId = 3;
    const QVContext readContext = roundTrip(context);
    EXPECT_EQ(readContext.type, QVContextType::priority);
    EXPECT_EQ(readContext.parentUuid, QStringLiteral("c"));
    EXPECT_EQ(readContext.iconId, 3);

    QVFileFolder fileFolder = named<QVFileFolder>(QStringLiteral("ff"));
    fileFolder.type = QVFileFolderType::audio;
    // Nothing stores the memo or the favourite flag of a file folder, so they read back as absent
    // and false although both are set here.
    fileFolder.memo = QStringLiteral("not stored");
    fileFolder.isFavorite = true;
    const QVFileFolder readFileFolder = roundTrip(fileFolder);
    EXPECT_EQ(readFileFolder.type, QVFileFolderType::audio);
    EXPECT_FALSE(readFileFolder.memo);
    EXPECT_FALSE(readFileFolder.isFavorite);
    EXPECT_FALSE(readFileFolder.parentUuid);
}

TEST_F(RowMappersTest, StoredCodesFlagsAndDatesAreDecoded)
{
    // Decodes a row made by hand: a parent and a change date of day 2 at 15:00, plus the columns
    // the caller lists. Columns that are not listed are missing from the map altogether, so these
    // cases also show which ones a task can do without.
    const auto row = [](std::initializer_list<std::pair<const char *, QVariant>> values) {
        QVariantMap result { { QStringLiteral("parent"), QStringLiteral("p") },
                             { QStringLiteral("changed_date"), DateTimeExt::secondsSinceEpoch(at(2, 15)) } };
        for (const auto &[key, value] : values)
            result.insert(QLatin1String(key), value);
        return RowMapper<QVTask>::fromRow(RowView(result));
    };
    // A completed task without completion date was completed when it last changed.
    EXPECT_EQ(row({ { "state", 2 } }).completionDate, at(2, 15));
    // State 0 is not completed, so the change date is not taken over.
    EXPECT_FALSE(row({ { "state", 0 } }).completionDate);
    // A stored completion date wins over the change date. It is written here as wall-clock time
    // with secondsSinceEpochUtc, while changed_date is an instant written with secondsSinceEpoch;
    // mixing the two would shift the result by the offset of the time zone.
    EXPECT_EQ(row({ { "state", 2 }, { "completion_date", DateTimeExt::secondsSinceEpochUtc(at(1, 8)) } })
                  .completionDate,
              at(1, 8));
    // A flag need not be exactly 1: 2 is read as true as well.
    EXPECT_TRUE(row({ { "is_synced", 2 } }).isSynced);
    EXPECT_FALSE(row({ { "favorite", 0 } }).isFavorite);
    // Unknown codes, above or below the range, throw instead of falling back to a default.
    EXPECT_THROW(row({ { "state", 5 } }), UnknownEnumCodeException);
    EXPECT_THROW(row({ { "status", -1 } }), UnknownEnumCodeException);
    EXPECT_EQ(names(row({ { "sync_fields", QStringLiteral("title,state") } }).syncFields),
              (QStringList { "title", "state" }));

    // Wall-clock fields keep their clock time; instants stay the same moment.
    QVTask task = RepositoryTest::task(QStringLiteral("t"), QStringLiteral("p"));
    task.startDate = at(3, 9);
    const ColumnMap record = RowMapper<QVTask>::toRow(task);
    // The 09:00 of the task is written as the seconds of 09:00 UTC. In a zone one hour ahead of
    // UTC that is 3600 more than the seconds of the real moment, which is what creation_date holds
    // for its own date.
    EXPECT_EQ(record.value(QStringLiteral("start_date")),
              QDateTime(QDate(2024, 3, 3), QTime(9, 0), Qt::UTC).toSecsSinceEpoch());
    EXPECT_EQ(record.value(QStringLiteral("creation_date")), at(1).toSecsSinceEpoch());
}

TEST_F(RowMappersTest, RepetitionEndIsTheRulesDeadline)
{
    // The task has no such field to set; toRow works the value out from the rule and the dates of
    // the task.
    const auto repetitionEnd = [](const QVTask &task) {
        return RowMapper<QVTask>::toRow(task).value(QStringLiteral("repetition_end_date"));
    };
    QVTask task = RepositoryTest::task(QStringLiteral("t"), QStringLiteral("p"));
    EXPECT_TRUE(repetitionEnd(task).isNull());
    task.startDate = at(10, 9);
    task.endDate = at(10, 18);
    task.repetition = Repetition(RepetitionType::daily);
    // A rule without a limit has no end, so the column stays null, just as it does without a rule.
    EXPECT_TRUE(repetitionEnd(task).isNull());
    task.repetition = Repetition(RepetitionType::daily, 1, 3);
    // From day 10 a daily rule with a limit of 3 falls on days 10, 11 and 12. The end is day 12 at
    // 00:00: neither the 09:00 of the start nor the 18:00 of the end date goes into it.
    EXPECT_EQ(repetitionEnd(task), DateTimeExt::secondsSinceEpochUtc(at(12)));
    task.startDate = std::nullopt;
    // The end of a limited rule is counted from the start date. Without one toRow throws, although
    // the end date is still set, and does not write null.
    EXPECT_ANY_THROW(repetitionEnd(task));
}

TEST_F(RowMappersTest, ItemsRoundTripThroughTheDatabase)
{
    // t is the parent of the checklist item and of the timing, and ff is the folder of the first
    // resource.
    stored(task(QStringLiteral("t"), QStringLiteral("vorn_box")));
    stored(named<QVFileFolder>(QStringLiteral("ff")));

    QVChecklist item = named<QVChecklist>(QStringLiteral("i"), QStringLiteral("t"));
    item.state = QVObjectState::completed;
    item.taskDate = at(6);
    const QVChecklist readItem = roundTrip(item);
    EXPECT_EQ(readItem.parentUuid, QStringLiteral("t"));
    EXPECT_EQ(readItem.taskDate, at(6));
    EXPECT_EQ(readItem.state, QVObjectState::completed);
    QVChecklist orphan = named<QVChecklist>(QStringLiteral("orphan"));
    // A checklist item must have a parent; saving one without fails.
    EXPECT_ANY_THROW(await(source->saveObject(orphan)));

    // The metadata is JSON but is compared as text, so it has to come back character for
    // character.
    QVResource resource(QVResourceType::pdf, at(2), QStringLiteral("{\"fileName\":\"a.pdf\"}"),
                        QStringLiteral("ff"));
    resource.uuid = QStringLiteral("r");
    const QVResource readResource = roundTrip(resource);
    EXPECT_EQ(readResource.type, QVResourceType::pdf);
    EXPECT_EQ(readResource.metaData, resource.metaData);
    EXPECT_EQ(readResource.fileFolderUuid, QStringLiteral("ff"));
    EXPECT_EQ(readResource.creationDate, at(2));
    // A resource without a folder is valid, and the absent folder stays absent.
    QVResource loose(QVResourceType::file, at(2), QStringLiteral("{}"), std::nullopt);
    loose.uuid = QStringLiteral("loose");
    EXPECT_FALSE(roundTrip(loose).fileFolderUuid);

    QVTiming timing(QStringLiteral("t"), QVObjectType::task, at(3, 8));
    timing.uuid = QStringLiteral("tm");
    timing.changedDate = at(3, 9);
    QVTiming readTiming = roundTrip(timing);
    EXPECT_EQ(readTiming.parentUuid, QStringLiteral("t"));
    EXPECT_EQ(readTiming.parentType, QVObjectType::task);
    EXPECT_EQ(readTiming.startDate, at(3, 8));
    EXPECT_FALSE(readTiming.stopDate);
    timing.stopDate = at(3, 10);
    // roundTrip() saved a copy, so this object still has no row id. With the id from the first
    // read the second save goes to the same row, and reading tm then gives the stop date.
    timing.internalId = readTiming.internalId;
    EXPECT_EQ(roundTrip(timing).stopDate, at(3, 10));
}

TEST_F(RowMappersTest, EventsAreKeyedByTheirHash)
{
    QVEvent event;
    event.objectUuid = QStringLiteral("t");
    event.type = QVEventType::skipped;
    event.date = at(7);
    // The event gets no uuid of its own here; toRow fills the column with the event's hash.
    const auto rowUuid = [](const QVEvent &of) {
        return RowMapper<QVEvent>::toRow(of).value(QStringLiteral("uuid")).toString();
    };
    const QString hash = rowUuid(event);
    EXPECT_EQ(hash, event.eventHash());
    // Each copy differs from the event in one field. Both the date and the object must go into the
    // hash, or two different events would share a key.
    QVEvent otherDay = event;
    otherDay.date = at(8);
    QVEvent otherObject = event;
    otherObject.objectUuid = QStringLiteral("u");
    EXPECT_NE(rowUuid(otherDay), hash);
    EXPECT_NE(rowUuid(otherObject), hash);

    await(source->saveObject(event));
    const std::optional<QVEvent> read = await(source->getObject<QVEvent>(hash));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->objectUuid, QStringLiteral("t"));
    EXPECT_EQ(read->type, QVEventType::skipped);
    EXPECT_EQ(read->date, at(7));
    // The same occurrence cannot be stored twice.
    EXPECT_ANY_THROW(await(source->saveObject(event)));
}

TEST_F(RowMappersTest, ListOrdersAndRemindersKeepAbsentValuesAbsent)
{
    // Through the record alone: the stored table requires a change date.
    const auto throughRecord = [](const QVSorting &sorting) {
        // Carries the columns from toRow over into the kind of map that RowView takes, so the
        // mapper's output becomes its own input.
        QVariantMap row;
        for (const auto &[column, value] : RowMapper<QVSorting>::toRow(sorting))
            row.insert(column, value);
        return RowMapper<QVSorting>::fromRow(RowView(row));
    };
    QVSorting sorting;
    sorting.listId = QStringLiteral("p");
    sorting.type = QVSortingType::manually;
    sorting.listItems = QStringList();
    const QVSorting bare = throughRecord(sorting);
    // An empty list comes back as a list with one empty string, so code that reads list orders
    // cannot count on isEmpty(). An absent list stays absent, as the next case shows.
    EXPECT_EQ(bare.listItems, QStringList { QString() });
    EXPECT_FALSE(bare.isSynced);
    EXPECT_FALSE(bare.state);
    EXPECT_FALSE(bare.changedDate);
    sorting.listItems = std::nullopt;
    EXPECT_FALSE(throughRecord(sorting).listItems);

    sorting.listItems = QStringList { QStringLiteral("a"), QStringLiteral("b") };
    sorting.isSynced = true;
    sorting.state = QVObjectState::deleted;
    sorting.changedDate = at(2);
    const qint64 id = await(source->saveObject(sorting));
    // Read by the row id from the save, as this test gives the sorting no uuid.
    const std::optional<QVSorting> read = await(source->getObjectById<QVSorting>(id));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->listItems, sorting.listItems);
    EXPECT_EQ(read->isSynced, true);
    EXPECT_EQ(read->state, QVObjectState::deleted);
    EXPECT_EQ(read->changedDate, at(2));
    EXPECT_EQ(read->type, QVSortingType::manually);

    // The row has no columns for the date type and the offset, and both read as absent. Code 2 in
    // object_type is a project, and code 1 in type is a custom reminder.
    const QVReminder reminder = RowMapper<QVReminder>::fromRow(RowView(
        QVariantMap { { QStringLiteral("internal_id"), 4 },
                      { QStringLiteral("object_id"), 9 },
                      { QStringLiteral("object_type"), 2 },
                      { QStringLiteral("type"), 1 },
                      { QStringLiteral("date_time"), DateTimeExt::secondsSinceEpochUtc(at(3, 7)) } }));
    EXPECT_EQ(reminder.objectId, 9);
    EXPECT_EQ(reminder.ownerObjectType, QVObjectType::project);
    EXPECT_EQ(reminder.type, QVReminderType::custom);
    EXPECT_FALSE(reminder.dateType);
    EXPECT_FALSE(reminder.offset);
    EXPECT_EQ(reminder.dateTime, at(3, 7));
    // Other columns are required: a row with nothing but object_id is refused and not filled up
    // with defaults.
    EXPECT_THROW(RowMapper<QVReminder>::fromRow(RowView(QVariantMap { { QStringLiteral("object_id"), 9 } })),
                 RowTypeException);
}

TEST_F(RowMappersTest, ConversationsAreStoredAsBase64Json)
{
    AiDialogData dialog({ { QStringLiteral("first?"), QStringLiteral("yes"), { QStringLiteral("a") } },
                          { QStringLiteral("ünd?"), QStringLiteral("no"), {} } },
                        at(2));
    dialog.uuid = QStringLiteral("d");
    const QString stored =
        RowMapper<AiDialogData>::toRow(dialog).value(QStringLiteral("dialog_data")).toString();
    // Base64 text is plain ASCII, so toLatin1 loses nothing. The second question has an umlaut,
    // which must survive being encoded inside the JSON.
    const QJsonArray json = QJsonDocument::fromJson(QByteArray::fromBase64(stored.toLatin1())).array();
    // Stops the test here on a wrong size, since the next check takes the second element by index.
    ASSERT_EQ(json.size(), 2);
    EXPECT_EQ(json.at(1).toObject().value(QStringLiteral("requestString")).toString(),
              QStringLiteral("ünd?"));

    await(source->saveObject(dialog));
    // Changes the title column behind the mapper. The object still reads as "first?", so its title
    // comes from the first question in the stored conversation and not from the column.
    exec(QStringLiteral("UPDATE AiDialog SET title = 'renamed'"));
    // this-> is needed because the variable being declared is called read too and hides the
    // fixture's method.
    const AiDialogData read = this->read<AiDialogData>(QStringLiteral("d"));
    EXPECT_EQ(read.title, QStringLiteral("first?"));
    ASSERT_EQ(read.responses.size(), 2);
    EXPECT_EQ(read.responses.at(0).citations, QStringList { "a" });
    EXPECT_EQ(read.creationDate, at(2));

    // Encodes the given bytes properly, so whatever fails in the cases that use it fails after the
    // base64 step.
    const auto decode = [](const QByteArray &json) {
        return AiDialogMapper::decodeResponses(QString::fromLatin1(json.toBase64()));
    };
    // Content that cannot be read at all gives RowFormatException, at each stage in turn: text
    // that is not base64, bytes that are not UTF-8, and JSON that breaks off.
    EXPECT_THROW(AiDialogMapper::decodeResponses(QStringLiteral("*not base64*")), RowFormatException);
    EXPECT_THROW(decode("\xff\xfe"), RowFormatException);
    EXPECT_THROW(decode("[{"), RowFormatException);
    // JSON that can be read but has the wrong shape gives RowTypeException: an object in place of
    // the array, an array without entries, or a citation that is a number.
    EXPECT_THROW(decode("{}"), RowTypeException);
    EXPECT_THROW(decode("[]"), RowTypeException);
    EXPECT_THROW(decode(R"([{"requestString":"q","responseString":"r","citations":[1]}])"), RowTypeException);
    // Citations may be empty, unlike the list of responses itself.
    EXPECT_EQ(decode(R"([{"requestString":"q","responseString":"r","citations":[]}])").size(), 1);
}

} // namespace

// The cache of one read holds far fewer slots than a large read has distinct moments: values that
// share a slot replace each other, and each read gives the conversion of its own seconds.
TEST(LocalTimeCacheTest, EverySecondsValueGivesItsOwnConversion)
{
    // One cache serves the whole test; a new one for each value would never have a slot taken by
    // another value.
    LocalTimeCache cache;
    QList<qint64> seconds;
    // The step is an hour and seven seconds, so minutes and seconds change from value to value.
    // 3000 steps cover about 125 days, from mid-November 2023 to mid-March 2024.
    for (qint64 i = 0; i < 3000; ++i)
        seconds.append(1'700'000'000 + i * 3607);
    // Again, backwards, so that each value meets the slot its neighbours took meanwhile.
    for (qsizetype i = seconds.size() - 1; i >= 0; i -= 7)
        seconds.append(seconds.at(i));
    // Both conversions are asked for the same seconds one after the other, so a result kept for
    // one must not be handed out for the other. The assertions end the test at the first wrong
    // value.
    for (const qint64 value : std::as_const(seconds)) {
        const QDateTime instant = cache.instant(value);
        ASSERT_EQ(instant.toSecsSinceEpoch(), value);
        ASSERT_EQ(instant, DateTimeExt::fromSecondsSinceEpoch(value));
        // Here the seconds are read as a clock time in UTC, and the same clock time is expected in
        // local time. Where the zone is not at UTC, that is another moment than the one instant()
        // gives for the same number.
        const QDateTime wallClock = cache.wallClock(value);
        ASSERT_EQ(wallClock, DateTimeExt::fromUtcTimestampToLocal(value)) << value;
    }
}

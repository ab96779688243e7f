/*
 * Checks the mapping between domain objects and their JSON records in both directions: key order,
 * key choice, codes, dates and the errors for bad input. Helpers build sample objects and switch
 * the process's time zone, since dates come in two kinds. Creation and change dates, among others,
 * are moments and are converted to UTC, while planned dates such as a task's start keep their
 * clock fields and merely carry a Z. A value made by local() belongs to the zone active at that
 * time, so a test has to switch the zone first and build its objects afterwards.
 */
#include "core/data/api/repetition_record.h"
#include "core/data/api/wire_mappers.h"
#include "core/data/api/wire_reader.h"
#include "core/domain/model/unknown_enum_code_exception.h"

#include <QtCore/QJsonDocument>
#include <gtest/gtest.h>

#include <ctime>

namespace {

// Switches the process's time zone for the life of the object.
class ScopedTimeZone
{
public:
    // The members are initialised before the body runs, so the old value is saved before qputenv()
    // replaces it. tzset() makes the C library take up the new TZ; without it local times could
    // still be worked out in the old zone.
    explicit ScopedTimeZone(const char *zone)
        : m_had(qEnvironmentVariableIsSet("TZ"))
        , m_old(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~ScopedTimeZone()
    {
        // An unset TZ and an empty one can mean different zones, and qgetenv() returns an empty
        // array for both, so the flag decides between restoring and removing. Guards must end in
        // reverse order of creation, which nested scopes ensure.
        if (m_had)
            qputenv("TZ", m_old);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    bool m_had;
    QByteArray m_old;
};

// One zone lies east of UTC and one west, so a missing or doubled conversion shifts values in
// opposite directions, and the two loops over this list also cover writing and reading in
// different zones.
const char *const kZones[] = { "Europe/Moscow", "America/New_York" };

QDateTime local(int year, int month, int day, int hour, int minute, int second = 0)
{
    // The clock fields are taken in the current zone: on 5 March, 12:00 is 09:00 UTC under
    // Europe/Moscow but 17:00 UTC under America/New_York.
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::LocalTime);
}

QJsonObject parse(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object();
}

// The six clock fields of a value in the current zone.
QString fields(const QDateTime &value)
{
    return value.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QVTask sampleTask()
{
    // Call this only while the wanted zone is active, as the dates are local ones. The title and
    // memo contain quotes and a line break, which the writer has to escape, and syncFields stays
    // empty, which makes the writer emit the full set of keys.
    QVTask task;
    task.uuid = QStringLiteral("t-1");
    task.title = QStringLiteral("Write \"report\"");
    task.memo = QStringLiteral("line\nbreak");
    task.state = QVObjectState::completed;
    task.shareType = QVShareType::teamwork;
    task.contextUuids = { QStringLiteral("c-1"), QStringLiteral("priority2") };
    task.objectStatus = QVObjectStatus::cancelled;
    task.repetition = Repetition(RepetitionType::weekly, 2);
    task.parentUuid = QStringLiteral("p-1");
    task.creationDate = local(2024, 3, 5, 12, 0, 0);
    task.changedDate = local(2024, 3, 6, 8, 15, 30);
    task.isFavorite = true;
    task.imageId = 4;
    task.startDate = local(2024, 3, 5, 9, 0);
    task.endDate = local(2024, 3, 5, 18, 30);
    task.completionDate = local(2024, 3, 5, 17, 45, 10);
    return task;
}

} // namespace

TEST(WireRecords, ATaskIsWrittenWithEveryKeyInOrder)
{
    const ScopedTimeZone zone("Europe/Moscow");
    // Moscow is three hours ahead of UTC, so the creation date 12:00 is written as 09:00:00Z and
    // the change at 08:15:30 as 05:15:30Z. The start date is treated differently: its 09:00 stays
    // 09:00:00Z, with no shift. The exact text also fixes the key order.
    EXPECT_EQ(
        QString::fromUtf8(wire_mappers::toJson(sampleTask()).toJson()),
        QStringLiteral(R"({"uuid":"t-1","title":"Write \"report\"","memo":"line\nbreak","state":2,"type":1,)"
                       R"("contexts":[{"uuid":"c-1"},{"uuid":"priority2"}],"status":2,)"
                       R"("repetition":{"type":"weekly","period":2,"repetitions":null})") +
            QStringLiteral(R"(,"parent":"p-1","creation_date":"2024-03-05T09:00:00Z",)"
                           R"("changed_date":"2024-03-06T05:15:30Z","favorite":true,"image_id":4,)"
                           R"("start_date":"2024-03-05T09:00:00Z","end_date":"2024-03-05T18:30:00Z",)"
                           R"("completion_date":"2024-03-05T17:45:10Z"})"));

    QVTask bare;
    bare.uuid = QStringLiteral("t-2");
    // The rule is cleared by hand so that the null case is really tested. An absent value does not
    // drop its key: the 16 keys of the full record are still there, with null in these places.
    bare.repetition.reset();
    const OrderedJsonObject full = wire_mappers::toJson(bare);
    EXPECT_EQ(full.size(), 16);
    EXPECT_TRUE(full.value(QStringLiteral("memo")).isNull());
    EXPECT_TRUE(full.value(QStringLiteral("repetition")).isNull());
    EXPECT_TRUE(full.value(QStringLiteral("start_date")).isNull());
}

// The embedded rule keeps the documented key order, whatever keys the rule writes.
TEST(WireRecords, ARecurrenceRuleIsWrittenWithItsKeysInOrder)
{
    // A count of 0 is written as null, a count of 5 as 5. The days-of-week rule leaves out its
    // period even when it is 3, and the last-day rule writes none either. Days run from 1 for
    // monday to 7 for sunday and keep the order given, so 5, 1 becomes friday|monday.
    const std::pair<Repetition, const char *> cases[] = {
        { Repetition(RepetitionType::daily), R"({"type":"daily","period":1,"repetitions":null})" },
        { Repetition(RepetitionType::monthly, 3, 5), R"({"type":"monthly","period":3,"repetitions":5})" },
        { Repetition(RepetitionType::byDaysOfWeek, 3, 2, { 5, 1 }),
          R"({"type":"days_of_week","repetitions":2,"days":"friday|monday"})" },
        { Repetition(RepetitionType::weekly, 2, 0, { 7 }),
          R"({"type":"weekly","period":2,"repetitions":null,"days":"sunday"})" },
        { Repetition(RepetitionType::lastDayOfMonth), R"({"type":"last_day_of_month","repetitions":null})" },
    };
    for (const auto &[rule, expected] : cases) {
        QVTask task;
        task.uuid = QStringLiteral("t-1");
        task.repetition = rule;
        task.syncFields = { QStringLiteral("uuid"), QStringLiteral("repetition") };
        EXPECT_EQ(wire_mappers::toJson(task).toJson(),
                  QByteArray(R"({"uuid":"t-1","repetition":)") + expected + '}');
    }
    // Day 8 lies outside the range 1 to 7, and the writer throws instead of leaving it out.
    EXPECT_THROW(repetition_record::toJson(Repetition(RepetitionType::byDaysOfWeek, 1, 0, { 8 })),
                 RepetitionFormatException);
}

TEST(WireRecords, AChangedFieldSetLimitsTheKeysOfContainerRecords)
{
    QVTask task = sampleTask();
    // The names go in as uuid, changed_date, title but come out as uuid, title, changed_date: the
    // set only selects keys, and the record's own order decides where they stand.
    task.syncFields.insert(QStringLiteral("uuid"));
    task.syncFields.insert(QStringLiteral("changed_date"));
    task.syncFields.insert(QStringLiteral("title"));
    EXPECT_EQ(wire_mappers::toJson(task).keys(), (QStringList { "uuid", "title", "changed_date" }));

    QVProject project;
    project.syncFields.insert(QStringLiteral("uuid"));
    project.syncFields.insert(QStringLiteral("changed_date"));
    project.syncFields.insert(QStringLiteral("contexts"));
    EXPECT_EQ(wire_mappers::toJson(project).keys(), (QStringList { "uuid", "contexts", "changed_date" }));
    EXPECT_EQ(wire_mappers::toJson(QVFolder()).size(), 11);
    EXPECT_EQ(wire_mappers::toJson(QVContext()).size(), 10);
}

TEST(WireRecords, EveryKindSurvivesARoundTripInAnotherTimeZone)
{
    // The objects are built in the writing zone: a local value names a moment of that zone.
    struct Sample
    {
        QVTask task = sampleTask();
        QVProject project;
        QVFolder folder;
        QVContext context;
        QVFileFolder fileFolder;
        QVChecklist item;
        QVResource resource { QVResourceType::pdf, local(2024, 1, 2, 3, 4, 5),
                              QStringLiteral(
                                  R"({"fileName":"a b.pdf","originalFileName":"x@a b.pdf","fileSize":1234})"),
                              QStringLiteral("ff-1") };
        QVTiming timing { QStringLiteral("p-1"), QVObjectType::project, local(2024, 3, 31, 1, 30) };

        // Runs anew for each Sample, so the dates take the zone active at construction; a static
        // sample would carry the moments of the first zone into the later rounds.
        Sample()
        {
            project.uuid = QStringLiteral("p-1");
            project.title = QStringLiteral("House");
            project.iconId = 7;
            project.contextUuids = { QStringLiteral("c-1") };
            project.objectStatus = QVObjectStatus::archived;
            project.creationDate = local(2024, 7, 1, 12, 0);
            project.changedDate = local(2024, 7, 2, 12, 0);
            project.endDate = local(2024, 7, 10, 23, 0);

            folder.uuid = QStringLiteral("f-1");
            folder.title = QStringLiteral("Home");
            folder.iconId = 3;
            folder.shareType = QVShareType::teamwork;
            folder.creationDate = local(2024, 2, 1, 8, 0);
            folder.changedDate = local(2024, 2, 1, 8, 0);

            context.uuid = QStringLiteral("c-1");
            context.title = QStringLiteral("Phone");
            context.type = QVContextType::color;
            context.parentUuid = QStringLiteral("color");
            context.iconId = 2;
            context.creationDate = local(2024, 2, 1, 8, 0);
            context.changedDate = local(2024, 2, 1, 8, 0);

            fileFolder.uuid = QStringLiteral("ff-1");
            fileFolder.title = QStringLiteral("Scans");
            // This text must not reach the wire: the record carries an empty memo, and after
            // reading there is none.
            fileFolder.memo = QStringLiteral("not sent");
            fileFolder.type = QVFileFolderType::media;
            fileFolder.parentUuid = QStringLiteral("ff-0");
            // One second before New Year, this moment falls into 2024 once it is converted from
            // New York time: 04:59:59Z on 1 January.
            fileFolder.creationDate = local(2023, 12, 31, 23, 59, 59);
            fileFolder.changedDate = local(2024, 1, 1, 0, 0, 1);

            item.uuid = QStringLiteral("cl-1");
            item.title = QStringLiteral("Milk");
            item.parentUuid = QStringLiteral("t-1");
            // A checklist item's task date is a moment although it is set to midnight: in Moscow
            // it is 21:00 UTC on 31 May, and a New York reader sees 17:00 on that day.
            item.taskDate = local(2024, 6, 1, 0, 0);
            item.state = QVObjectState::completed;
            item.changedDate = local(2024, 6, 1, 10, 0);

            resource.uuid = QStringLiteral("hash-1");
            resource.changedDate = local(2024, 1, 3, 4, 5, 6);
            resource.state = QVObjectState::deleted;

            timing.uuid = QStringLiteral("tm-1");
            timing.stopDate = local(2024, 3, 31, 4, 30);
            timing.changedDate = local(2024, 3, 31, 4, 30);
        }
    };
    const auto seconds = [](const QDateTime &value) { return value.toSecsSinceEpoch(); };

    for (const char *writeZone : kZones) {
        for (const char *readZone : kZones) {
            SCOPED_TRACE(std::string(writeZone) + " -> " + readZone);
            QByteArray task, project, folder, context, fileFolder, item, resource, timing;
            QList<qint64> moments;
            {
                // The inner scope puts the old zone back before the reading guard is created, so
                // the two do not overlap. The sample has to come after the guard.
                const ScopedTimeZone zone(writeZone);
                const Sample sample;
                task = wire_mappers::toJson(sample.task).toJson();
                project = wire_mappers::toJson(sample.project).toJson();
                folder = wire_mappers::toJson(sample.folder).toJson();
                context = wire_mappers::toJson(sample.context).toJson();
                fileFolder = wire_mappers::toJson(sample.fileFolder).toJson();
                item = wire_mappers::toJson(sample.item).toJson();
                resource = wire_mappers::toJson(sample.resource).toJson();
                timing = wire_mappers::toJson(sample.timing).toJson();
                // Epoch seconds do not depend on the zone, so they can leave this scope. The order
                // of the list must match momentsBack below, since the two are compared item by
                // item.
                moments = { seconds(sample.task.creationDate),       seconds(sample.task.changedDate),
                            seconds(sample.project.creationDate),    seconds(sample.folder.changedDate),
                            seconds(sample.fileFolder.creationDate), seconds(*sample.item.taskDate),
                            seconds(sample.item.changedDate),        seconds(sample.resource.creationDate),
                            seconds(sample.timing.startDate),        seconds(*sample.timing.stopDate) };
            }
            const ScopedTimeZone zone(readZone);
            const Sample original; // for the fields that are not dates

            const QVTask taskBack = wire_mappers::fromJson<QVTask>(parse(task));
            const QVProject projectBack = wire_mappers::fromJson<QVProject>(parse(project));
            const QVFolder folderBack = wire_mappers::fromJson<QVFolder>(parse(folder));
            const QVContext contextBack = wire_mappers::fromJson<QVContext>(parse(context));
            const QVFileFolder fileFolderBack = wire_mappers::fromJson<QVFileFolder>(parse(fileFolder));
            const QVChecklist itemBack = wire_mappers::fromJson<QVChecklist>(parse(item));
            const QVResource resourceBack = wire_mappers::fromJson<QVResource>(parse(resource));
            const QVTiming timingBack = wire_mappers::fromJson<QVTiming>(parse(timing));

            // Instants: the same moment.
            const QList<qint64> momentsBack = {
                seconds(taskBack.creationDate),       seconds(taskBack.changedDate),
                seconds(projectBack.creationDate),    seconds(folderBack.changedDate),
                seconds(fileFolderBack.creationDate), seconds(*itemBack.taskDate),
                seconds(itemBack.changedDate),        seconds(resourceBack.creationDate),
                seconds(timingBack.startDate),        seconds(*timingBack.stopDate)
            };
            // From Moscow to New York the task's creation date goes from 12:00 to 04:00 on the
            // clock and is still equal here, while its start has to read 09:00 in both zones.
            EXPECT_EQ(momentsBack, moments);
            // Wall-clock values: the same fields.
            EXPECT_EQ(fields(*taskBack.startDate), QStringLiteral("2024-03-05 09:00:00"));
            EXPECT_EQ(fields(*taskBack.endDate), QStringLiteral("2024-03-05 18:30:00"));
            EXPECT_EQ(fields(*taskBack.completionDate), QStringLiteral("2024-03-05 17:45:10"));
            EXPECT_EQ(fields(*projectBack.endDate), QStringLiteral("2024-07-10 23:00:00"));
            EXPECT_FALSE(projectBack.startDate.has_value());

            // The record has no keys for the original dates; the reader sets them to the received
            // start and end, so a freshly read task shows no difference between them.
            EXPECT_EQ(taskBack.originalStartDate, taskBack.startDate);
            EXPECT_EQ(taskBack.originalEndDate, taskBack.endDate);
            EXPECT_EQ(taskBack.title, original.task.title);
            EXPECT_EQ(taskBack.memo, original.task.memo);
            EXPECT_EQ(taskBack.state, original.task.state);
            EXPECT_EQ(taskBack.shareType, original.task.shareType);
            EXPECT_EQ(taskBack.contextUuids, original.task.contextUuids);
            EXPECT_EQ(taskBack.objectStatus, original.task.objectStatus);
            EXPECT_EQ(taskBack.repetition, original.task.repetition);
            EXPECT_EQ(taskBack.parentUuid, original.task.parentUuid);
            EXPECT_EQ(taskBack.imageId, original.task.imageId);
            EXPECT_TRUE(taskBack.isFavorite);
            // The record has no keys for these three, so a read task is unsynced, with no changed
            // fields and no internal ID; a caller that needs other values has to set them.
            EXPECT_FALSE(taskBack.isSynced);
            EXPECT_TRUE(taskBack.syncFields.isEmpty());
            EXPECT_FALSE(taskBack.internalId.has_value());

            EXPECT_EQ(projectBack.iconId, 7);
            EXPECT_EQ(projectBack.contextUuids, original.project.contextUuids);
            EXPECT_EQ(projectBack.objectStatus, QVObjectStatus::archived);
            EXPECT_EQ(folderBack.iconId, 3);
            EXPECT_EQ(folderBack.shareType, QVShareType::teamwork);
            EXPECT_EQ(contextBack.type, QVContextType::color);
            EXPECT_EQ(contextBack.parentUuid, original.context.parentUuid);
            EXPECT_EQ(contextBack.iconId, 2);

            EXPECT_TRUE(fileFolder.contains(R"("memo":"")"));
            EXPECT_EQ(fileFolderBack.type, QVFileFolderType::media);
            EXPECT_EQ(fileFolderBack.parentUuid, original.fileFolder.parentUuid);
            EXPECT_FALSE(fileFolderBack.memo.has_value());

            EXPECT_EQ(itemBack.parentUuid, original.item.parentUuid);
            EXPECT_EQ(itemBack.state, QVObjectState::completed);

            // The metadata text does not travel as such: its parts go into separate keys, and the
            // reader puts the text together again, so even its key order and spacing have to
            // match.
            EXPECT_EQ(
                resourceBack.metaData,
                QStringLiteral(R"({"fileName":"a b.pdf","originalFileName":"x@a b.pdf","fileSize":1234})"));
            EXPECT_EQ(resourceBack.uuid, original.resource.uuid);
            EXPECT_EQ(resourceBack.type, QVResourceType::pdf);
            EXPECT_EQ(resourceBack.state, QVObjectState::deleted);
            EXPECT_EQ(resourceBack.fileFolderUuid, original.resource.fileFolderUuid);

            EXPECT_EQ(timingBack.parentType, QVObjectType::project);
            EXPECT_EQ(timingBack.parentUuid, original.timing.parentUuid);

            // Record → JSON → record keeps every field.
            EXPECT_EQ(wire_mappers::toJson(wire_mappers::fromJson<QVTask>(parse(task))).toJson(), task);
            EXPECT_EQ(wire_mappers::toJson(wire_mappers::fromJson<QVProject>(parse(project))).toJson(),
                      project);
            EXPECT_EQ(wire_mappers::toJson(wire_mappers::fromJson<QVFolder>(parse(folder))).toJson(), folder);
            EXPECT_EQ(wire_mappers::toJson(wire_mappers::fromJson<QVContext>(parse(context))).toJson(),
                      context);
            EXPECT_EQ(wire_mappers::toJson(wire_mappers::fromJson<QVFileFolder>(parse(fileFolder))).toJson(),
                      fileFolder);
            EXPECT_EQ(wire_mappers::toJson(wire_mappers::fromJson<QVChecklist>(parse(item))).toJson(), item);
            EXPECT_EQ(wire_mappers::toJson(wire_mappers::fromJson<QVResource>(parse(resource))).toJson(),
                      resource);
            EXPECT_EQ(wire_mappers::toJson(wire_mappers::fromJson<QVTiming>(parse(timing))).toJson(), timing);
            // Writing happens in the reading zone here, yet the bytes must equal those from the
            // writing zone, so the writer has to undo exactly what the reader did to both kinds of
            // date.
            EXPECT_EQ(wire_mappers::toJson(taskBack).toJson(), task);
        }
    }
}

TEST(WireRecords, WrittenFormsOfDatesAndSmallKinds)
{
    // Tokyo is nine hours ahead of UTC, so 09:00 on 5 March is written as 00:00:00Z of the same
    // day wherever a moment is converted.
    const ScopedTimeZone zone("Asia/Tokyo");
    QVEvent event;
    event.objectUuid = QStringLiteral("t-1");
    event.type = QVEventType::skipped;
    // An event date keeps its clock fields. Converted as a moment, this midnight would become
    // 15:00 UTC on 4 March and the event would land on the wrong day.
    event.date = local(2024, 3, 5, 0, 0);
    EXPECT_EQ(wire_mappers::toJson(event).toJson(),
              R"({"object":"t-1","event_type":1,"event_date":"2024-03-05T00:00:00Z"})");

    // Absent values take two forms here: a missing parent is written as an empty string, a missing
    // task date as null.
    QVChecklist orphan;
    orphan.uuid = QStringLiteral("cl-9");
    orphan.changedDate = local(2024, 3, 5, 9, 0, 0);
    EXPECT_EQ(
        wire_mappers::toJson(orphan).toJson(),
        R"({"uuid":"cl-9","title":"","parent":"","task_date":null,"state":0,"changed_date":"2024-03-05T00:00:00Z"})");

    QVTiming running(QStringLiteral("t-1"), QVObjectType::task, local(2024, 3, 5, 9, 0, 0));
    running.uuid = QStringLiteral("tm-2");
    running.changedDate = running.startDate;
    EXPECT_EQ(
        wire_mappers::toJson(running).toJson(),
        R"({"uuid":"tm-2","parent":"t-1","parent_type":"task","start_date":"2024-03-05T00:00:00Z","stop_date":null,"state":0,"changed_date":"2024-03-05T00:00:00Z"})");
}

TEST(WireRecords, ReadingDefaultsAndFailures)
{
    // Holds little more than the uuid and the two moments. The absent title and contexts read as
    // empty and the absent flag as false, an explicit null memo counts as none, and the
    // whole-number double 2.0 is accepted as code 2.
    const QJsonObject minimalTask { { "uuid", "t" },
                                    { "creation_date", "2024-03-05T09:00:00Z" },
                                    { "changed_date", "2024-03-05T09:00:00Z" },
                                    { "state", 2.0 },
                                    { "memo", QJsonValue::Null } };
    const QVTask completed = wire_mappers::fromJson<QVTask>(minimalTask);
    EXPECT_EQ(completed.title, QString());
    EXPECT_FALSE(completed.isFavorite);
    EXPECT_FALSE(completed.memo.has_value());
    EXPECT_TRUE(completed.contextUuids.isEmpty());
    EXPECT_EQ(completed.state, QVObjectState::completed);
    EXPECT_FALSE(completed.completionDate.has_value()); // no fallback on the wire

    // Each call copies the minimal task and changes one key, so a throw from such a copy can only
    // come from that key.
    const auto with = [&minimalTask](const char *key, const QJsonValue &value) {
        QJsonObject json = minimalTask;
        json.insert(QLatin1String(key), value);
        return json;
    };
    // Wrong JSON types fail the read of the record.
    EXPECT_THROW(wire_mappers::fromJson<QVTask>(with("title", 5)), WireFormatException);
    EXPECT_THROW(wire_mappers::fromJson<QVTask>(with("favorite", "yes")), WireFormatException);
    EXPECT_THROW(wire_mappers::fromJson<QVTask>(with("contexts", QJsonObject())), WireFormatException);
    EXPECT_THROW(wire_mappers::fromJson<QVTask>(with("repetition", "weekly")), WireFormatException);
    // Codes outside their list and unusable instants fail the mapping.
    EXPECT_THROW(wire_mappers::fromJson<QVTask>(with("state", 5)), UnknownEnumCodeException);
    EXPECT_THROW(wire_mappers::fromJson<QVTask>(with("status", -1)), UnknownEnumCodeException);
    // An empty text is an error for a moment, unlike for the end date further down, where it means
    // no date.
    EXPECT_THROW(wire_mappers::fromJson<QVTask>(with("changed_date", "")), WireFormatException);
    EXPECT_THROW(wire_mappers::fromJson<QVTask>(with("creation_date", "yesterday")), WireFormatException);
    QJsonObject noCreation = minimalTask;
    noCreation.remove("creation_date");
    EXPECT_THROW(wire_mappers::fromJson<QVTask>(noCreation), WireFormatException);

    // Wall-clock texts: fraction dropped, empty or null is no date, an offset counts in UTC.
    QJsonObject datedJson = with("start_date", "2024-03-05T09:00:00.750Z");
    datedJson.insert("end_date", "");
    // 12:00 with offset +03:00 is 09:00 UTC, and these UTC fields become the local clock time, so
    // 09:00 is expected in whatever zone the test runs.
    datedJson.insert("completion_date", "2024-03-05T12:00:00+03:00");
    const QVTask dated = wire_mappers::fromJson<QVTask>(datedJson);
    EXPECT_EQ(*dated.startDate, local(2024, 3, 5, 9, 0, 0));
    EXPECT_FALSE(dated.endDate.has_value());
    EXPECT_EQ(*dated.completionDate, local(2024, 3, 5, 9, 0, 0));

    // Timings and checklist items have required keys.
    const QJsonObject timing { { "uuid", "tm" },
                               { "parent", "p" },
                               { "parent_type", "Project" },
                               { "start_date", "2024-03-05T09:00:00Z" },
                               { "changed_date", "2024-03-05T09:00:00Z" } };
    // The next loop reads the complete object without an error, so a throw here comes from the
    // removed key alone.
    for (const char *key : { "uuid", "parent", "parent_type", "start_date", "changed_date" }) {
        QJsonObject missing = timing;
        missing.remove(QLatin1String(key));
        EXPECT_THROW(wire_mappers::fromJson<QVTiming>(missing), WireFormatException) << key;
    }
    for (const auto &[name, type] :
         { std::pair { "Project", QVObjectType::project }, std::pair { "PROJECT", QVObjectType::project },
           std::pair { "task", QVObjectType::task } }) {
        QJsonObject json = timing;
        json.insert("parent_type", name);
        EXPECT_EQ(wire_mappers::fromJson<QVTiming>(json).parentType, type) << name;
    }
    // A checklist is refused as the parent of a timing, with the same error as a missing key.
    QJsonObject checklistParent = timing;
    checklistParent.insert("parent_type", "checklist");
    EXPECT_THROW(wire_mappers::fromJson<QVTiming>(checklistParent), WireFormatException);
    EXPECT_THROW(wire_mappers::fromJson<QVChecklist>(
                     QJsonObject { { "uuid", "c" }, { "parent", "" }, { "changed_date", "x" } }),
                 WireFormatException);

    // Attachment metadata of the wrong shape cannot be sent.
    QVResource broken(QVResourceType::file, local(2024, 1, 1, 0, 0), QStringLiteral(R"({"fileName":"a"})"),
                      std::nullopt);
    // The constructor takes the incomplete text as it is; the error comes when the record is
    // written. The text has fileName but neither originalFileName nor fileSize.
    EXPECT_THROW(wire_mappers::toJson(broken), ResourceMetaDataException);

    // A received attachment's file name, stored name and size come from three keys: missing ones take
    // their defaults, a value of the wrong type fails the record.
    const QJsonObject attachment { { "file_hash", "h" },
                                   { "size", 12.0 },
                                   { "file_name", "a.pdf" },
                                   { "creation_date", "2024-03-05T09:00:00Z" },
                                   { "changed_date", "2024-03-05T09:00:00Z" } };
    EXPECT_EQ(wire_mappers::fromJson<QVResource>(attachment).metaData,
              QStringLiteral(R"({"fileName":"a.pdf","originalFileName":"","fileSize":12})"));
    for (const char *key : { "file_name", "original_name", "size" }) {
        QJsonObject mistyped = attachment;
        // insert() replaces the good value, or adds the key in the case of original_name, so a key
        // that may be absent is still checked when it is present.
        mistyped.insert(QLatin1String(key), QJsonArray());
        EXPECT_THROW(wire_mappers::fromJson<QVResource>(mistyped), WireFormatException) << key;
    }
}

TEST(WireRecords, ContextLists)
{
    // Only objects with a non-empty uuid get through: the blank one and the bare string c-2 are
    // passed over without an error, and the extra title is ignored. A uuid that is missing or a
    // number fails the whole list instead.
    const QJsonArray received { QJsonObject { { "uuid", "c-1" } }, QJsonObject { { "uuid", "" } }, "c-2",
                                QJsonObject { { "uuid", "c-3" }, { "title", "x" } } };
    EXPECT_EQ(wire_mappers::fromJsonContextList(received), (QStringList { "c-1", "c-3" }));
    EXPECT_THROW(wire_mappers::fromJsonContextList(QJsonArray { QJsonObject { { "uuid", 4 } } }),
                 WireFormatException);
    EXPECT_THROW(wire_mappers::fromJsonContextList(QJsonArray { QJsonObject { { "id", "c" } } }),
                 WireFormatException);
    EXPECT_EQ(wire_mappers::toJsonContextList({}), QJsonArray());
    EXPECT_EQ(wire_mappers::toJsonContextList({ "a", "b" }),
              (QJsonArray { QJsonObject { { "uuid", "a" } }, QJsonObject { { "uuid", "b" } } }));
}

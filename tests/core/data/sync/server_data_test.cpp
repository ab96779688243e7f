#include "core/data/api/wire_mappers.h"
#include "core/data/api/wire_reader.h"
#include "core/data/sync/qv_sync_service.h"
#include "core/data/sync/sync_exceptions.h"
#include "support/sync_fixture.h"

#include <functional>

using testing_support::await;

// Applying downloaded data directly, without the service.
class ServerDataTest : public SyncTest
{
protected:
    void apply(const QJsonObject &reply)
    {
        await(a->manager->service().serverDataHandler().serverData(reply));
    }
    template<typename T> static QJsonObject record(const T &object)
    {
        return wire_mappers::toJson(object).toJsonObject();
    }
    static QStringList fieldsOf(const QVSyncObject &object)
    {
        QStringList names;
        for (const QString &name : object.syncFields)
            names.append(name);
        names.sort();
        return names;
    }
};

// The newer change date decides, on the date the record arrived with: a record that would need a
// repair does not get the repair's "now" to win over a newer local edit.
TEST_F(ServerDataTest, TheNewerChangeDateDecidesBeforeAnyRepair)
{
    struct Case
    {
        const char *name;
        int receivedOffset; // seconds against the local change date
        bool completedWithoutDate;
        bool localSynced;
        bool replaces;
    };
    const Case cases[] = {
        { "equal dates, local synchronised: the server's version", 0, false, true, true },
        { "equal dates, local edit not sent yet: the local edit stays", 0, false, false, false },
        { "a second older: the local edit stays", -1, false, false, false },
        { "older and in need of a repair: the local edit stays", -1, true, false, false },
        { "newer and in need of a repair: repaired and sent back", 1, true, false, true },
    };
    const QVProject project = newProject(QStringLiteral("Home"));
    a->save(project);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QVTask local = newTask(QStringLiteral("local"), project.uuid);
        local.isSynced = c.localSynced;
        a->save(local);
        QVTask received = local;
        received.title = QStringLiteral("received");
        received.changedDate = local.changedDate.addSecs(c.receivedOffset);
        if (c.completedWithoutDate)
            received.state = QVObjectState::completed;
        apply({ { QStringLiteral("tasks"), QJsonArray { record(received) } } });

        const QVTask stored = *a->get<QVTask>(local.uuid);
        EXPECT_EQ(stored.title, c.replaces ? QStringLiteral("received") : QStringLiteral("local"));
        EXPECT_EQ(stored.isSynced, c.replaces && !c.completedWithoutDate);
        if (c.replaces && c.completedWithoutDate) {
            EXPECT_EQ(stored.completionDate->toSecsSinceEpoch(), received.changedDate.toSecsSinceEpoch());
            EXPECT_EQ(fieldsOf(stored), (QStringList { "changed_date", "completion_date", "uuid" }));
        }
    }
}

TEST_F(ServerDataTest, RepairsOfParentsAndDatesAreKeptAndUnited)
{
    QVFolder parent;
    parent.uuid = newUuid();
    parent.title = QStringLiteral("Parent");
    parent.changedDate = nextEditTime();
    QVFolder child = parent;
    child.uuid = newUuid();
    child.title = QStringLiteral("Child");
    child.parentUuid = parent.uuid;
    QVContext loop;
    loop.uuid = newUuid();
    loop.title = QStringLiteral("Itself");
    loop.parentUuid = loop.uuid;
    loop.changedDate = nextEditTime();

    const QVProject project = newProject(QStringLiteral("Home"));
    QVTask recurring = newTask(QStringLiteral("Weekly review"), project.uuid);
    recurring.repetition = Repetition(RepetitionType::weekly);
    recurring.endDate = QDateTime(QDate(2026, 3, 6), QTime(9, 0));
    recurring.state = QVObjectState::completed;

    // The child comes before its parent in the reply.
    apply({ { QStringLiteral("folders"), QJsonArray { record(child), record(parent) } },
            { QStringLiteral("contexts"), QJsonArray { record(loop) } },
            { QStringLiteral("projects"), QJsonArray { record(project) } },
            { QStringLiteral("tasks"), QJsonArray { record(recurring) } } });

    EXPECT_EQ(a->get<QVFolder>(child.uuid)->parentUuid, parent.uuid);
    EXPECT_TRUE(a->get<QVFolder>(child.uuid)->isSynced);
    const QVContext context = *a->get<QVContext>(loop.uuid);
    EXPECT_EQ(context.parentUuid, std::nullopt);
    EXPECT_FALSE(context.isSynced);
    EXPECT_EQ(fieldsOf(context), (QStringList { "changed_date", "parent", "uuid" }));
    const QVTask task = *a->get<QVTask>(recurring.uuid);
    EXPECT_EQ(task.startDate, recurring.endDate);
    EXPECT_EQ(fieldsOf(task), (QStringList { "changed_date", "completion_date", "start_date", "uuid" }));

    // The repairs go back to the service with the same run.
    a->sync();
    EXPECT_TRUE(a->get<QVContext>(loop.uuid)->isSynced);
    EXPECT_TRUE(server->record(kEmail, QStringLiteral("tasks"), recurring.uuid)->contains("completion_date"));
}

// One unreadable record fails the whole reply; nothing of it is kept. A reply that is not an
// object changes nothing.
TEST_F(ServerDataTest, AnUnreadableReplyKeepsNothing)
{
    const QVProject project = newProject(QStringLiteral("Home"));
    EXPECT_THROW(apply({ { QStringLiteral("projects"), QJsonArray { record(project) } },
                         { QStringLiteral("tasks"), QJsonArray { QStringLiteral("not a record") } } }),
                 WireFormatException);
    EXPECT_FALSE(a->get<QVProject>(project.uuid));
    EXPECT_ANY_THROW(apply({ { QStringLiteral("projects"), QJsonArray { record(project) } },
                             { QStringLiteral("events"), QJsonValue::Null } }));
    EXPECT_FALSE(a->get<QVProject>(project.uuid));
    await(a->manager->service().serverDataHandler().serverData(QJsonArray { record(project) }));
    EXPECT_FALSE(a->get<QVProject>(project.uuid));

    // A record without an identity cannot be matched with anything: it is refused, not stored
    // under an empty uuid and marked synchronised.
    const QJsonObject task = record(newTask(QStringLiteral("Nameless"), project.uuid));
    for (const QJsonValue &uuid : { QJsonValue(QJsonValue::Undefined), QJsonValue(QString()) }) {
        QJsonObject broken = task;
        if (uuid.isUndefined())
            broken.remove(QStringLiteral("uuid"));
        else
            broken.insert(QStringLiteral("uuid"), uuid);
        EXPECT_THROW(apply({ { QStringLiteral("projects"), QJsonArray { record(project) } },
                             { QStringLiteral("tasks"), QJsonArray { broken } } }),
                     WireFormatException);
        EXPECT_FALSE(a->get<QVProject>(project.uuid));
        EXPECT_FALSE(a->get<QVTask>(QString()));
    }
}

// Refused objects are repaired and sent again within the same upload; a refusal that keeps coming
// back ends the upload with SameServerErrorException after a report.
TEST_F(SyncTest, RefusedObjectsAreRepairedAndSentAgain)
{
    const QVProject project = newProject(QStringLiteral("Home"));
    a->save(project);
    QVTask task = newTask(QStringLiteral("Call bank"), project.uuid);
    a->save(task);
    server->refuseNext(QStringLiteral("tasks"), task.uuid, QStringLiteral("tasks"),
                       { { QStringLiteral("error"), 6 }, { QStringLiteral("uuid"), task.uuid } });
    a->sync();
    EXPECT_TRUE(a->get<QVTask>(task.uuid)->isSynced);
    EXPECT_TRUE(a->get<QVProject>(project.uuid)->isSynced);
    EXPECT_TRUE(server->record(kEmail, QStringLiteral("tasks"), task.uuid));

    QVTask again = edited(*a->get<QVTask>(task.uuid));
    a->save(again);
    for (int i = 0; i < 2; ++i)
        server->refuseNext(QStringLiteral("tasks"), task.uuid, QStringLiteral("tasks"),
                           { { QStringLiteral("error"), 6 }, { QStringLiteral("uuid"), task.uuid } });
    EXPECT_THROW(a->sync(), SameServerErrorException);
    EXPECT_FALSE(a->get<QVTask>(task.uuid)->isSynced);
    ASSERT_FALSE(server->diagnostics().isEmpty());
    EXPECT_EQ(server->diagnostics().last().kind, QStringLiteral("repeating_same_mistakes"));
    a->sync();
    EXPECT_TRUE(a->get<QVTask>(task.uuid)->isSynced);

    // A sclerotic-client answer marks the object synchronised and asks for no further send.
    QVTask stuck = edited(*a->get<QVTask>(task.uuid));
    a->save(stuck);
    server->refuseNext(QStringLiteral("tasks"), task.uuid, QStringLiteral("tasks"),
                       { { QStringLiteral("error"), 7 }, { QStringLiteral("uuid"), task.uuid } });
    server->clearRequests();
    a->sync();
    EXPECT_TRUE(a->get<QVTask>(task.uuid)->isSynced);
    EXPECT_EQ(server->requestsTo(QStringLiteral("delta/")).size(), 1);
}

// A completed project without a completion date whose parent is also missing: the completion date
// is the change date it arrived with, not the "now" of the parent repair.
TEST_F(ServerDataTest, ACompletionRepairTakesTheReceivedDateAfterAParentRepair)
{
    QVProject project = newProject(QStringLiteral("Done elsewhere"));
    project.parentUuid = newUuid(); // a folder this device does not hold
    project.state = QVObjectState::completed;
    project.changedDate = base.addDays(-3);
    apply({ { QStringLiteral("projects"), QJsonArray { record(project) } } });

    const QVProject stored = *a->get<QVProject>(project.uuid);
    EXPECT_EQ(stored.parentUuid, std::nullopt);
    ASSERT_TRUE(stored.completionDate);
    EXPECT_EQ(stored.completionDate->toSecsSinceEpoch(), project.changedDate.toSecsSinceEpoch());
    EXPECT_EQ(fieldsOf(stored), (QStringList { "changed_date", "completion_date", "parent", "uuid" }));
}

// The attachment links of a received task change only with a "resources" list; an absent or null
// member leaves them. A context the device does not hold is left out of the links, not a failure.
TEST_F(ServerDataTest, ReceivedTasksKeepLinksTheyDoNotNameAndSkipUnknownContexts)
{
    const QVProject project = newProject(QStringLiteral("Home"));
    a->save(project);
    QVContext context;
    context.uuid = newUuid();
    context.title = QStringLiteral("@desk");
    context.changedDate = nextEditTime();
    a->save(context);
    QVTask task = newTask(QStringLiteral("File taxes"), project.uuid);
    task.isSynced = true;
    const qint64 taskId = a->save(task);
    QVResource resource(QVResourceType::file, nextEditTime(), QStringLiteral("{}"), std::nullopt);
    resource.uuid = newUuid();
    const qint64 resourceId = a->save(resource);
    await(a->database->saveResourceRelation(taskId, QVObjectType::task, resourceId));

    struct Case
    {
        const char *name;
        std::optional<QJsonValue> resources; // none: the member is absent
        int linksAfter;
    };
    const Case cases[] = {
        { "absent", std::nullopt, 1 },
        { "null", QJsonValue(QJsonValue::Null), 1 },
        { "an empty list", QJsonArray {}, 0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QVTask received = *a->get<QVTask>(task.uuid);
        received.changedDate = nextEditTime();
        received.contextUuids = { newUuid(), context.uuid };
        QJsonObject json = record(received);
        if (c.resources)
            json.insert(QStringLiteral("resources"), *c.resources);
        EXPECT_NO_THROW(apply({ { QStringLiteral("tasks"), QJsonArray { json } } }));
        EXPECT_EQ(a->get<QVTask>(task.uuid)->contextUuids, QStringList { context.uuid });
        EXPECT_EQ(await(a->database->getResourcesByParent(taskId, QVObjectType::task)).size(), c.linksAfter);
    }
}

// A reply is written in rounds, yet every record sees what the records before it wrote: the same
// task twice keeps the newer copy in one row, and a parent whose chain an earlier record of the
// same reply changed is checked on the changed chain (here it would close a loop).
TEST_F(ServerDataTest, EachRecordSeesTheRecordsBeforeItInTheSameReply)
{
    const QVProject project = newProject(QStringLiteral("Home"));
    a->save(project);
    QVTask older = newTask(QStringLiteral("older"), project.uuid);
    QVTask newer = older;
    newer.title = QStringLiteral("newer");
    newer.changedDate = nextEditTime();
    QVTask other = newTask(QStringLiteral("other"), project.uuid);
    QVTask otherNewer = other;
    otherNewer.title = QStringLiteral("newer");
    otherNewer.changedDate = nextEditTime();

    QVFolder x;
    x.uuid = newUuid();
    x.title = QStringLiteral("X");
    x.changedDate = nextEditTime();
    QVFolder p = x;
    p.uuid = newUuid();
    p.title = QStringLiteral("P");
    a->save(x);
    a->save(p);
    // P moves under X first; then X under P would make a loop, so X's parent is repaired away.
    QVFolder movedP = p;
    movedP.parentUuid = x.uuid;
    movedP.changedDate = nextEditTime();
    QVFolder movedX = x;
    movedX.parentUuid = p.uuid;
    movedX.changedDate = nextEditTime();

    apply({ { QStringLiteral("folders"), QJsonArray { record(movedP), record(movedX) } },
            { QStringLiteral("tasks"),
              QJsonArray { record(older), record(newer), record(otherNewer), record(other) } } });

    EXPECT_EQ(a->get<QVTask>(older.uuid)->title, QStringLiteral("newer"));
    EXPECT_EQ(a->get<QVTask>(other.uuid)->title, QStringLiteral("newer"));
    EXPECT_EQ(await(a->database->getAllObjects<QVTask>({ QVObjectState::active })).size(), 2);
    EXPECT_EQ(a->get<QVFolder>(p.uuid)->parentUuid, x.uuid);
    const QVFolder storedX = *a->get<QVFolder>(x.uuid);
    EXPECT_EQ(storedX.parentUuid, std::nullopt);
    EXPECT_FALSE(storedX.isSynced);
}

// A received object is written as the columns that differ from its stored row: an unchanged copy
// writes nothing (its links neither), yet its flags and attachment links still follow the record.
TEST_F(ServerDataTest, AReceivedObjectWritesOnlyWhatDiffersFromItsStoredRow)
{
    const QStringList watched = { "title", "state", "parent_id", "changed_date", "is_synced", "sync_fields" };
    std::vector<SqlStatement> setup = {
        { QStringLiteral("CREATE TABLE qv_test_writes (what TEXT UNIQUE)"), {} },
        { QStringLiteral("CREATE TRIGGER qv_test_links AFTER DELETE ON "
                         "Contexts_Tasks BEGIN INSERT OR IGNORE INTO qv_test_writes "
                         "VALUES ('links'); END"),
          {} }
    };
    for (const QString &column : watched)
        setup.push_back(
            { QStringLiteral("CREATE TRIGGER qv_test_%1 AFTER UPDATE OF %1 ON Task BEGIN INSERT OR IGNORE "
                             "INTO qv_test_writes VALUES ('%1'); END")
                  .arg(column),
              {} });
    await(a->database->executor().batch(std::move(setup)));
    const auto takeWrites = [this] {
        QStringList writes;
        for (const QVariantMap &row : await(
                 a->database->executor().rawQuery({ QStringLiteral("SELECT what FROM qv_test_writes"), {} })))
            writes.append(row.value(QStringLiteral("what")).toString());
        await(a->database->executor().batch({ { QStringLiteral("DELETE FROM qv_test_writes"), {} } }));
        writes.sort();
        return writes;
    };

    const QVProject home = newProject(QStringLiteral("Home"));
    const QVProject work = newProject(QStringLiteral("Work"));
    a->save(home);
    a->save(work);
    QStringList contexts;
    for (const char *title : { "@desk", "@phone" }) {
        QVContext context;
        context.uuid = newUuid();
        context.title = QLatin1String(title);
        context.changedDate = nextEditTime();
        a->save(context);
        contexts.append(context.uuid);
    }
    QVResource resource(QVResourceType::file, nextEditTime(), QStringLiteral("{}"), std::nullopt);
    resource.uuid = newUuid();
    const qint64 resourceId = a->save(resource);

    struct Case
    {
        const char *name;
        std::function<void(QVTask &local, QVTask &received)> change;
        QStringList writes;
    };
    const Case cases[] = {
        { "the same copy", [](QVTask &, QVTask &) {}, {} },
        { "a new title",
          [this](QVTask &, QVTask &received) {
              received.title = QStringLiteral("new");
              received.changedDate = nextEditTime();
          },
          { "changed_date", "title" } },
        { "the same values over an older edit not sent yet",
          [this](QVTask &local, QVTask &received) {
              local.isSynced = false;
              local.syncFields = { QStringLiteral("uuid"), QStringLiteral("title") };
              received.changedDate = nextEditTime();
          },
          { "changed_date", "is_synced", "sync_fields" } },
        { "its contexts in the other order",
          [&contexts](QVTask &, QVTask &received) {
              received.contextUuids = { contexts[1], contexts[0] };
          },
          { "links" } },
        { "another project",
          [&work](QVTask &, QVTask &received) { received.parentUuid = work.uuid; },
          { "parent_id" } },
        { "completed",
          [&](QVTask &, QVTask &received) {
              received.state = QVObjectState::completed;
              received.completionDate = received.changedDate;
          },
          { "state" } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QVTask local = newTask(QStringLiteral("File taxes"), home.uuid);
        local.contextUuids = contexts;
        local.isSynced = true;
        QVTask received = local;
        c.change(local, received);
        const qint64 taskId = a->save(local);
        await(a->database->saveResourceRelation(taskId, QVObjectType::task, resourceId));
        takeWrites();

        // The record also lists no attachment: the link goes, by the id of the row it did not write.
        QJsonObject json = record(received);
        json.insert(QStringLiteral("resources"), QJsonArray {});
        apply({ { QStringLiteral("tasks"), QJsonArray { json } } });

        EXPECT_EQ(takeWrites(), c.writes);
        const QVTask stored = *a->get<QVTask>(local.uuid);
        EXPECT_EQ(stored.title, received.title);
        EXPECT_EQ(stored.state, received.state);
        EXPECT_EQ(stored.parentUuid, received.parentUuid);
        EXPECT_EQ(stored.contextUuids, received.contextUuids);
        EXPECT_EQ(stored.changedDate, received.changedDate);
        EXPECT_TRUE(stored.isSynced);
        EXPECT_TRUE(stored.syncFields.isEmpty());
        EXPECT_TRUE(await(a->database->getResourcesByParent(taskId, QVObjectType::task)).isEmpty());
    }
}

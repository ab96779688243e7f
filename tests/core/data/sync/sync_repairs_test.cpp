#include "core/data/repository/context_data_repository.h"
#include "core/data/repository/project_data_repository.h"
#include "core/domain/sync/server_clock.h"
#include "support/sync_fixture.h"

using testing_support::await;

namespace {

// The repositories stamp their saves with the present: the versions they replace must be older.
template<typename T> T past(T object, int seconds)
{
    object.creationDate = object.changedDate = QDateTime::currentDateTimeUtc().addSecs(-seconds);
    return object;
}

} // namespace

// One device deletes a context or a project while the other links a task to it or adds a task to
// it. The service refuses the task; the repair runs the cascades of the deletion on the second
// device, so the next send is taken and both devices agree.
TEST_F(SyncTest, ARefusedLinkToADeletedContextOrProjectIsRepairedWithItsCascades)
{
    server->setRefuseDeadLinks(true);
    QVContext context;
    context.uuid = newUuid();
    context.title = QStringLiteral("@errands");
    a->save(past(context, 60));
    const QVProject project = past(newProject(QStringLiteral("Garden")), 60);
    a->save(project);
    const QVTask linked = past(newTask(QStringLiteral("Buy seeds"), project.uuid), 60);
    a->save(linked);
    a->sync();
    b->sync();

    // A deletes the context and the project through the repositories, with their cascades.
    QVContext deletedContext = *a->get<QVContext>(context.uuid);
    deletedContext.state = QVObjectState::deleted;
    await(ContextDataRepository(a->database, ServerClock(a->config)).saveContext(deletedContext));
    QVProject deletedProject = *a->get<QVProject>(project.uuid);
    deletedProject.state = QVObjectState::deleted;
    await(
        ProjectDataRepository(a->database, ServerClock(a->config)).saveProject(deletedProject, std::nullopt));
    a->sync();

    // B, not yet told, links the task to the context and adds a task to the project.
    QVTask link = past(edited(*b->get<QVTask>(linked.uuid)), 30);
    link.contextUuids = { context.uuid };
    b->save(link);
    const QVTask added = past(newTask(QStringLiteral("Plant bulbs"), project.uuid), 30);
    b->save(added);
    EXPECT_NO_THROW(b->sync());
    a->sync();
    b->sync();

    EXPECT_TRUE(b->get<QVTask>(linked.uuid)->contextUuids.isEmpty());
    EXPECT_EQ(b->get<QVTask>(added.uuid)->state, QVObjectState::deleted);
    EXPECT_EQ(server->record(kEmail, QStringLiteral("tasks"), added.uuid)->value("state").toInt(),
              int(QVObjectState::deleted));
    EXPECT_TRUE(
        server->record(kEmail, QStringLiteral("tasks"), linked.uuid)->value("contexts").toArray().isEmpty());
    expectConverged();
}

// The clock repair asks the server's time and then moves the change date: an edit made while
// that request was under way is what gets the new date and goes out, not the copy read before.
TEST_F(SyncTest, TheClockRepairKeepsAnEditMadeWhileTheServerTimeWasAsked)
{
    const QVProject project = past(newProject(QStringLiteral("Home")), 60);
    a->save(project);
    const QVTask task = past(newTask(QStringLiteral("Call plumber"), project.uuid), 60);
    a->save(task);
    a->sync();

    QVTask before = past(edited(*a->get<QVTask>(task.uuid)), 30);
    before.title = QStringLiteral("before");
    a->save(before);
    server->refuseNext(QStringLiteral("tasks"), task.uuid, QStringLiteral("tasks"),
                       QJsonObject { { QStringLiteral("error"), 3 }, { QStringLiteral("uuid"), task.uuid } });
    bool edited_ = false;
    server->setRequestHook([&](const fake_cloud::RecordedRequest &request) {
        if (edited_ || !request.path.endsWith(QStringLiteral("get_server_time/")))
            return;
        edited_ = true;
        QVTask during = past(edited(*a->get<QVTask>(task.uuid)), 20);
        during.title = QStringLiteral("during");
        a->save(during);
    });
    a->sync();
    server->setRequestHook({});
    ASSERT_TRUE(edited_);

    EXPECT_EQ(a->get<QVTask>(task.uuid)->title, QStringLiteral("during"));
    a->sync();
    b->sync();
    EXPECT_EQ(b->get<QVTask>(task.uuid)->title, QStringLiteral("during"));
    expectConverged();
}

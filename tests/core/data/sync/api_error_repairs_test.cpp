#include "core/data/sync/api_error_handler.h"
#include "support/sync_fixture.h"

using testing_support::await;

namespace {

QCoro::Task<> done()
{
    co_return;
}

} // namespace

// Every repair code for a refused task whose project and context were deleted on another device
// and arrived here as deleted (the download writes them without cascades). The repairs that save
// the project or the context run their cascades: the task is deleted with its project, its link
// to the deleted context goes.
TEST_F(SyncTest, EveryRepairCodeOnATaskWithADeletedProjectAndContext)
{
    struct Case
    {
        int code;
        bool extraSend;
        QVObjectState taskState;
        bool taskSynced;
        bool linkKept;
        bool projectSynced;
        bool contextSynced;
        const char *service; // the service the repair asks: "refetch", "time" or none
    };
    const Case cases[] = {
        { 0, false, QVObjectState::active, true, true, true, true, "refetch" },
        { 1, true, QVObjectState::active, true, true, false, true, nullptr },
        { 2, true, QVObjectState::deleted, false, true, false, true, nullptr },
        { 3, true, QVObjectState::active, true, true, true, true, "time" },
        { 4, true, QVObjectState::active, true, true, true, false, nullptr },
        { 5, true, QVObjectState::active, false, false, true, false, nullptr },
        { 6, true, QVObjectState::active, true, true, true, true, nullptr },
        { 7, false, QVObjectState::active, true, true, true, true, nullptr },
        { 8, true, QVObjectState::active, false, true, true, true, nullptr },
        { 9, true, QVObjectState::active, false, true, true, true, nullptr },
        { 10, true, QVObjectState::active, false, true, true, true, nullptr },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        QVProject project = newProject(QStringLiteral("Gone"));
        project.state = QVObjectState::deleted;
        project.isSynced = true;
        a->save(project);
        QVContext context;
        context.uuid = newUuid();
        context.title = QStringLiteral("@gone");
        context.state = QVObjectState::deleted;
        context.changedDate = nextEditTime();
        context.isSynced = true;
        a->save(context);
        QVTask task = newTask(QStringLiteral("Still here"), project.uuid);
        task.contextUuids = { context.uuid };
        task.isSynced = true;
        a->save(task);

        QStringList asked;
        ApiErrorHandler::Dependencies services;
        services.refetch = [&asked](QVObjectType, QString) {
            asked.append(QStringLiteral("refetch"));
            return done();
        };
        services.requestServerTime = [&asked] {
            asked.append(QStringLiteral("time"));
            return done();
        };
        ApiErrorHandler handler(a->database, a->config, services);
        const QJsonObject contextRef { { QStringLiteral("uuid"), context.uuid } };
        const QJsonObject entry { { QStringLiteral("error"), c.code },
                                  { QStringLiteral("uuid"), task.uuid },
                                  { QStringLiteral("missing_context"), contextRef },
                                  { QStringLiteral("dead_context"), contextRef } };
        const ErrorHandlerResult result =
            await(handler.handle(QJsonObject { { QStringLiteral("tasks"), QJsonArray { entry } } }));

        EXPECT_EQ(result.extraSendRequired, c.extraSend);
        const QVTask repaired = *a->get<QVTask>(task.uuid);
        EXPECT_EQ(repaired.state, c.taskState);
        EXPECT_EQ(repaired.isSynced, c.taskSynced);
        EXPECT_EQ(repaired.contextUuids.contains(context.uuid), c.linkKept);
        EXPECT_EQ(a->get<QVProject>(project.uuid)->isSynced, c.projectSynced);
        EXPECT_EQ(a->get<QVContext>(context.uuid)->isSynced, c.contextSynced);
        EXPECT_EQ(asked, c.service ? QStringList { QLatin1String(c.service) } : QStringList {});
        // Whatever a repair wrote is among what the run announces at its end.
        EXPECT_TRUE(result.written.isMany(QVObjectType::task));
        EXPECT_TRUE(c.projectSynced || result.written.isMany(QVObjectType::project));
        EXPECT_TRUE(c.contextSynced || result.written.isMany(QVObjectType::context));
    }
}

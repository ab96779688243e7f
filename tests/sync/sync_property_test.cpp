#include "sync/sync_fixture.h"

#include <random>

// Random edits on two devices with runs in between (seeded, so a failure repeats): after the last
// runs both devices and the service hold the same data and nothing waits for upload.
TEST_F(SyncTest, RandomEditsOnTwoDevicesAlwaysConverge)
{
    // More cases by hand: QV_SYNC_PROPERTY_CASES=1000; one case: QV_SYNC_PROPERTY_SEED=n.
    const int cases = qEnvironmentVariableIntValue("QV_SYNC_PROPERTY_CASES") > 0
        ? qEnvironmentVariableIntValue("QV_SYNC_PROPERTY_CASES")
        : 60;
    const int onlySeed = qEnvironmentVariableIntValue("QV_SYNC_PROPERTY_SEED");
    constexpr int kSteps = 10;
    for (int seed = onlySeed > 0 ? onlySeed : 1; seed <= (onlySeed > 0 ? onlySeed : cases); ++seed) {
        SCOPED_TRACE(seed);
        const QString email = QStringLiteral("case%1@example.org").arg(seed);
        const QString caseToken = server->addAccount(email, kPassword);
        a = std::make_unique<SyncClient>();
        b = std::make_unique<SyncClient>();
        a->signIn(email, caseToken);
        b->signIn(email, caseToken);
        std::mt19937 random(seed);
        const auto pick = [&random](int count) {
            return int(std::uniform_int_distribution<int>(0, count - 1)(random));
        };

        const QVProject first = newProject(QStringLiteral("P0"));
        a->save(first);
        for (int step = 0; step < kSteps; ++step) {
            SyncClient &client = pick(2) == 0 ? *a : *b;
            const QList<QVProject> projects = client.all<QVProject>();
            const QList<QVTask> tasks = client.all<QVTask>();
            const int action = pick(7);
            if (action == 0 || tasks.isEmpty()) {
                if (!projects.isEmpty())
                    client.save(
                        newTask(QStringLiteral("T%1").arg(step), projects[pick(int(projects.size()))].uuid));
            } else if (action == 1) {
                QVTask task = edited(tasks[pick(int(tasks.size()))]);
                task.title = QStringLiteral("renamed %1").arg(step);
                client.save(task);
            } else if (action == 2) {
                QVTask task = edited(tasks[pick(int(tasks.size()))]);
                task.state = QVObjectState::deleted;
                client.save(task);
            } else if (action == 3 && !projects.isEmpty()) {
                QVTask task = edited(tasks[pick(int(tasks.size()))]);
                task.parentUuid = projects[pick(int(projects.size()))].uuid;
                client.save(task);
            } else if (action == 4) {
                QVTask task = edited(tasks[pick(int(tasks.size()))]);
                task.state = QVObjectState::completed;
                task.completionDate = task.changedDate;
                client.save(task);
            } else if (action == 5) {
                client.save(newProject(QStringLiteral("P%1").arg(step)));
            } else {
                client.sync();
            }
        }
        a->sync();
        b->sync();
        a->sync();

        EXPECT_EQ(digest(a->all<QVTask>()), digest(b->all<QVTask>()));
        EXPECT_EQ(digest(a->all<QVProject>()), digest(b->all<QVProject>()));
        QMap<QString, QString> serverTasks;
        for (const QJsonValue &value : server->collection(email, QStringLiteral("tasks"))) {
            const QJsonObject record = value.toObject();
            serverTasks.insert(record.value(QStringLiteral("uuid")).toString(),
                               record.value(QStringLiteral("title")).toString() + QLatin1Char('|') +
                                   QString::number(record.value(QStringLiteral("state")).toInt()) +
                                   QLatin1Char('|') + record.value(QStringLiteral("parent")).toString());
        }
        EXPECT_EQ(digest(a->all<QVTask>()), serverTasks);
        EXPECT_TRUE(a->unsynced<QVTask>().isEmpty());
        EXPECT_TRUE(b->unsynced<QVTask>().isEmpty());
        EXPECT_TRUE(a->unsynced<QVProject>().isEmpty());
        if (HasFailure())
            break;
    }
}

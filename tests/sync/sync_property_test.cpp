/*
 * Checks by random trial that two devices syncing through one service end with equal data. Each
 * seed gets its own account and two new clients, makes a short series of random edits and sync
 * runs, then syncs both and compares digests of what they hold.
 */
#include "sync/sync_fixture.h"

#include <random>

// Random edits on two new devices of a new account with runs in between (each case seeded, so a
// failure repeats): after the closing runs both devices and the service hold the same data and
// nothing waits for upload.
TEST_F(SyncTest, RandomEditsOnTwoDevicesAlwaysConverge)
{
    // More cases by hand: QV_SYNC_PROPERTY_CASES=1000.
    const int cases = qEnvironmentVariableIntValue("QV_SYNC_PROPERTY_CASES") > 0
        ? qEnvironmentVariableIntValue("QV_SYNC_PROPERTY_CASES")
        : 200;
    constexpr int kSteps = 8;
    for (int seed = 1; seed <= cases; ++seed) {
        SCOPED_TRACE(seed);
        const QString email = QStringLiteral("case%1@example.org").arg(seed);
        // The server is kept across cases, so a separate account keeps one seed's data out of the
        // next.
        const QString caseToken = server->addAccount(email, kPassword);
        a = std::make_unique<SyncClient>();
        b = std::make_unique<SyncClient>();
        a->signIn(email, caseToken);
        b->signIn(email, caseToken);
        a->save(newProject(QStringLiteral("P0")));
        // Every choice of a case draws from this generator, so adding or removing a pick changes
        // all later choices for the same seed.
        std::mt19937 random(seed);
        const auto pick = [&random](qsizetype count) {
            return int(std::uniform_int_distribution<qsizetype>(0, count - 1)(random));
        };
        for (int step = 0; step < kSteps; ++step) {
            SyncClient &client = pick(2) == 0 ? *a : *b;
            // Read from the chosen client's own data, which may lag behind the other's; that is
            // how both come to edit the same task differently.
            const QList<QVProject> projects = client.all<QVProject>();
            const QList<QVTask> tasks = client.all<QVTask>();
            const int action = pick(8);
            // A client without tasks creates one whatever was drawn, so the pick from `tasks`
            // below has something to choose from.
            if (action == 0 || tasks.isEmpty()) {
                client.save(newTask(QStringLiteral("T%1.%2").arg(seed).arg(step),
                                    projects[pick(projects.size())].uuid));
                continue;
            }
            QVTask task = edited(tasks[pick(tasks.size())]);
            if (action == 1) {
                task.title = QStringLiteral("renamed %1.%2").arg(seed).arg(step);
            } else if (action == 2) {
                task.state = QVObjectState::deleted;
            } else if (action == 3) {
                task.parentUuid = projects[pick(projects.size())].uuid;
            } else if (action == 4) {
                task.state = QVObjectState::completed;
                task.completionDate = task.changedDate;
            } else if (action == 5) {
                client.save(newProject(QStringLiteral("P%1.%2").arg(seed).arg(step)));
                continue;
            } else {
                // Actions 6 and 7 both land here, so with tasks present a step is a sync run in 2
                // of 8 draws.
                client.sync();
                continue;
            }
            // Only the task edits, actions 1 to 4, get this far; the other branches have already
            // continued.
            client.save(task);
        }
        // The first run sends the first device's edits, the second fetches them and sends the
        // other device's, and the third brings those back to the first.
        a->sync();
        b->sync();
        a->sync();

        EXPECT_EQ(digest(a->all<QVTask>()), digest(b->all<QVTask>()));
        EXPECT_EQ(digest(a->all<QVTask>()), serverDigest(QStringLiteral("tasks"), email));
        EXPECT_EQ(digest(a->all<QVProject>()), digest(b->all<QVProject>()));
        EXPECT_TRUE(a->unsynced<QVTask>().isEmpty());
        EXPECT_TRUE(b->unsynced<QVTask>().isEmpty());
        EXPECT_TRUE(a->unsynced<QVProject>().isEmpty());
        // EXPECT does not leave the loop, so this stops at the first failing seed, which
        // SCOPED_TRACE names in the message.
        if (HasFailure())
            break;
    }
}

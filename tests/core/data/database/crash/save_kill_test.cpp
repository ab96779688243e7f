// Kills a child in the middle of a stream of saves, again and again on the same file, and checks
// after every kill that the file is sound and holds exactly what the child reported as committed
// (the save it had begun either whole or not at all).
#include "child_launcher.h"
#include "core/data/datasource/database_data_source.h"
#include "database_checks.h"
#include "support/test_support.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QRandomGenerator>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <sys/wait.h>

using testing_support::await;

namespace {

int killCount()
{
    const int count = qEnvironmentVariableIntValue("QV_CRASH_KILLS");
    return count > 0 ? count : 100;
}

quint32 firstSeed()
{
    bool ok = false;
    const quint32 seed = qEnvironmentVariable("QV_CRASH_SEED").toUInt(&ok);
    return ok ? seed : 1;
}

} // namespace

TEST(SaveKillTest, CommittedSavesSurviveKills)
{
    // A kill leaves the page cache alone, so the file may live in memory, where a sync costs little.
    QTemporaryDir folder(
        QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/qv-crash-XXXXXX") : QString());
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("quorvel_2.db"));
    // The parent's own connection reads what each child left; the integrity checks open the file
    // afresh every time.
    auto source = std::make_shared<DatabaseDataSource>(path);
    await(source->init());
    crash::ChildLauncher launcher;
    ASSERT_TRUE(launcher.start());

    const int kills = killCount();
    const quint32 seed = firstSeed();
    QRandomGenerator random(seed);
    QList<std::pair<crash::CrashModel, crash::CrashModel>> rounds; // (committed, everything named)
    int committed = 0;
    int inFlightLanded = 0;
    int inFlightAbsent = 0;
    QElapsedTimer timer;
    timer.start();
    for (int kill = 0; kill < kills; ++kill) {
        const quint32 childSeed = seed * 100000 + quint32(kill);
        const crash::ChildRun run =
            launcher.run(QStringLiteral("save %1 %2").arg(childSeed).arg(path), random.bounded(200000));
        ASSERT_TRUE(run.ready) << "child " << childSeed << ": "
                               << run.otherLines.join(QLatin1Char('\n')).toStdString();
        ASSERT_TRUE(WIFSIGNALED(run.exitStatus) && WTERMSIG(run.exitStatus) == SIGKILL)
            << "child " << childSeed << " ended by itself: " << run.exitStatus << " "
            << run.otherLines.join(QLatin1Char('\n')).toStdString();

        const qint64 killedAt = timer.elapsed();
        ASSERT_EQ(crash::integrityCheck(path), QStringList { QStringLiteral("ok") }) << "child " << childSeed;
        ASSERT_EQ(crash::foreignKeyCheck(path), QStringList()) << "child " << childSeed;

        if (qEnvironmentVariableIsSet("QV_CRASH_VERBOSE"))
            std::printf("round %d: killed at %lld, checked at %lld ms, %d committed, %s\n", kill, killedAt,
                        qint64(timer.elapsed()), int(run.committed.size()),
                        qPrintable(run.otherLines.join(QLatin1Char(' '))));
        crash::CrashModel before;
        for (const crash::CrashOp &op : run.committed)
            before.apply(op);
        crash::CrashModel after = before;
        if (run.inFlight)
            after.apply(*run.inFlight);
        committed += int(run.committed.size());

        const QString withoutInFlight = before.compare(source, after);
        if (withoutInFlight.isEmpty()) {
            ++inFlightAbsent;
            rounds.append({ before, after });
        } else {
            const QString withInFlight = after.compare(source, after);
            ASSERT_TRUE(run.inFlight && withInFlight.isEmpty())
                << "child " << childSeed << " killed during \""
                << (run.inFlight ? run.inFlight->toLine().toStdString() : std::string("nothing"))
                << "\": without it: " << withoutInFlight.toStdString()
                << "; with it: " << withInFlight.toStdString();
            ++inFlightLanded;
            rounds.append({ after, after });
        }
    }

    // Nothing a later child did disturbed what an earlier one committed.
    for (const auto &[expected, universe] : std::as_const(rounds))
        EXPECT_EQ(expected.compare(source, universe), QString());
    await(source->close());
    std::printf(
        "[ crash ] %d kills, %d committed saves checked, killed save whole: %d, absent: %d, %lld ms\n", kills,
        committed, inFlightLanded, inFlightAbsent, qint64(timer.elapsed()));
}

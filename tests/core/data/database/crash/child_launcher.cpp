/*
 * Talks to a launcher process through its pipes: sends one command line for each run and turns the
 * lines that come back into a ChildRun. `start` has to succeed before `run`. Output gathers in
 * `m_buffer`, which `nextLine` cuts into lines, and `run` reads up to the exit line so that the
 * next run does not begin with leftovers.
 */
#include "child_launcher.h"

#include "crash_child.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QElapsedTimer>
#include <QtCore/QThread>

#include <csignal>

namespace crash {

ChildLauncher::ChildLauncher()
{
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // A small quarantine and short allocation stacks make a child quicker to start and to tear
    // down; the children still run with every check of the sanitizers.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString asan = environment.value(QStringLiteral("ASAN_OPTIONS"));
    // Options already set are kept: `a=1` becomes
    // `a=1:quarantine_size_mb=8:malloc_context_size=8`.
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       asan + (asan.isEmpty() ? QString() : QStringLiteral(":")) +
                           QStringLiteral("quarantine_size_mb=8:malloc_context_size=8"));
    m_process.setProcessEnvironment(environment);
}

ChildLauncher::~ChildLauncher()
{
    if (m_process.state() != QProcess::NotRunning) {
        // Closing the channel is the end of input at which the launcher's loop returns; the kill
        // is only for a launcher still running after ten seconds.
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(10000))
            m_process.kill();
    }
}

bool ChildLauncher::start()
{
    m_process.start(QCoreApplication::applicationFilePath(), { QString::fromLatin1(launcherArgument) });
    return m_process.waitForStarted(10000);
}

QByteArray ChildLauncher::nextLine(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        const qsizetype end = m_buffer.indexOf('\n');
        if (end >= 0) {
            const QByteArray line = m_buffer.left(end);
            m_buffer.remove(0, end + 1);
            return line;
        }
        // Checked after the search, so complete lines already in the buffer are still handed out
        // once the process has ended. An empty result tells the caller to give up.
        if (deadline.hasExpired() || m_process.state() == QProcess::NotRunning)
            return {};
        // The parent's event loop keeps running: the fake cloud service of the sync mode lives here.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (m_process.bytesAvailable() > 0 || m_process.waitForReadyRead(1))
            m_buffer += m_process.readAll();
    }
}

ChildRun ChildLauncher::run(const QString &command, qint64 killAfterUs)
{
    ChildRun result;
    m_process.write(command.toUtf8() + '\n');
    m_process.waitForBytesWritten(5000);

    std::optional<qint64> pid;
    QList<std::pair<int, CrashOp>> begun;
    // Pairs each begun save with its commit by number: "B 7 ..." has its second space at index 3,
    // so the number is "7" and the operation starts at index 4. A later "C 7" then moves that
    // operation to `committed`.
    const auto take = [&](const QByteArray &line) {
        if (line.startsWith("pid "))
            pid = line.mid(4).toLongLong();
        else if (line == "ready")
            result.ready = true;
        else if (line.startsWith("B ")) {
            const qsizetype space = line.indexOf(' ', 2);
            const std::optional<CrashOp> op = CrashOp::fromLine(QString::fromUtf8(line.mid(space + 1)));
            if (op)
                begun.append({ line.mid(2, space - 2).toInt(), *op });
            else
                result.otherLines.append(QString::fromUtf8(line));
        } else if (line.startsWith("C ")) {
            const int number = line.mid(2).toInt();
            for (const auto &[n, op] : std::as_const(begun))
                if (n == number)
                    result.committed.append(op);
        } else if (!line.startsWith("exit "))
            result.otherLines.append(QString::fromUtf8(line));
    };

    // Until the child is ready, then for the chosen time, keep reading what it reports.
    while (!(pid && result.ready)) {
        const QByteArray line = nextLine(30000);
        // An exit line here means the child ended, or could not be forked, before it was ready, so
        // there is nothing to kill.
        if (line.isEmpty() || line.startsWith("exit ")) {
            result.exitStatus = line.isEmpty() ? -1 : line.mid(5).toInt();
            return result;
        }
        take(line);
    }
    QElapsedTimer clock;
    clock.start();
    while (clock.nsecsElapsed() / 1000 < killAfterUs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        if (m_process.bytesAvailable() > 0)
            m_buffer += m_process.readAll();
        // Each pass sleeps at least a little, so the kill may come slightly late but not early.
        QThread::usleep(100);
    }
    ::kill(pid_t(*pid), SIGKILL);
    // What the child wrote before it died is still in the pipe ahead of the exit line, so reading
    // on picks up its last commits.
    for (;;) {
        const QByteArray line = nextLine(30000);
        if (line.isEmpty()) {
            result.exitStatus = -1;
            break;
        }
        if (line.startsWith("exit ")) {
            result.exitStatus = line.mid(5).toInt();
            break;
        }
        take(line);
    }
    // With five saves begun and four committed, the fifth was in flight.
    if (!begun.isEmpty() && result.committed.size() < begun.size())
        result.inFlight = begun.last().second;
    return result;
}

} // namespace crash

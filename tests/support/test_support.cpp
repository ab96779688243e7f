/*
 * Waits for asynchronous work by running Qt's event loop from inside the test, and gives test
 * programs folders of their own. A captured coroutine stores its outcome and sets a flag, and
 * runUntil processes events until that flag is set or the time-out throws. waitUntil polls a
 * condition instead and reports a time-out as false; settle builds on it.
 */
#include "test_support.h"

#include "core/presentation/widgets/delayed_call.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtTest/QAbstractItemModelTester>
#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>

namespace testing_support {

namespace {
int awaitTimeoutMs = 30000;
} // namespace

int setAwaitTimeoutMs(int timeoutMs)
{
    // runUntil takes its deadline when it starts, so a new value does not move that of a wait
    // already under way. The old value is returned so that a test can put it back.
    return std::exchange(awaitTimeoutMs, timeoutMs);
}

namespace detail {
// Both parameters are taken by value and live in the coroutine's frame, so the outcome remains
// valid if the waiting call has already given up.
QCoro::Task<> captureVoid(QCoro::Task<> task, std::shared_ptr<Outcome<bool>> outcome)
{
    try {
        co_await std::move(task);
    } catch (...) {
        // Kept for await to rethrow in the test, as nothing awaits this coroutine itself.
        outcome->error = std::current_exception();
    }
    outcome->done = true;
}

void runUntil(const bool &done, const char *file, int line)
{
    if (done)
        return;
    const QDeadlineTimer deadline(awaitTimeoutMs);
    // Wakes the loop now and then, so the deadline is seen even when nothing else happens.
    QTimer wake;
    wake.start(100);
    while (!done) {
        // With the 100 ms timer, a 30000 ms limit is noticed at about 30100 ms at the latest,
        // unless a handler runs longer.
        if (deadline.hasExpired())
            throw std::runtime_error(QStringLiteral("The task awaited at %1:%2 did not finish within %3 ms")
                                         .arg(QString::fromUtf8(file))
                                         .arg(line)
                                         .arg(awaitTimeoutMs)
                                         .toStdString());
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}
} // namespace detail

bool waitUntil(const std::function<bool()> &condition, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    // The condition is checked before the deadline, so one that already holds succeeds even with a
    // time-out of 0.
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // processEvents returns at once when nothing is pending; the pause keeps the loop from
        // spinning.
        QThread::msleep(1);
    }
    return true;
}

bool settle(const std::function<bool()> &condition, int timeoutMs)
{
    // An empty condition is tested first, because calling an empty std::function throws.
    return waitUntil([&condition] { return delayed_call::pending() == 0 && (!condition || condition()); },
                     timeoutMs);
}

TempFolder::TempFolder()
{
    if (!m_dir.isValid())
        ADD_FAILURE() << "cannot create a temporary folder";
}

OwnUserFolders::OwnUserFolders()
{
    // Runs in main before GoogleTest is set up, so the program ends here instead of failing a
    // test.
    if (!m_dir.isValid())
        qFatal("cannot create the test program's own user folders");
    const QString root = m_dir.path();
    // The runtime folder is the temporary folder itself: it must belong to the user alone (0700).
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(root));
    const std::pair<const char *, const char *> folders[] = {
        { "HOME", "home" },
        { "XDG_DATA_HOME", "data" },
        { "XDG_CONFIG_HOME", "config" },
        { "XDG_CACHE_HOME", "cache" },
        { "XDG_STATE_HOME", "state" },
    };
    for (const auto &[variable, name] : folders) {
        const QString path = QDir(root).filePath(QString::fromLatin1(name));
        QDir().mkpath(path);
        qputenv(variable, QFile::encodeName(path));
    }
}

std::unique_ptr<QAbstractItemModelTester> checkModel(QAbstractItemModel *model)
{
    // The checks last only as long as the caller keeps the returned object.
    return std::make_unique<QAbstractItemModelTester>(model,
                                                      QAbstractItemModelTester::FailureReportingMode::Fatal);
}

QString screenshotFolder()
{
    const QString folder = QDir(QStringLiteral(QV_SOURCE_DIR)).filePath(QStringLiteral("build/screenshots"));
    QDir().mkpath(folder);
    return folder;
}

} // namespace testing_support

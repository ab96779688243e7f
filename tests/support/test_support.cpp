#include "test_support.h"

#include "core/presentation/widgets/delayed_call.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QDir>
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
    return std::exchange(awaitTimeoutMs, timeoutMs);
}

namespace detail {
QCoro::Task<> captureVoid(QCoro::Task<> task, std::shared_ptr<Outcome<bool>> outcome)
{
    try {
        co_await std::move(task);
    } catch (...) {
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
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

bool settle(const std::function<bool()> &condition, int timeoutMs)
{
    return waitUntil([&condition] { return delayed_call::pending() == 0 && (!condition || condition()); },
                     timeoutMs);
}

TempFolder::TempFolder()
{
    if (!m_dir.isValid())
        ADD_FAILURE() << "cannot create a temporary folder";
}

std::unique_ptr<QAbstractItemModelTester> checkModel(QAbstractItemModel *model)
{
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

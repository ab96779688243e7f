#include "support/test_support.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QDir>
#include <QtCore/QThread>
#include <QtTest/QAbstractItemModelTester>
#include <gtest/gtest.h>

namespace testing_support {

namespace detail {
QCoro::Task<> captureVoid(QCoro::Task<> task, std::exception_ptr *error, bool *done)
{
    try {
        co_await std::move(task);
    } catch (...) {
        *error = std::current_exception();
    }
    *done = true;
}

void runUntil(const bool &done)
{
    while (!done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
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

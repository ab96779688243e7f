#pragma once

#include <QtCore/QString>
#include <QtCore/QTemporaryDir>
#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

class QAbstractItemModel;
class QAbstractItemModelTester;

namespace testing_support {

namespace detail {
template<typename T>
QCoro::Task<> capture(QCoro::Task<T> task, std::optional<T> *result, std::exception_ptr *error, bool *done)
{
    try {
        result->emplace(co_await std::move(task));
    } catch (...) {
        *error = std::current_exception();
    }
    *done = true;
}

QCoro::Task<> captureVoid(QCoro::Task<> task, std::exception_ptr *error, bool *done);
void runUntil(const bool &done);
} // namespace detail

// Runs `task` to completion on the test's event loop and returns its result or rethrows its
// exception. (QCoro::waitFor loses exceptions.)
template<typename T> T await(QCoro::Task<T> &&task)
{
    std::optional<T> result;
    std::exception_ptr error;
    bool done = false;
    detail::capture<T>(std::move(task), &result, &error, &done);
    detail::runUntil(done);
    if (error)
        std::rethrow_exception(error);
    return std::move(*result);
}

inline void await(QCoro::Task<> &&task)
{
    std::exception_ptr error;
    bool done = false;
    detail::captureVoid(std::move(task), &error, &done);
    detail::runUntil(done);
    if (error)
        std::rethrow_exception(error);
}

// Processes events until `condition` holds or `timeoutMs` passed; returns whether it holds.
bool waitUntil(const std::function<bool()> &condition, int timeoutMs = 5000);

// A temporary folder that is removed with the object.
class TempFolder
{
public:
    TempFolder();
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }
    // A fresh database file name inside the folder.
    QString databasePath() const { return filePath(QStringLiteral("test.db")); }

private:
    QTemporaryDir m_dir;
};

// Attaches Qt's model checker to `model`; failures of the model fail the test.
std::unique_ptr<QAbstractItemModelTester> checkModel(QAbstractItemModel *model);

// Where the build writes screenshots for people to look at (build/screenshots/).
QString screenshotFolder();

} // namespace testing_support

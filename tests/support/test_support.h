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
// What a captured task leaves behind; shared with the task, which may outlive a failed wait.
template<typename T> struct Outcome
{
    std::optional<T> result;
    std::exception_ptr error;
    bool done = false;
};

template<typename T> QCoro::Task<> capture(QCoro::Task<T> task, std::shared_ptr<Outcome<T>> outcome)
{
    try {
        outcome->result.emplace(co_await std::move(task));
    } catch (...) {
        outcome->error = std::current_exception();
    }
    outcome->done = true;
}

QCoro::Task<> captureVoid(QCoro::Task<> task, std::shared_ptr<Outcome<bool>> outcome);
// Processes events until `done`; after the deadline throws an error naming the awaiting call.
void runUntil(const bool &done, const char *file, int line);
} // namespace detail

// How long `await` waits for a task before it fails the test: 30 s unless a test sets another
// (the previous value is returned).
int setAwaitTimeoutMs(int timeoutMs);

// Runs `task` to completion on the test's event loop and returns its result or rethrows its
// exception. (QCoro::waitFor loses exceptions.) A task that has not finished after
// the await time-out fails the test with an error naming the awaiting call, instead of hanging.
template<typename T>
T await(QCoro::Task<T> &&task, const char *file = __builtin_FILE(), int line = __builtin_LINE())
{
    auto outcome = std::make_shared<detail::Outcome<T>>();
    detail::capture<T>(std::move(task), outcome);
    detail::runUntil(outcome->done, file, line);
    if (outcome->error)
        std::rethrow_exception(outcome->error);
    return std::move(*outcome->result);
}

inline void await(QCoro::Task<> &&task, const char *file = __builtin_FILE(), int line = __builtin_LINE())
{
    auto outcome = std::make_shared<detail::Outcome<bool>>();
    detail::captureVoid(std::move(task), outcome);
    detail::runUntil(outcome->done, file, line);
    if (outcome->error)
        std::rethrow_exception(outcome->error);
}

// Processes events until `condition` holds or `timeoutMs` passed; returns whether it holds.
bool waitUntil(const std::function<bool()> &condition, int timeoutMs = 5000);

// Processes events until every delayed reaction of the widgets (a tap after its delay, a reorder
// report, the end of an animation pause) has run, and `condition` holds as well; returns whether
// that happened within `timeoutMs`. A test checks afterwards that nothing more happened.
bool settle(const std::function<bool()> &condition = {}, int timeoutMs = 5000);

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

// The user's folders of a test program, below a temporary folder of its own for as long as the
// object lives: HOME and the data, configuration, cache, state and runtime folders, for the program
// and the programs it starts. A test thus never writes into the user's folders and never meets the
// files of another test program running at the same time. Made first thing in `main`.
class OwnUserFolders
{
public:
    OwnUserFolders();

private:
    QTemporaryDir m_dir;
};

// Attaches Qt's model checker to `model`; failures of the model fail the test.
std::unique_ptr<QAbstractItemModelTester> checkModel(QAbstractItemModel *model);

// Where the build writes screenshots for people to look at (build/screenshots/).
QString screenshotFolder();

} // namespace testing_support

// The real application library is loaded in programs/app_entry_test.cpp: its entry binds the
// hand-over port.
#include "runner/guarded_application.h"
#include "runner/view_host_window.h"

#include <QtCore/QDir>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(RunnerTest, MissingLibraryFailsCreation)
{
    EngineProject project;
    project.dataFolder = QDir::temp().filePath(QStringLiteral("no-such-data-folder"));
    ViewHostWindow window(project);
    EXPECT_FALSE(window.create(QStringLiteral("Quorvel 2"), QPoint(), QSize(800, 640)));
}

// `recordError` is a free function with no state of its own, so what it sees has to go through
// this list, and the test clears it first.
QStringList handledErrors;

// Rethrows the exception in flight to get at its type and text. A bare `throw;` ends the program
// when no exception is being handled, so this may only be called from within a catch block.
void recordError()
{
    try {
        throw;
    } catch (const std::exception &error) {
        handledErrors.append(QString::fromUtf8(error.what()));
    }
}

TEST(RunnerTest, AnErrorLeavingAnEventGoesToTheHandlerAndTheLoopGoesOn)
{
    handledErrors.clear();
    GuardedApplication::setUncaughtErrorHandler(&recordError);
    EXPECT_TRUE(GuardedApplication::deliverGuarded([] { return true; }));
    EXPECT_FALSE(
        GuardedApplication::deliverGuarded([]() -> bool { throw std::runtime_error("slot failed"); }));
    EXPECT_EQ(handledErrors, QStringList({ "slot failed" }));

    // Without a handler the error is only logged.
    GuardedApplication::setUncaughtErrorHandler(nullptr);
    EXPECT_FALSE(GuardedApplication::deliverGuarded([]() -> bool { throw std::runtime_error("unheard"); }));
    // Still only "slot failed" from before: the second error did not reach the removed handler.
    EXPECT_EQ(handledErrors.size(), 1);
}

} // namespace

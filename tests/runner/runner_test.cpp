// The real application library is loaded in programs/app_entry_test.cpp: its entry binds the
// hand-over port.
#include "runner/view_host_window.h"

#include <QtCore/QDir>
#include <gtest/gtest.h>

namespace {

TEST(RunnerTest, MissingLibraryFailsCreation)
{
    EngineProject project;
    project.dataFolder = QDir::temp().filePath(QStringLiteral("no-such-data-folder"));
    ViewHostWindow window(project);
    EXPECT_FALSE(window.create(QStringLiteral("Quorvel 2"), QPoint(), QSize(800, 640)));
}

} // namespace

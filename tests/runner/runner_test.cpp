#include "runner/view_host_window.h"

#include <QtCore/QDir>
#include <gtest/gtest.h>

namespace {

TEST(RunnerTest, LoadsTheLibraryFromDataAndShowsTheTitledWindow)
{
    EngineProject project;
    project.dataFolder = QDir(QStringLiteral(QV_BUILD_DIR)).filePath(QStringLiteral("data"));
    project.arguments = { QByteArray("--x"), QStringLiteral("ärger").toUtf8() };
    ViewHostWindow window(project);
    ASSERT_TRUE(window.create(QStringLiteral("Quorvel 2"), QPoint(10, 10), QSize(800, 640)));
    window.show();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Quorvel 2"));
    ASSERT_NE(window.content(), nullptr);
    EXPECT_EQ(window.content()->objectName(), QStringLiteral("RootView"));
    EXPECT_TRUE(window.content()->isVisible());
}

TEST(RunnerTest, MissingLibraryFailsCreation)
{
    EngineProject project;
    project.dataFolder = QDir::temp().filePath(QStringLiteral("no-such-data-folder"));
    ViewHostWindow window(project);
    EXPECT_FALSE(window.create(QStringLiteral("Quorvel 2"), QPoint(), QSize(800, 640)));
}

} // namespace

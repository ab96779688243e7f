// The real application library in-process. Its entry starts the loopback server on the fixed port.
#include "internal/single_instance_server.h"
#include "runner/view_host_window.h"

#include <QtCore/QDir>
#include <QtNetwork/QTcpServer>
#include <gtest/gtest.h>

namespace {

class AppEntryTest : public testing::Test
{
protected:
    // The server is process-wide; each test starts from none.
    void TearDown() override
    {
        // The servers are found as children of the application object. One left behind would keep
        // the port taken and upset the count in the next test.
        qDeleteAll(QCoreApplication::instance()->findChildren<WindowsSingleInstance *>());
    }

    static EngineProject project()
    {
        EngineProject project;
        project.dataFolder = QDir(QStringLiteral(QV_BUILD_DIR)).filePath(QStringLiteral("data"));
        // The second argument has a letter outside ASCII, so the list also carries a multi-byte
        // UTF-8 sequence.
        project.arguments = { QByteArray("--x"), QStringLiteral("ärger").toUtf8() };
        return project;
    }
};

TEST_F(AppEntryTest, LoadsTheLibraryFromDataAndShowsTheTitledWindow)
{
    ViewHostWindow window(project());
    ASSERT_TRUE(window.create(QStringLiteral("Quorvel 2"), QPoint(10, 10), QSize(800, 640)));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Quorvel 2"));
    ASSERT_NE(window.content(), nullptr);
    EXPECT_EQ(window.content()->objectName(), QStringLiteral("RootView"));
    EXPECT_TRUE(window.content()->isVisible());
    // The server hangs on this test's own application object, which shows that the library's entry
    // ran in this process.
    EXPECT_EQ(QCoreApplication::instance()->findChildren<WindowsSingleInstance *>().size(), 1);
}

TEST_F(AppEntryTest, RunsOnWhenTheHandOverPortIsTaken)
{
    QTcpServer other;
    // The port must be taken before create runs, or the library's server would get it first.
    ASSERT_TRUE(other.listen(QHostAddress::LocalHost, WindowsSingleInstance::port));
    ViewHostWindow window(project());
    EXPECT_TRUE(window.create(QStringLiteral("Quorvel 2"), QPoint(10, 10), QSize(800, 640)));
    EXPECT_TRUE(window.isVisible());
    // A server that could not listen must not stay behind as a child.
    EXPECT_TRUE(QCoreApplication::instance()->findChildren<WindowsSingleInstance *>().isEmpty());
}

} // namespace

// The real application library in-process. Its entry starts the application, which starts the
// loopback server on the test run's hand-over port once its services are ready.
#include "internal/single_instance_server.h"
#include "runner/guarded_application.h"
#include "runner/view_host_window.h"
#include "support/hand_over_port.h"
#include "support/test_support.h"

#include <QtCore/QDir>
#include <QtNetwork/QTcpServer>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

class AppEntryTest : public testing::Test
{
protected:
    // The application keeps its files in a folder of the test's own.
    void SetUp() override
    {
        qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
        testHandOverPort();
    }

    // The server is process-wide; each test starts from none.
    void TearDown() override
    {
        // The windows are locals of the test bodies and are gone by now. findChildren returns a
        // list of its own, so deleting the servers does not disturb the loop.
        qDeleteAll(QCoreApplication::instance()->findChildren<WindowsSingleInstance *>());
    }

    // The application is on screen: its start-up has ended.
    static bool started(const ViewHostWindow &window)
    {
        // The root view is there once create returns, but the child named Application comes later,
        // so the tests poll this with waitUntil.
        return window.content() && window.content()->findChild<QWidget *>(QStringLiteral("Application"));
    }

    static EngineProject project()
    {
        EngineProject project;
        project.dataFolder = QDir(QStringLiteral(QV_BUILD_DIR)).filePath(QStringLiteral("data"));
        project.arguments = { QByteArray("--x"), QStringLiteral("ärger").toUtf8() };
        return project;
    }

    // Each test gets a new fixture and so a new folder, which goes only after TearDown has deleted
    // the server.
    testing_support::TempFolder dataHome;
};

TEST_F(AppEntryTest, LoadsTheLibraryFromDataAndShowsTheTitledWindow)
{
    ViewHostWindow window(project());
    ASSERT_TRUE(window.create(QStringLiteral("Quorvel 2"), QPoint(10, 10), QSize(800, 640)));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Quorvel 2"));
    ASSERT_NE(window.content(), nullptr);
    EXPECT_EQ(window.content()->objectName(), QStringLiteral("RootView"));
    EXPECT_TRUE(window.content()->isVisible());
    ASSERT_TRUE(testing_support::waitUntil([&] { return started(window); }));
    EXPECT_EQ(QCoreApplication::instance()->findChildren<WindowsSingleInstance *>().size(), 1);
}

TEST_F(AppEntryTest, RunsOnWhenTheHandOverPortIsTaken)
{
    QTcpServer other;
    // Taken before the window is created, and held until the test ends, so the application's own
    // server finds the port in use.
    ASSERT_TRUE(other.listen(QHostAddress::LocalHost, testHandOverPort()));
    ViewHostWindow window(project());
    EXPECT_TRUE(window.create(QStringLiteral("Quorvel 2"), QPoint(10, 10), QSize(800, 640)));
    EXPECT_TRUE(window.isVisible());
    ASSERT_TRUE(testing_support::waitUntil([&] { return started(window); }));
    EXPECT_TRUE(QCoreApplication::instance()->findChildren<WindowsSingleInstance *>().isEmpty());
}

// At namespace scope because a Qt message handler is a plain function and cannot capture a test's
// locals.
QStringList warnings;

void keepWarning(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtWarningMsg)
        warnings.append(message);
}

TEST_F(AppEntryTest, AnErrorLeavingASlotReachesTheApplicationsErrorZone)
{
    ViewHostWindow window(project());
    ASSERT_TRUE(window.create(QStringLiteral("Quorvel 2"), QPoint(10, 10), QSize(800, 640)));
    ASSERT_TRUE(testing_support::waitUntil([&] { return started(window); }));
    // The list outlives a test, so a repeated run in the same process would otherwise count the
    // earlier report too.
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(&keepWarning);
    // The exception must end inside deliverGuarded, which answers false for it; one that got
    // through would skip putting the handler back.
    const bool handled =
        GuardedApplication::deliverGuarded([]() -> bool { throw std::runtime_error("slot failed"); });
    // From here messages go to the previous handler, so the report has to be made during the
    // delivery itself, not later from the event loop.
    qInstallMessageHandler(previous);
    EXPECT_FALSE(handled);
    // The filter matches part of a message, so the report may carry more text, but a second report
    // of the same error fails the test.
    EXPECT_TRUE(warnings.filter(QStringLiteral("slot failed")).size() == 1)
        << warnings.join('\n').toStdString();
    EXPECT_TRUE(window.isVisible());
}

} // namespace

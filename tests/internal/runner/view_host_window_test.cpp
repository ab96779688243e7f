// The main window with a stand-in application library (probe_app.cpp), in-process.
#include "runner/view_host_window.h"

#include <QtCore/QDir>
#include <QtCore/QEventLoop>
#include <QtCore/QTimer>
#include <gtest/gtest.h>

namespace {

// The data folder leads the window to the probe library, and the arguments let a test steer that
// library, as `--no-view` does below.
EngineProject probeProject(QByteArrayList arguments = {})
{
    EngineProject project;
    project.dataFolder = QStringLiteral(QV_PROBE_DATA_DIR);
    project.arguments = std::move(arguments);
    return project;
}

QStringList registeredPlugins(const QWidget &window)
{
    // Searches the window's children by type and object name. Without a registry the list is
    // empty, so a test fails on the comparison instead of dereferencing null.
    const auto *registry = window.findChild<NativePluginRegistry *>(QStringLiteral("NativePluginRegistry"));
    return registry ? registry->pluginNames() : QStringList();
}

TEST(ViewHostWindowTest, HandsTheArgumentsToTheApplicationAsUtf8)
{
    // The empty argument stands in the middle on purpose: it must neither be dropped nor end the
    // list before "last".
    const QByteArrayList arguments = { "--x", QStringLiteral("ärger").toUtf8(), QByteArray(), "last" };
    ViewHostWindow window(probeProject(arguments));
    ASSERT_TRUE(window.create(QStringLiteral("Quorvel 2"), QPoint(10, 10), QSize(800, 640)));
    ASSERT_NE(window.content(), nullptr);
    EXPECT_EQ(window.content()->property("arguments").value<QByteArrayList>(), arguments);
    // Checks the test's own input: "ä" must be the two bytes C3 A4, which fails if the compiler
    // read this source file in another encoding.
    EXPECT_EQ(arguments.at(1), QByteArray("\xC3\xA4rger"));
}

TEST(ViewHostWindowTest, RegistersTheNativePluginsInOrderOncePerApplication)
{
    // The comparison covers order and number as well as names, so a plugin that is added or moved
    // has to be entered here at its exact place.
    const QStringList expected = {
        "deep_links",
        "audio_player",
        "desktop_file_drop",
        "video_thumbnails",
        "file_selector",
        "cloud_platform_core",
        "secure_storage",
        "time_zone",
        "media_player_libraries",
        "media_player_video",
        "permissions",
        "printing",
        "audio_recorder",
        "screen_information",
        "sharing",
        "sqlite_libraries",
        "system_date_time_format",
        "tray_icon",
        "url_launcher",
        "volume_control",
        "window_manager",
    };
    ViewHostWindow window(probeProject());
    ASSERT_TRUE(window.create(QStringLiteral("Quorvel 2"), QPoint(), QSize(800, 640)));
    EXPECT_EQ(registeredPlugins(window), expected);

    // Creating the window again replaces the application, its view and its registry.
    const QPointer<QWidget> firstView = window.content();
    ASSERT_TRUE(window.create(QStringLiteral("Quorvel 2"), QPoint(), QSize(800, 640)));
    EXPECT_TRUE(firstView.isNull());
    // Counts the registries because the lookup by name returns a single one and would not reveal a
    // leftover from the first application.
    EXPECT_EQ(window.findChildren<NativePluginRegistry *>().size(), 1);
    EXPECT_EQ(registeredPlugins(window), expected);
}

TEST(ViewHostWindowTest, ShowsTheWindowWithTheContentFillingIt)
{
    ViewHostWindow window(probeProject());
    ASSERT_TRUE(window.create(QStringLiteral("Quorvel 2"), QPoint(30, 20), QSize(800, 640)));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Quorvel 2"));
    EXPECT_EQ(window.size(), QSize(800, 640));
    window.resize(1000, 700);
    // Delivers what the resize may have posted, so that the geometry is compared after pending
    // layout work.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(window.content()->geometry(), window.clientArea());
}

TEST(ViewHostWindowTest, AnApplicationThatMakesNoViewFailsCreationAndShowsNothing)
{
    ViewHostWindow window(probeProject({ "--no-view" }));
    EXPECT_FALSE(window.create(QStringLiteral("Quorvel 2"), QPoint(), QSize(800, 640)));
    EXPECT_FALSE(window.isVisible());
}

// Closing the window ends it, releasing the application first, and ends the event loop with 0,
// unless the application intercepts the close (as its window handling does to hide to the tray).
TEST(ViewHostWindowTest, ClosingTheWindowEndsTheLoopUnlessTheApplicationInterceptsIt)
{
    struct CloseInterceptor : QObject
    {
        // Returning true keeps the close event from the window. `ignore()` is needed as well:
        // events start out accepted, and `QWidget::close()` hides the window when the event is
        // still accepted afterwards.
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() != QEvent::Close)
                return false;
            event->ignore();
            return true;
        }
    };
    // Any value but 0 would do; it tells an end by the timer from an end by the closed window.
    constexpr int loopStillRunning = 7;
    // The intercepted case first: once the loop was told to quit, Qt ends every further nested loop
    // of this thread at once.
    for (const bool intercepted : { true, false }) {
        SCOPED_TRACE(intercepted ? "intercepted" : "not intercepted");
        ViewHostWindow window(probeProject());
        ASSERT_TRUE(window.create(QStringLiteral("Quorvel 2"), QPoint(), QSize(800, 640)));
        window.setQuitWhenClosed(true);
        CloseInterceptor interceptor;
        if (intercepted)
            window.installEventFilter(&interceptor);
        const QPointer<QWidget> view = window.content();

        QEventLoop loop;
        // Closes from within the running loop, since a quit requested before `exec()` would not be
        // what this test is about.
        QTimer::singleShot(0, &window, [&window] { window.close(); });
        QTimer::singleShot(500, &loop, [&loop] { loop.exit(loopStillRunning); });
        const int code = loop.exec();

        // Intercepted, the loop runs until the timer ends it with 7 after 500 ms, and view and
        // window are still there. Otherwise the close ends it with 0, the view is destroyed and
        // the window is hidden.
        EXPECT_EQ(code, intercepted ? loopStillRunning : 0);
        EXPECT_EQ(view.isNull(), !intercepted);
        EXPECT_EQ(window.isVisible(), intercepted);
    }
}

} // namespace

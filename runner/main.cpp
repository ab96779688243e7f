// The Quorvel2 program: one instance per user (per machine on Windows); a second start asks the
// running one to show its window and ends. The outcome is told by the exit code only: 0 after a
// normal end, 1 when another instance runs, the main window cannot be created or the application
// cannot start.

#include "runner/command_line.h"
#include "runner/guarded_application.h"
#include "runner/instance_hand_over.h"
#include "runner/instance_marker.h"
#include "runner/link_hand_over.h"
#include "runner/process_setup.h"
#include "runner/view_host_window.h"
#include "runner/window_geometry.h"

#include <QtCore/QDir>
#include <QtGui/QScreen>

#include <memory>

int main(int argc, char *argv[])
{
    // Before any thread runs: the environment is set here.
    pinSystemTimeZone();

    // Decided before anything else starts, so that a second start ends at once and shows nothing.
    InstanceMarker marker;
    if (marker.acquire() == InstanceMarker::Outcome::alreadyRunning) {
        // The window hand-over stays as it is (the Windows build relies on it); links travel apart,
        // over a socket only this user can reach.
        handOverToRunningInstance();
        handOverLinks(readCommandLineArguments(argc, argv),
                      linkSocketPath(InstanceMarker::defaultLockFilePath()));
        return 1;
    }

    attachDebugConsole();
    ComApartment com;

    EngineProject project;
    project.arguments = readCommandLineArguments(argc, argv);

    GuardedApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Quorvel 2"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QV_VERSION_TEXT));
    // The loop ends when the main window ends (below), not when its last window is merely closed.
    QApplication::setQuitOnLastWindowClosed(false);

    project.dataFolder = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data"));
    const WindowGeometry geometry = initialWindowGeometry(*QGuiApplication::primaryScreen());

    auto window = std::make_unique<ViewHostWindow>(std::move(project));
    if (!window->create(QStringLiteral("Quorvel 2"), geometry.origin, geometry.size))
        return 1;
    window->setQuitWhenClosed(true);
    // The application may end the loop with its own code (1 when it cannot start).
    const int exitCode = QApplication::exec();
    window.reset();
    return exitCode;
}

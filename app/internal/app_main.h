#pragma once

#include "internal/app_initializer.h"

#include <QtCore/QPointer>
#include <QtCore/QSize>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>

class RootView;
class QWidget;

// The application's entry sequence: the ordered start-up, the main window's minimum size and
// title, the single-instance server, then the root view shows the application in the saved theme
// mode with the first screen the onboarding flag asks for. Every uncaught error goes to the error
// zone.
class AppMain
{
public:
    struct Options
    {
        AppInitializer::Options startup;
        // A start-up that failed before the application was on screen. By default a plain dialog
        // tells the user, and the process ends with code 1 when it is closed.
        std::function<void(QWidget *window)> startupFailed;
        // The command line of the program; only its links are read.
        QStringList arguments;
    };

    static constexpr QSize minimumWindowSize { 800, 640 };
    // The title follows the window's readiness by this delay.
    static constexpr int titleDelayMs = 50;

    // Points the state holders and the error zone at the application's handling of uncaught
    // errors.
    static void installErrorZone();

    // Runs the sequence for `root`, whose window the program has made; completes when the
    // application is on screen or the start-up has failed.
    static QCoro::Task<> run(QPointer<RootView> root, Options options);

    // The title of the main window: the product's name and the edition.
    static QString windowTitle();

    // A start-up that failed: says what failed (for a database failure, what and where), and the
    // process ends with code 1 when the message is closed.
    static void showStartupFailure(QWidget *window, std::exception_ptr error = nullptr);
    // A database failure while the application runs: says what failed and where the file is. A
    // full disk or a file that may not be written leaves the program running; any other failure
    // ends it with code 0 when the dialog is closed.
    static void showDatabaseError(QWidget *window, std::exception_ptr error);
    // What a database failure is, in the user's words, with the path of the database file.
    static QString databaseFailureMessage(std::exception_ptr error);
    // Tells the user when a malformed preferences file was set aside at this start.
    static void showSetAsidePreferences(QWidget *window);
    // Tells the user, at start, that the database file was opened for reading only and where it is.
    static void showReadOnlyDatabase(QWidget *window);
};

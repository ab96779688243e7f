#pragma once

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <utility>

// Where every error that no caller handles ends up: the start-up, the state holders' event
// handlers and the application's detached tasks hand theirs to `report`.
//
// The handler reports the error as an internal-error usage event and waits for it; an error of the
// database then shows the database-error dialog, which says what failed — once the main window
// shows the application; before that the start-up handles the failure.
class AppErrorZone
{
public:
    // Sends the internal-error event (the error's message, where it comes from).
    using Reporter = std::function<QCoro::Task<>(QString error, QString stackTrace)>;
    // Shows the database-error dialog for the error.
    using DatabaseErrorDialog = std::function<void(std::exception_ptr error)>;

    // Hands `error` to the handler; returns at once.
    static void report(std::exception_ptr error);
    // The handler itself: completes when the error is reported (and the dialog, if any, shown).
    static QCoro::Task<> handle(std::exception_ptr error);

    static void setReporter(Reporter reporter);
    static void setDatabaseErrorDialog(DatabaseErrorDialog dialog);
    // Set once the application is on screen: only then does a database error show its dialog.
    static void setApplicationShown(bool shown);

    // Runs `task` on its own (nobody awaits it); an error that leaves it goes to `report`.
    static void runDetached(QCoro::Task<> task);

    // The error's message, and its type as the place it comes from (C++ exceptions carry no
    // stack trace).
    static std::pair<QString, QString> describe(std::exception_ptr error);
    static bool isDatabaseError(std::exception_ptr error);

private:
    AppErrorZone() = delete;
};

#pragma once

#include <QtWidgets/QApplication>

#include <functional>

// The program's application object: an error that leaves an event handler or a slot is handed to
// the uncaught-error handler (the application library's error zone) and the event counts as not
// handled, instead of unwinding through the event loop and ending the process.
class GuardedApplication : public QApplication
{
    Q_OBJECT

public:
    // Called inside the catch block, so `std::current_exception()` is the error.
    using UncaughtErrorHandler = void (*)();

    GuardedApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // None: the error is only logged.
    static void setUncaughtErrorHandler(UncaughtErrorHandler handler);
    // Runs `delivery`; an error that leaves it goes to the handler, and the result is false.
    static bool deliverGuarded(const std::function<bool()> &delivery);
};

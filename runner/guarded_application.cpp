/*
 * Routes event delivery through a try block, so an exception thrown by a receiver is reported
 * instead of unwinding through Qt's event loop.
 */
#include "runner/guarded_application.h"

#include <exception>

namespace {
GuardedApplication::UncaughtErrorHandler uncaughtErrorHandler = nullptr;
}

GuardedApplication::GuardedApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{ }

bool GuardedApplication::notify(QObject *receiver, QEvent *event)
{
    return deliverGuarded([&] { return QApplication::notify(receiver, event); });
}

void GuardedApplication::setUncaughtErrorHandler(UncaughtErrorHandler handler)
{
    uncaughtErrorHandler = handler;
}

bool GuardedApplication::deliverGuarded(const std::function<bool()> &delivery)
{
    try {
        return delivery();
    } catch (...) {
        if (uncaughtErrorHandler) {
            try {
                // Called inside the catch block, so the handler, which gets no argument, can still
                // reach the exception through `std::current_exception`.
                uncaughtErrorHandler();
            } catch (...) {
                qCritical("The handler of uncaught errors failed");
            }
        } else {
            try {
                // Rethrows the current exception to sort it by type.
                throw;
            } catch (const std::exception &error) {
                qCritical("Uncaught error: %s", error.what());
            } catch (...) {
                qCritical("Uncaught error of an unknown type");
            }
        }
        // A delivery that threw counts as not handled.
        return false;
    }
}

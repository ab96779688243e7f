#pragma once

#include <functional>
#include <memory>

class QObject;

// Runs an action once after a delay, while `context` lives (as QTimer::singleShot does), and
// counts the calls not run yet, so that tests can wait until every delayed reaction of the widgets
// has happened instead of sleeping for a guessed time.
namespace delayed_call {

void start(int delayMs, const QObject *context, std::function<void()> action);

// Counts as one pending delayed call for as long as the returned token lives: for a timer that a
// widget starts and stops itself.
std::shared_ptr<void> pendingToken();

// Delayed calls whose time has not come yet (including those whose context is gone meanwhile).
int pending();

} // namespace delayed_call

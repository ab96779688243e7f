#include "core/presentation/widgets/delayed_call.h"

#include <QtCore/QTimer>

#include <atomic>
#include <memory>

namespace delayed_call {

namespace {

std::atomic<int> waiting { 0 };

// Counted for as long as the timer holds the action: until it ran, or until its time came after
// the context was gone.
struct Pending
{
    Pending() { ++waiting; }
    ~Pending() { --waiting; }
    Pending(const Pending &) = delete;
    Pending &operator=(const Pending &) = delete;
};

} // namespace

void start(int delayMs, const QObject *context, std::function<void()> action)
{
    QTimer::singleShot(delayMs, Qt::PreciseTimer, context,
                       [token = std::make_shared<Pending>(), action = std::move(action)] { action(); });
}

std::shared_ptr<void> pendingToken()
{
    return std::make_shared<Pending>();
}

int pending()
{
    return waiting;
}

} // namespace delayed_call

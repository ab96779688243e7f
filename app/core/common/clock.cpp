#include "core/common/clock.h"

#include "core/common/system_time_zone.h"

namespace {
Clock::NowFunction &nowFunction()
{
    static Clock::NowFunction function;
    return function;
}
} // namespace

QDateTime Clock::now()
{
    // The rows of a screen ask for "now" many times over; a second is soon enough for a new zone.
    SystemTimeZone::follow(std::chrono::seconds(1));
    QDateTime value = nowFunction() ? nowFunction()() : QDateTime::currentDateTime();
    // Every date of the application is held to the second.
    value.setTime(QTime(value.time().hour(), value.time().minute(), value.time().second()));
    return value;
}

QDate Clock::today()
{
    return now().date();
}

void Clock::setFixed(const QDateTime &fixedNow)
{
    nowFunction() = [fixedNow] { return fixedNow; };
}

void Clock::setNowFunction(NowFunction function)
{
    nowFunction() = std::move(function);
}

void Clock::reset()
{
    nowFunction() = nullptr;
}

#include "core/common/clock.h"

namespace {
Clock::NowFunction &nowFunction()
{
    static Clock::NowFunction function;
    return function;
}
} // namespace

QDateTime Clock::now()
{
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

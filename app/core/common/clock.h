#pragma once

#include <QtCore/QDate>
#include <QtCore/QDateTime>

#include <functional>

// The one source of "now" in the application. Values are local date-times to the second. Tests
// fix the clock with `Clock::setFixed` (or supply their own function) and reset it afterwards.
class Clock
{
public:
    using NowFunction = std::function<QDateTime()>;

    static QDateTime now();
    static QDate today();

    static void setFixed(const QDateTime &fixedNow);
    static void setNowFunction(NowFunction function);
    static void reset();

private:
    Clock() = delete;
};

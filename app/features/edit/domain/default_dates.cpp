/*
 * Builds the first value of a date picker from a day and a stored default time. Both functions
 * wait for their own setting and then share atTimeOf(), so they differ in the key alone.
 */
#include "features/edit/domain/default_dates.h"

#include "core/domain/settings/app_settings.h"
#include "core/domain/util/date_time_ext.h"

namespace {
// For 10 May 14:37:25 and a default of 09:00 the result is 10 May 09:00:25.
QDateTime atTimeOf(const std::optional<QDateTime> &date, const QDateTime &timeOfDay)
{
    const QDateTime day = date.value_or(DateTimeExt::nowWithoutMilliseconds());
    return DateTimeExt::setHour(day, timeOfDay.time().hour(), timeOfDay.time().minute(), day.time().second(),
                                day.time().msec());
}
} // namespace

QCoro::Task<QDateTime> getDefaultStartDate(std::shared_ptr<AppSettings> settings,
                                           std::optional<QDateTime> date)
{
    const QDateTime timeOfDay = co_await settings->value(AppSettingKeys::defaultStartTime);
    co_return atTimeOf(date, timeOfDay);
}

QCoro::Task<QDateTime> getDefaultEndDate(std::shared_ptr<AppSettings> settings, std::optional<QDateTime> date)
{
    const QDateTime timeOfDay = co_await settings->value(AppSettingKeys::defaultEndTime);
    co_return atTimeOf(date, timeOfDay);
}

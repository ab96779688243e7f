/*
 * Decides at a start whether an announcement is due and stores what its buttons choose. dueAtStart
 * checks the onboarding, then the show-flag, then the elapsed time; it stores a new time while
 * onboarding is pending or when the answer is true. Showing later restarts the interval, while
 * declining clears the flag that dueAtStart reads.
 */
#include "core/domain/settings/announcement_timing.h"

#include "core/common/clock.h"
#include "core/domain/settings/app_settings.h"

AnnouncementTiming::AnnouncementTiming(std::function<std::shared_ptr<AppSettings>()> appSettings,
                                       Settings settings, Window window)
    : m_appSettings(std::move(appSettings))
    , m_keys(settings)
    , m_window(std::move(window))
{ }

std::shared_ptr<AppSettings> AnnouncementTiming::settings()
{
    // Asked for again on the next call if the getter gave null.
    if (!m_settings)
        m_settings = m_appSettings();
    return m_settings;
}

QCoro::Task<bool> AnnouncementTiming::dueAtStart()
{
    // No announcement while the onboarding is pending, and the 24 hours start counting now.
    if (co_await settings()->value(AppSettingKeys::needsShowOnboarding)) {
        co_await recordTime();
        co_return false;
    }
    if (!co_await settings()->value(m_keys.needsShow))
        co_return false;
    if (!co_await timePassed())
        co_return false;
    co_await recordTime();
    co_return true;
}

QCoro::Task<> AnnouncementTiming::recordTimeIfEmpty()
{
    if (!co_await settings()->value(m_keys.lastShown))
        co_await recordTime();
}

QCoro::Task<> AnnouncementTiming::recordTime()
{
    co_await settings()->setValue(m_keys.lastShown, Clock::now());
}

QCoro::Task<bool> AnnouncementTiming::timePassed()
{
    const std::optional<QDateTime> last = co_await settings()->value(m_keys.lastShown);
    // Nothing stored: due, whatever the window says.
    if (!last)
        co_return true;
    const QDateTime now = Clock::now();
    // The comparison is strict: shown at 0 ms, it is not due at 86,400,000 but may be from
    // 86,400,001.
    co_return last->toMSecsSinceEpoch() + intervalMs < now.toMSecsSinceEpoch() &&
        (!m_window || m_window(*last, now));
}

QCoro::Task<> AnnouncementTiming::showLater(AnnouncementTiming timing)
{
    // The by-value parameter lives in the coroutine frame, so it outlasts a suspension here.
    co_await timing.recordTime();
}

QCoro::Task<> AnnouncementTiming::setDoNotShow(AnnouncementTiming timing)
{
    co_await timing.settings()->setValue(timing.m_keys.needsShow, false);
}

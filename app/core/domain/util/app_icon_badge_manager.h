#pragma once

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class AppSettings;
struct DailyPlanCountResult;

// The number on the application icon: what the daily plan holds for today, when the user turned
// the badge on. The desktop has no icon badge, so the number goes nowhere unless a platform badge is
// handed in.
class AppIconBadgeManager
{
public:
    using CountDailyPlan = std::function<QCoro::Task<std::optional<DailyPlanCountResult>>()>;
    // Shows the number on the icon; 0 removes the badge.
    using SetBadge = std::function<QCoro::Task<>(int count)>;

    // Keeps the arguments; nothing is read until `updateIconBadge`.
    AppIconBadgeManager(std::function<std::shared_ptr<AppSettings>()> appSettings,
                        CountDailyPlan countDailyPlan, SetBadge setBadge = {});

    // Counts again and sets the badge. Failures of the count or of the platform reach the caller.
    QCoro::Task<> updateIconBadge();

    // The number last set (tests; the desktop shows it nowhere).
    int badgeCount() const { return m_badgeCount; }

private:
    std::function<std::shared_ptr<AppSettings>()> m_appSettings;
    CountDailyPlan m_countDailyPlan;
    SetBadge m_setBadge;
    int m_badgeCount = 0;
};

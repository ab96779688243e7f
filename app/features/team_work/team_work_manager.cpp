#include "features/team_work/team_work_manager.h"

#include "core/common/clock.h"
#include "core/common/localization/localization.h"
#include "core/domain/settings/app_settings.h"
#include "core/presentation/app/app_error_zone.h"

#include <qcoro/qcorotimer.h>

#include <chrono>

const QDate TeamWorkManager::deadlineDate(2025, 8, 31);

TeamWorkManager::TeamWorkManager(Dependencies dependencies)
    : m_dependencies(std::move(dependencies))
{ }

std::shared_ptr<AppSettings> TeamWorkManager::settings()
{
    if (!m_settings)
        m_settings = m_dependencies.settings();
    return m_settings;
}

QCoro::Task<> TeamWorkManager::init()
{
    if (co_await settings()->needsShowOnboarding()) {
        co_await recordTime();
        co_return;
    }
    if (co_await isDoNotShow())
        co_return;
    if (co_await timePassed()) {
        co_await recordTime();
        AppErrorZone::runDetached(showDialog(m_dependencies));
    }
}

QCoro::Task<> TeamWorkManager::recordTimeIfEmpty()
{
    if (!co_await settings()->lastTeamWorkBannerTime())
        co_await recordTime();
}

QCoro::Task<> TeamWorkManager::recordTime()
{
    co_await settings()->setLastTeamWorkBannerTime(Clock::now());
}

QCoro::Task<bool> TeamWorkManager::timePassed()
{
    const std::optional<QDateTime> last = co_await settings()->lastTeamWorkBannerTime();
    if (!last)
        co_return true;
    const QDateTime now = Clock::now();
    const qint64 deadline = QDateTime(deadlineDate, QTime(0, 0)).toSecsSinceEpoch();
    co_return last->toMSecsSinceEpoch() + intervalMs < now.toMSecsSinceEpoch() &&
        now.toSecsSinceEpoch() <= deadline;
}

QCoro::Task<bool> TeamWorkManager::isDoNotShow()
{
    co_return !co_await settings()->needsShowTeamWorkBanner();
}

QCoro::Task<> TeamWorkManager::setDoNotShow()
{
    co_await settings()->setNeedsShowTeamWorkBanner(false);
}

QCoro::Task<> TeamWorkManager::showLater()
{
    co_await recordTime();
}

QCoro::Task<> TeamWorkManager::showDialog(Dependencies dependencies)
{
    const std::shared_ptr<AppSettings> settings = dependencies.settings();
    if (!dependencies.isRuLocale || !dependencies.isRuLocale() || !dependencies.showDialog)
        co_return;
    const QString link = dependencies.pageLink ? dependencies.pageLink() : QString();
    if (link.isEmpty())
        co_return;
    co_await QCoro::sleepFor(std::chrono::milliseconds(showDelayMs));
    QList<MDButtonInfo> buttons {
        { translate(QStringLiteral("more_info")), true,
          [settings, open = dependencies.openLink, link] {
              AppErrorZone::runDetached(settings->setLastTeamWorkBannerTime(Clock::now()).then([](bool) {}));
              if (open)
                  open(link);
          } },
        { translate(QStringLiteral("dont_show_again")), false,
          [settings] {
              AppErrorZone::runDetached(settings->setNeedsShowTeamWorkBanner(false).then([](bool) {}));
          } },
    };
    co_await dependencies.showDialog(std::move(buttons));
}

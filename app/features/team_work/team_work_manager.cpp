/*
 * Decides at start whether the banner is due and, if so, runs it as a detached task. That task
 * checks the language and the link, waits briefly, then shows two buttons whose actions store the
 * user's answer through the timing object. It works on copies, so it doesn't depend on the
 * manager's lifetime.
 */
#include "features/team_work/team_work_manager.h"

#include "core/common/localization/localization.h"
#include "core/domain/settings/app_settings.h"
#include "core/presentation/app/app_error_zone.h"

#include <qcoro/qcorotimer.h>

#include <chrono>

const QDate TeamWorkManager::deadlineDate(2025, 8, 31);

namespace {

// Up to the first second of the deadline day, in whole seconds.
bool beforeTheDeadline(const QDateTime &, const QDateTime &now)
{
    // The deadline is local midnight. Whole seconds are compared, so 00:00:00.999 still passes and
    // 00:00:01 does not.
    return now.toSecsSinceEpoch() <= QDateTime(TeamWorkManager::deadlineDate, QTime(0, 0)).toSecsSinceEpoch();
}

} // namespace

// The timing reads m_dependencies.settings, so m_dependencies must stay declared before m_timing.
TeamWorkManager::TeamWorkManager(Dependencies dependencies)
    : m_dependencies(std::move(dependencies))
    , m_timing(m_dependencies.settings,
               { AppSettingKeys::lastTeamWorkBannerTime, AppSettingKeys::needsShowTeamWorkBanner },
               beforeTheDeadline)
{ }

QCoro::Task<> TeamWorkManager::init()
{
    // Completes without waiting for the delay or for the banner to close.
    if (co_await m_timing.dueAtStart())
        AppErrorZone::runDetached(showDialog(m_dependencies, m_timing));
}

QCoro::Task<> TeamWorkManager::recordTimeIfEmpty()
{
    co_await m_timing.recordTimeIfEmpty();
}

QCoro::Task<> TeamWorkManager::showDialog(Dependencies dependencies, AnnouncementTiming timing)
{
    // Other languages only have their time stored.
    if (!dependencies.isRuLocale || !dependencies.isRuLocale() || !dependencies.showDialog)
        co_return;
    const QString link = dependencies.pageLink ? dependencies.pageLink() : QString();
    if (link.isEmpty())
        co_return;
    co_await QCoro::sleepFor(std::chrono::milliseconds(showDelayMs));
    // Each action holds its own copy of the timing. Storing the answer is not awaited, so the page
    // opens without waiting for it.
    QList<MDButtonInfo> buttons {
        { translate(QStringLiteral("more_info")), true,
          [timing, open = dependencies.openLink, link] {
              AppErrorZone::runDetached(AnnouncementTiming::showLater(timing));
              if (open)
                  open(link);
          } },
        { translate(QStringLiteral("dont_show_again")), false,
          [timing] { AppErrorZone::runDetached(AnnouncementTiming::setDoNotShow(timing)); } },
    };
    co_await dependencies.showDialog(std::move(buttons));
}

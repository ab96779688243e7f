/*
 * Asks the timing object at start whether the invitation is due and, if so, runs it detached on
 * copies of the dependencies and the timing. Unlike init, that task lives on through the delay and
 * until the dialog closes. The button actions store the answer through the timing.
 */
#include "features/telegram_bot/telegram_bot_manager.h"

#include "core/common/localization/localization.h"
#include "core/domain/settings/app_settings.h"
#include "core/presentation/app/app_error_zone.h"

#include <qcoro/qcorotimer.h>

#include <chrono>

TelegramBotManager::TelegramBotManager(Dependencies dependencies)
    : m_dependencies(std::move(dependencies))
    , m_timing(m_dependencies.settings,
               { AppSettingKeys::lastTelegramBotTime, AppSettingKeys::needsShowTelegramBot })
{ }

QCoro::Task<> TelegramBotManager::init()
{
    if (co_await m_timing.dueAtStart())
        AppErrorZone::runDetached(showDialog(m_dependencies, m_timing));
}

QCoro::Task<> TelegramBotManager::recordTimeIfEmpty()
{
    co_await m_timing.recordTimeIfEmpty();
}

QCoro::Task<> TelegramBotManager::showDialog(Dependencies dependencies, AnnouncementTiming timing)
{
    const QString link = dependencies.botLink ? dependencies.botLink() : QString();
    // Checked before the delay, so without an address or a way to show the dialog the task ends at
    // once.
    if (link.isEmpty() || !dependencies.showDialog)
        co_return;
    co_await QCoro::sleepFor(std::chrono::milliseconds(showDelayMs));
    // The address read above is captured, so the button opens that one even if the setting changes
    // while the dialog is open.
    QList<MDButtonInfo> buttons {
        { translate(QStringLiteral("add_telegram_bot")), true,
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

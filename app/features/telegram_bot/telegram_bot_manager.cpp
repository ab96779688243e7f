#include "features/telegram_bot/telegram_bot_manager.h"

#include "core/common/clock.h"
#include "core/common/localization/localization.h"
#include "core/domain/settings/app_settings.h"
#include "core/presentation/app/app_error_zone.h"

#include <qcoro/qcorotimer.h>

#include <chrono>

TelegramBotManager::TelegramBotManager(Dependencies dependencies)
    : m_dependencies(std::move(dependencies))
{ }

std::shared_ptr<AppSettings> TelegramBotManager::settings()
{
    if (!m_settings)
        m_settings = m_dependencies.settings();
    return m_settings;
}

QCoro::Task<> TelegramBotManager::init()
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

QCoro::Task<> TelegramBotManager::recordTimeIfEmpty()
{
    if (!co_await settings()->lastTelegramBotTime())
        co_await recordTime();
}

QCoro::Task<> TelegramBotManager::recordTime()
{
    co_await settings()->setLastTelegramBotTime(Clock::now());
}

QCoro::Task<bool> TelegramBotManager::timePassed()
{
    const std::optional<QDateTime> last = co_await settings()->lastTelegramBotTime();
    if (!last)
        co_return true;
    co_return last->toMSecsSinceEpoch() + intervalMs < Clock::now().toMSecsSinceEpoch();
}

QCoro::Task<bool> TelegramBotManager::isDoNotShow()
{
    co_return !co_await settings()->needsShowTelegramBot();
}

QCoro::Task<> TelegramBotManager::setDoNotShow()
{
    co_await settings()->setNeedsShowTelegramBot(false);
}

QCoro::Task<> TelegramBotManager::showLater()
{
    co_await recordTime();
}

QCoro::Task<> TelegramBotManager::showDialog(Dependencies dependencies)
{
    const std::shared_ptr<AppSettings> settings = dependencies.settings();
    const QString link = dependencies.botLink ? dependencies.botLink() : QString();
    if (link.isEmpty() || !dependencies.showDialog)
        co_return;
    co_await QCoro::sleepFor(std::chrono::milliseconds(showDelayMs));
    QList<MDButtonInfo> buttons {
        { translate(QStringLiteral("add_telegram_bot")), true,
          [settings, open = dependencies.openLink, link] {
              AppErrorZone::runDetached(settings->setLastTelegramBotTime(Clock::now()).then([](bool) {}));
              if (open)
                  open(link);
          } },
        { translate(QStringLiteral("dont_show_again")), false,
          [settings] {
              AppErrorZone::runDetached(settings->setNeedsShowTelegramBot(false).then([](bool) {}));
          } },
    };
    co_await dependencies.showDialog(std::move(buttons));
}

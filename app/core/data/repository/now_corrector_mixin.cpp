#include "core/data/repository/now_corrector_mixin.h"

#include "core/common/clock.h"
#include "core/common/service_locator.h"
#include "core/data/repository/repository_errors.h"
#include "core/domain/sync/sync_config.h"

void NowCorrectorMixin::initNowCorrector()
{
    m_syncConfig = locate<SyncConfig>();
}

QCoro::Task<QDateTime> NowCorrectorMixin::correctedNow() const
{
    return correctedNow(m_syncConfig);
}

QCoro::Task<QDateTime> NowCorrectorMixin::correctedNow(std::shared_ptr<SyncConfig> syncConfig)
{
    if (!syncConfig)
        throw NowCorrectorNotInitializedException();
    const std::optional<qint64> difference = co_await syncConfig->serverTimeDiff();
    const QDateTime now = QDateTime::fromSecsSinceEpoch(Clock::now().toSecsSinceEpoch());
    co_return now.addSecs(difference.value_or(0));
}

/*
 * Gives the present time as the server would see it, reading the stored difference first so that
 * waiting for it cannot age the clock value.
 */
#include "core/data/sync/sync_clock.h"

#include "core/common/clock.h"
#include "core/domain/sync/sync_config.h"

namespace sync_clock {

QCoro::Task<QDateTime> correctedNow(std::shared_ptr<SyncConfig> config)
{
    const std::optional<qint64> difference = co_await config->serverTimeDiff();
    const QDateTime now = QDateTime::fromSecsSinceEpoch(Clock::now().toSecsSinceEpoch());
    co_return now.addSecs(difference.value_or(0));
}

} // namespace sync_clock

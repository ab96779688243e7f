#include "core/common/corrected_now.h"

#include "core/common/clock.h"
#include "core/common/server_time_diff_source.h"
#include "core/common/service_locator.h"

QCoro::Task<QDateTime> correctedNow()
{
    const std::shared_ptr<ServerTimeDiffSource> source = locate<ServerTimeDiffSource>();
    const std::optional<qint64> difference = co_await source->serverTimeDiff();
    // Taken after the read, so that the stamp is not older than the read.
    const QDateTime now = QDateTime::fromSecsSinceEpoch(Clock::now().toSecsSinceEpoch());
    co_return now.addSecs(difference.value_or(0));
}

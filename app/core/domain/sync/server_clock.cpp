#include "core/domain/sync/server_clock.h"

#include "core/common/clock.h"
#include "core/common/server_time_diff_source.h"

ServerClock::ServerClock(std::shared_ptr<ServerTimeDiffSource> source)
    : m_source(std::move(source))
{ }

QCoro::Task<QDateTime> ServerClock::now() const
{
    // A copy of the source, so that the clock itself may go away while the read waits.
    return read(m_source);
}

QCoro::Task<QDateTime> ServerClock::read(std::shared_ptr<ServerTimeDiffSource> source)
{
    if (!source)
        throw NowCorrectorNotInitializedException();
    const std::optional<qint64> difference = co_await source->serverTimeDiff();
    // Taken after the read, so that the stamp is not older than the read.
    const QDateTime now = QDateTime::fromSecsSinceEpoch(Clock::now().toSecsSinceEpoch());
    co_return now.addSecs(difference.value_or(0));
}

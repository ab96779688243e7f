/*
 * Writes timings through the repository and tells listeners about it afterwards. exec() saves the
 * timing held by the instance, while start() and stop() are static and work from their arguments.
 * All three take their timestamps from now(), await the repository first and queue the broadcast
 * only when that await returned, so a write that throws announces nothing.
 */
#include "features/shared/timer/save_timing_use_case.h"

#include "core/common/clock.h"
#include "core/domain/repository/timing_repository.h"
#include "core/domain/util/data_change_notifier.h"
#include "core/domain/util/uuid_generator.h"

#include <QtCore/QTimer>

namespace {

// On a later turn of the event loop, so that the caller has its result first.
void broadcastTimingChange(std::shared_ptr<DataChangeNotifier> changes, DataChange change)
{
    // The pointer is read before the capture below moves `changes` away, because the order in
    // which call arguments are evaluated is not fixed. The lambda's own shared pointer keeps the
    // notifier alive until the timer fires.
    DataChangeNotifier *hub = changes.get();
    QTimer::singleShot(
        0, hub, [changes = std::move(changes), change = std::move(change)] { changes->notify(change); });
}

} // namespace

SaveTimingUseCase::SaveTimingUseCase(std::shared_ptr<TimingRepository> timings,
                                     std::shared_ptr<DataChangeNotifier> changes, QVTiming timing)
    : m_timings(std::move(timings))
    , m_changes(std::move(changes))
    , m_timing(std::move(timing))
{ }

SaveTimingUseCase SaveTimingUseCase::fromRawData(std::shared_ptr<TimingRepository> timings,
                                                 std::shared_ptr<DataChangeNotifier> changes,
                                                 const RawData &data)
{
    QVTiming timing(data.parentUuid, data.parentType, data.startDate);
    timing.internalId = data.internalId;
    timing.uuid = data.uuid;
    timing.state = data.state;
    timing.stopDate = data.stopDate;
    // exec() stamps this again, so the stored date is that of the save, not of this call.
    timing.changedDate = now();
    timing.isSynced = false;
    return SaveTimingUseCase(std::move(timings), std::move(changes), std::move(timing));
}

QDateTime SaveTimingUseCase::now()
{
    // Going through whole seconds cuts the fraction: 10:00:00.750 becomes 10:00:00.
    return QDateTime::fromSecsSinceEpoch(Clock::now().toSecsSinceEpoch());
}

QCoro::Task<qint64> SaveTimingUseCase::exec(bool notifyListeners) const
{
    const std::shared_ptr<TimingRepository> timings = m_timings;
    QVTiming copy = m_timing.copyWith({ .changedDate = now(), .isSynced = false });
    const qint64 id = co_await timings->saveTiming(std::move(copy));
    // m_changes and m_timing are read after the await, so the instance must live until the task
    // has finished. A timing without uuid is announced by its type alone.
    if (notifyListeners)
        broadcastTimingChange(m_changes,
                              m_timing.uuid.isEmpty() ? DataChange(QVObjectType::timing)
                                                      : DataChange(QVObjectType::timing, m_timing.uuid));
    co_return id;
}

QCoro::Task<QVTiming> SaveTimingUseCase::start(std::shared_ptr<TimingRepository> timings,
                                               std::shared_ptr<DataChangeNotifier> changes,
                                               QVObjectType parentType, QString parentUuid)
{
    const QDateTime startDate = now();
    QVTiming timing(std::move(parentUuid), parentType, startDate);
    timing.uuid = newUuidV4();
    timing.changedDate = startDate;
    timing.isSynced = false;
    // The row id is known only once the repository has answered; the uuid is set beforehand and
    // goes into the row.
    timing.internalId = co_await timings->startTiming(timing);
    // The running timings it stopped are not listed.
    broadcastTimingChange(std::move(changes), DataChange(QVObjectType::timing));
    co_return timing;
}

QCoro::Task<QList<QVTiming>> SaveTimingUseCase::stop(std::shared_ptr<TimingRepository> timings,
                                                     std::shared_ptr<DataChangeNotifier> changes,
                                                     QStringList uuids)
{
    const QDateTime stopDate = now();
    // One instant serves for both dates, so all timings stopped by this call agree to the second.
    QList<QVTiming> stopped = co_await timings->stopTimings(std::move(uuids), stopDate, stopDate);
    if (!stopped.isEmpty()) {
        // The uuids are gathered into one change, so three stopped timings cause one broadcast,
        // not three.
        DataChange change;
        for (const QVTiming &timing : std::as_const(stopped))
            change.add(QVObjectType::timing, timing.uuid);
        broadcastTimingChange(std::move(changes), std::move(change));
    }
    co_return stopped;
}

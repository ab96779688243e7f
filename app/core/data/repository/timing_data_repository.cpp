/*
 * Reads and writes timings through a shared data source and keeps the rule that starting one ends
 * those already running. A timing without a stop date counts as running. Starting and stopping
 * each open a transaction and do their work in a file-local coroutine on its handle, so what they
 * read and what they write belong together. The other methods forward, several of them limiting
 * the result to timings in the active state.
 */
#include "core/data/repository/timing_data_repository.h"

#include "core/data/datasource/data_source.h"
#include "core/domain/model/qv_timing.h"

TimingDataRepository::TimingDataRepository(std::shared_ptr<DataSource> dataSource)
    : m_dataSource(std::move(dataSource))
{ }

QCoro::Task<std::optional<QVTiming>> TimingDataRepository::getGlobalActiveTiming()
{
    return m_dataSource->getGlobalActiveTiming();
}

QCoro::Task<QList<QVTiming>> TimingDataRepository::getTimings(qint64 parentId, QVObjectType parentType)
{
    return m_dataSource->getTimings(parentId, parentType, { QVObjectState::active });
}

QCoro::Task<std::optional<QVTiming>> TimingDataRepository::getActiveTiming(qint64 parentId,
                                                                           QVObjectType parentType)
{
    // Held locally, as the repository may be destroyed while the read is waiting.
    const std::shared_ptr<DataSource> source = m_dataSource;
    const QList<QVTiming> timings =
        co_await source->getTimings(parentId, parentType, { QVObjectState::active });
    // Gives the first timing without a stop date, in the order the data source returned them. A
    // running row in another state, such as deleted, is not seen here, although stopTimings would
    // still end it.
    for (const QVTiming &timing : timings) {
        if (!timing.stopDate)
            co_return timing;
    }
    co_return std::nullopt;
}

QCoro::Task<QList<QVTiming>> TimingDataRepository::getTimingsForPeriod(QDateTime firstDay, QDateTime lastDay)
{
    // The states stand between the two days in this call, so the arguments do not follow the order
    // of this method's own parameters.
    return m_dataSource->getTimingsForPeriod(std::move(firstDay), { QVObjectState::active },
                                             std::move(lastDay));
}

QCoro::Task<QList<TimingSpan>> TimingDataRepository::getTimingSpansForPeriod(QDateTime firstDay,
                                                                             QDateTime lastDay)
{
    return m_dataSource->getTimingSpansForPeriod(std::move(firstDay), { QVObjectState::active },
                                                 std::move(lastDay));
}

QCoro::Task<> TimingDataRepository::deleteAllTimings(qint64 parentId, QVObjectType parentType)
{
    return m_dataSource->deleteAllTimings(parentId, parentType);
}

QCoro::Task<qint64> TimingDataRepository::getTimingCount(QList<QVObjectState> states)
{
    return m_dataSource->getObjectCount(QVObjectType::timing, std::move(states));
}

// Stores the timing exactly as given: it sets no change date or sync flag and does not stop
// others, which is what startTiming is for.
QCoro::Task<qint64> TimingDataRepository::saveTiming(QVTiming timing)
{
    return m_dataSource->saveObject(timing);
}

QCoro::Task<QList<QVTiming>> TimingDataRepository::getRunningTimings()
{
    return m_dataSource->getRunningTimings();
}

QCoro::Task<QList<TimingSpan>> TimingDataRepository::getTimingSpansRecursive(QVObjectType type, QString uuid)
{
    return m_dataSource->getTimingSpansRecursive(type, std::move(uuid));
}

namespace {

// Ends the running timings, then saves the new one and returns its number.
QCoro::Task<qint64> startIn(std::shared_ptr<DataSource> transaction, QVTiming timing)
{
    const QList<QVTiming> running = co_await transaction->getRunningTimings();
    for (const QVTiming &other : running) {
        // The old timing stops at the moment the new one starts, which leaves neither gap nor
        // overlap. One running since 9:00 gets the stop date 10:30 when the new one starts at
        // 10:30. It also takes over the new timing's changedDate.
        co_await transaction->saveObject(other.copyWith(
            { .changedDate = timing.changedDate, .isSynced = false, .stopDate = timing.startDate }));
    }
    co_return co_await transaction->saveObject(timing);
}

// Works from uuids and reads each row afresh, so fields other than the three set here keep their
// stored values. Unknown and already stopped timings are skipped: for [a, b, c] with b stopped
// earlier, the result holds a and c.
QCoro::Task<QList<QVTiming>> stopIn(std::shared_ptr<DataSource> transaction, QStringList uuids,
                                    QDateTime stopDate, QDateTime changedDate)
{
    QList<QVTiming> stopped;
    for (const QString &uuid : uuids) {
        const std::optional<QVTiming> stored = co_await transaction->getObject<QVTiming>(uuid);
        // Whatever its state: a running row that sync marked deleted still runs until it is ended.
        if (!stored || stored->stopDate)
            continue;
        QVTiming copy =
            stored->copyWith({ .changedDate = changedDate, .isSynced = false, .stopDate = stopDate });
        co_await transaction->saveObject(copy);
        // Returns the rows as written, with the new dates, so the caller need not read them again.
        stopped.append(copy);
    }
    co_return stopped;
}

} // namespace

// The two writes that keep at most one timing running. Both read inside their transaction, so
// racing starts leave one running timing and a stale copy never overwrites a newer row.
QCoro::Task<qint64> TimingDataRepository::startTiming(QVTiming timing)
{
    // The closure owns the timing, because this method returns before the transaction is done.
    return m_dataSource->transaction<qint64>(
        [timing = std::move(timing)](std::shared_ptr<DataSource> transaction) {
            return startIn(std::move(transaction), timing);
        });
}

QCoro::Task<QList<QVTiming>> TimingDataRepository::stopTimings(QStringList uuids, QDateTime stopDate,
                                                               QDateTime changedDate)
{
    return m_dataSource->transaction<QList<QVTiming>>(
        [uuids = std::move(uuids), stopDate = std::move(stopDate),
         changedDate = std::move(changedDate)](std::shared_ptr<DataSource> transaction) {
            return stopIn(std::move(transaction), uuids, stopDate, changedDate);
        });
}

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
    const std::shared_ptr<DataSource> source = m_dataSource;
    const QList<QVTiming> timings =
        co_await source->getTimings(parentId, parentType, { QVObjectState::active });
    for (const QVTiming &timing : timings) {
        if (!timing.stopDate)
            co_return timing;
    }
    co_return std::nullopt;
}

QCoro::Task<QList<QVTiming>> TimingDataRepository::getTimingsForPeriod(QDateTime firstDay, QDateTime lastDay)
{
    return m_dataSource->getTimingsForPeriod(std::move(firstDay), { QVObjectState::active },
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

QCoro::Task<qint64> TimingDataRepository::saveTiming(QVTiming timing)
{
    return m_dataSource->saveObject(timing);
}

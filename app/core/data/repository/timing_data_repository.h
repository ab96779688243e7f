/*
 * Declares the timing store, whose reads come from one shared data source and whose starting and
 * stopping methods are the ones that look after running timings.
 */
#pragma once

#include "core/domain/repository/timing_repository.h"

#include <memory>

class DataSource;

// TimingRepository over the data source.
class TimingDataRepository final : public TimingRepository
{
public:
    explicit TimingDataRepository(std::shared_ptr<DataSource> dataSource);

    QCoro::Task<std::optional<QVTiming>> getGlobalActiveTiming() override;
    QCoro::Task<QList<QVTiming>> getTimings(qint64 parentId, QVObjectType parentType) override;
    QCoro::Task<std::optional<QVTiming>> getActiveTiming(qint64 parentId, QVObjectType parentType) override;
    QCoro::Task<QList<QVTiming>> getTimingsForPeriod(QDateTime firstDay, QDateTime lastDay) override;
    QCoro::Task<QList<TimingSpan>> getTimingSpansForPeriod(QDateTime firstDay, QDateTime lastDay) override;
    QCoro::Task<> deleteAllTimings(qint64 parentId, QVObjectType parentType) override;
    QCoro::Task<qint64> getTimingCount(QList<QVObjectState> states) override;
    // A plain write that leaves other running timings alone; use startTiming to begin one.
    QCoro::Task<qint64> saveTiming(QVTiming timing) override;
    QCoro::Task<QList<QVTiming>> getRunningTimings() override;
    QCoro::Task<QList<TimingSpan>> getTimingSpansRecursive(QVObjectType type, QString uuid) override;
    // Uses the new timing's start and change dates for the ones it ends, so both must be set
    // beforehand.
    QCoro::Task<qint64> startTiming(QVTiming timing) override;
    // The result can be shorter than the list of uuids, since it holds only the timings this call
    // ended.
    QCoro::Task<QList<QVTiming>> stopTimings(QStringList uuids, QDateTime stopDate,
                                             QDateTime changedDate) override;

private:
    std::shared_ptr<DataSource> m_dataSource;
};

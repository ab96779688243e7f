/*
 * Adapts the data source to the narrow read interface that the day markers use, so that their code
 * depends on that interface and not on the whole data source.
 */
#pragma once

#include "core/domain/reads/day_marker_reads.h"

#include <memory>

// A forward declaration is enough, because the class holds only a shared pointer to it.
class DataSource;

// The day markers' reads over the data source's grouped queries.
class DataSourceDayMarkerReads final : public DayMarkerReads
{
public:
    explicit DataSourceDayMarkerReads(std::shared_ptr<DataSource> source);

    QCoro::Task<QSet<QDate>> getDaysWithTasks(QDate firstDay, QDate lastDay) override;
    QCoro::Task<QList<QVTask>> getRecurringTasksBeforeDate(QDateTime date) override;
    QCoro::Task<QList<QVEvent>> getEventsByObjects(QStringList objectUuids,
                                                   QList<QVEventType> types) override;
    QCoro::Task<QList<QVEvent>> getEventsByObjectsBetween(QStringList objectUuids, QDateTime firstDay,
                                                          QDateTime lastDay,
                                                          QList<QVEventType> types) override;

private:
    // Shared ownership keeps the source alive as long as this reader exists.
    std::shared_ptr<DataSource> m_source;
};

/*
 * Passes the day markers' reads on to the shared data source, so no query or result handling lives
 * here. Each method returns the data source's task directly rather than awaiting it, and so adds
 * no coroutine of its own. The source is dereferenced without a check, so it has to be set before
 * the first read.
 */
#include "core/data/datasource/data_source_day_marker_reads.h"

#include "core/data/datasource/data_source.h"
#include "core/domain/model/qv_event.h"
#include "core/domain/model/qv_task.h"

DataSourceDayMarkerReads::DataSourceDayMarkerReads(std::shared_ptr<DataSource> source)
    : m_source(std::move(source))
{ }

QCoro::Task<QSet<QDate>> DataSourceDayMarkerReads::getDaysWithTasks(QDate firstDay, QDate lastDay)
{
    // The object type is fixed to task here, which narrows the data source's general day query to
    // the tasks' days.
    return m_source->getDaysWithObjects(QVObjectType::task, firstDay, lastDay);
}

QCoro::Task<QList<QVTask>> DataSourceDayMarkerReads::getRecurringTasksBeforeDate(QDateTime date)
{
    return m_source->getRecurringTasksBeforeDate(std::move(date));
}

QCoro::Task<QList<QVEvent>> DataSourceDayMarkerReads::getEventsByObjects(QStringList objectUuids,
                                                                         QList<QVEventType> types)
{
    return m_source->getEventsByObjects(std::move(objectUuids), std::move(types));
}

QCoro::Task<QList<QVEvent>> DataSourceDayMarkerReads::getEventsByObjectsBetween(QStringList objectUuids,
                                                                                QDateTime firstDay,
                                                                                QDateTime lastDay,
                                                                                QList<QVEventType> types)
{
    return m_source->getEventsByObjectsBetween(std::move(objectUuids), std::move(firstDay),
                                               std::move(lastDay), std::move(types));
}

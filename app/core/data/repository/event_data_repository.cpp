/*
 * Forwards event reads and writes to the data source and adds the event types to look for. The
 * lookups by several objects, by days or by spans are limited to completed and skipped events,
 * while getEventsByObject leaves the types to the caller.
 */
#include "core/data/repository/event_data_repository.h"

#include "core/data/datasource/data_source.h"
#include "core/domain/model/qv_event.h"
#include "core/domain/util/date_time_ext.h"

namespace {

// The list is built on the first call and lives until the program ends, so the reference stays
// valid for every caller.
const QList<QVEventType> &completedOrSkipped()
{
    static const QList<QVEventType> types = { QVEventType::completed, QVEventType::skipped };
    return types;
}

} // namespace

EventDataRepository::EventDataRepository(std::shared_ptr<DataSource> dataSource)
    : m_dataSource(std::move(dataSource))
{ }

QCoro::Task<QList<QVEvent>> EventDataRepository::getEventsByObject(QString objectUuid,
                                                                   QList<QVEventType> types)
{
    return m_dataSource->getEventsByObject(std::move(objectUuid), std::move(types));
}

QCoro::Task<QList<QVEvent>> EventDataRepository::getEventsByObjects(QStringList objectUuids)
{
    return m_dataSource->getEventsByObjects(std::move(objectUuids), completedOrSkipped());
}

QCoro::Task<QHash<QString, QList<QVEvent>>>
EventDataRepository::getEventsGroupedByObject(QStringList objectUuids)
{
    return m_dataSource->getEventsGroupedByObject(std::move(objectUuids), completedOrSkipped());
}

QCoro::Task<QList<QVEvent>> EventDataRepository::getEventsInSpans(QList<EventSpan> spans)
{
    return m_dataSource->getEventsInSpans(std::move(spans), completedOrSkipped());
}

QCoro::Task<QList<QVEvent>> EventDataRepository::getEventsOnDays(QStringList objectUuids,
                                                                 QList<QDateTime> days)
{
    return m_dataSource->getEventsOnDays(std::move(objectUuids), std::move(days), completedOrSkipped());
}

QCoro::Task<QList<QVEvent>>
EventDataRepository::getEventsByObjectsBetween(QStringList objectUuids, QDateTime firstDay, QDateTime lastDay)
{
    return m_dataSource->getEventsByObjectsBetween(std::move(objectUuids), std::move(firstDay),
                                                   std::move(lastDay), completedOrSkipped());
}

QCoro::Task<QList<QVEvent>> EventDataRepository::getEventsByDate(QDateTime day)
{
    // The moment is cut to the start of its day first, so 09:00 and 14:30 on one day give the same
    // lookup. The other methods pass their dates on as they get them.
    return m_dataSource->getEventsByDate(DateTimeExt::startOfDay(day), completedOrSkipped());
}

QCoro::Task<bool> EventDataRepository::hasEventFor(QDateTime lastDay, QString objectUuid,
                                                   std::optional<QDateTime> firstDay)
{
    // The last day comes before the first here, the reverse of getEventsByObjectsBetween. An empty
    // firstDay is passed on as empty.
    return m_dataSource->hasEventFor(std::move(lastDay), std::move(objectUuid), std::move(firstDay));
}

QCoro::Task<> EventDataRepository::deleteEventFor(QDateTime eventDate, QString objectUuid)
{
    return m_dataSource->deleteEventFor(std::move(eventDate), std::move(objectUuid));
}

QCoro::Task<qint64> EventDataRepository::saveEvent(QVEvent event)
{
    // Stores the event as given: unlike the context and folder saves, no sync flag or changed date
    // is set here.
    return m_dataSource->saveObject(event);
}

/*
 * Reads and deletes the occurrence events of recurring tasks. Each read turns its object, day and
 * type limits into a query on the current executor, then has ObjectGetter build the events from
 * the rows. The grouped read differs: it groups on the SQL thread and can answer from a result
 * kept by an earlier call. Days reach the queries as seconds since the epoch or as date-times, and
 * the methods differ in whether they first move a value to its day's start.
 */
#include "core/data/datasource/data_source_events.h"

#include "core/data/database/event_queries.h"
#include "core/data/database/kept_table_read.h"
#include "core/data/database/object_getter.h"
#include "core/data/database/query_support.h"
#include "core/data/database/read_memo.h"
#include "core/domain/model/qv_event.h"
#include "core/domain/repository/event_repository.h"
#include "core/domain/util/date_time_ext.h"

using query_support::enumCodes;

QCoro::Task<QList<QVEvent>> DataSourceEvents::getEventsByObject(QString objectUuid, QList<QVEventType> types)
{
    const EventsQuery query = EventsQuery::byObject(std::move(objectUuid), enumCodes(types), executor());
    co_return co_await ObjectGetter<QVEvent>::read(executor(), query.statement());
}

QCoro::Task<QList<QVEvent>> DataSourceEvents::getEventsByObjects(QStringList objectUuids,
                                                                 QList<QVEventType> types)
{
    // The list goes on even when it is empty, which selects the events of every object; a caller
    // that means "no objects" must not call this.
    const EventsQuery query = EventsQuery::byObjects(std::move(objectUuids), enumCodes(types), executor());
    co_return co_await ObjectGetter<QVEvent>::read(executor(), query.statement());
}

QCoro::Task<QHash<QString, QList<QVEvent>>>
DataSourceEvents::getEventsGroupedByObject(QStringList objectUuids, QList<QVEventType> types)
{
    using Grouped = QHash<QString, QList<QVEvent>>;
    // Returning here matters, because an empty list passed to `byObjects` would select the events
    // of every object.
    if (objectUuids.isEmpty())
        co_return Grouped();
    // The size is read before the list is moved into the query below. A list of 4096 objects is
    // still kept, one of 4097 is read afresh on each call.
    const bool keepable = objectUuids.size() <= kKeptObjects;
    // One executor serves the query, the kept result and the read, so all three refer to the same
    // database access.
    const DbExecutor current = executor();
    const EventsQuery query = EventsQuery::byObjects(std::move(objectUuids), enumCodes(types), current);
    SqlStatement statement = query.statement();
    std::optional<KeptTableRead<Grouped>> kept;
    if (keepable) {
        // The store is created on the first read small enough to be kept; larger reads pass by it.
        if (!m_keptEvents)
            m_keptEvents = std::make_shared<KeptAcrossWrites>();
        // The key comes from the finished statement, so it covers the objects and the types alike.
        // It must be built before the statement is moved into the lambda below.
        kept.emplace(m_keptEvents, current, KeptRead<Grouped>::keyOf({ statement }),
                     QStringList { QStringLiteral("Event") });
        if (std::optional<Grouped> events = kept->find())
            co_return std::move(*events);
    }
    // Grouped on the SQL thread: a kept result is handed on as it is.
    Grouped grouped = co_await current.readTogether<Grouped>(
        [statement = std::move(statement)](const SqlWorker::EachRow &each) {
            Grouped byObject;
            // Appending in row order keeps each object's events in the order read. An object
            // without events gets no entry, so callers must expect missing keys.
            for (QVEvent &event : ObjectGetter<QVEvent>::readIn(each, statement))
                byObject[event.objectUuid].append(std::move(event));
            return byObject;
        });
    co_return kept ? kept->keep(std::move(grouped)) : grouped;
}

QCoro::Task<QList<QVEvent>> DataSourceEvents::getEventsByObjectsBetween(QStringList objectUuids,
                                                                        QDateTime firstDay, QDateTime lastDay,
                                                                        QList<QVEventType> types)
{
    // Both limits are moved to their day's start, so a caller may pass any time of day: 15:30 on
    // the last day limits the read just as 00:00 does.
    EventsQuery query = EventsQuery::byObjectsBetween(
        std::move(objectUuids), enumCodes(types),
        DateTimeExt::secondsSinceEpochUtc(DateTimeExt::startOfDay(firstDay)),
        DateTimeExt::secondsSinceEpochUtc(DateTimeExt::startOfDay(lastDay)), executor());
    co_return co_await ObjectGetter<QVEvent>::read(executor(), query.statement());
}

QCoro::Task<QList<QVEvent>> DataSourceEvents::getEventsOnDays(QStringList objectUuids, QList<QDateTime> days,
                                                              QList<QVEventType> types)
{
    QList<qint64> dayStarts;
    dayStarts.reserve(days.size());
    // Unlike the range read above, the days are converted as given. A value with a time of day
    // would not be moved to its day's start, so callers must pass day starts.
    for (const QDateTime &day : std::as_const(days))
        dayStarts.append(DateTimeExt::secondsSinceEpochUtc(day));
    EventsQuery query = EventsQuery::byObjectsOnDays(std::move(objectUuids), enumCodes(types),
                                                     std::move(dayStarts), executor());
    co_return co_await ObjectGetter<QVEvent>::read(executor(), query.statement());
}

QCoro::Task<QList<QVEvent>> DataSourceEvents::getEventsInSpans(QList<EventSpan> spans,
                                                               QList<QVEventType> types)
{
    // Without spans nothing is read, and the type list is not looked at either.
    if (spans.isEmpty())
        co_return {};
    // Event dates hold a day's start in the wall-clock encoding: the calendar day read as UTC.
    auto dayStart = [](const QDate &day) { return QDateTime(day, QTime(0, 0), Qt::UTC).toSecsSinceEpoch(); };
    QList<EventSpansQuery::Span> bounds;
    bounds.reserve(spans.size());
    // Each span keeps its own object and limits. A span from 1970-01-02 to 1970-01-04 becomes the
    // bounds 86400 and 259200, whatever the local time zone.
    for (const EventSpan &span : std::as_const(spans))
        bounds.append({ span.objectUuid, dayStart(span.firstDay), dayStart(span.lastDay) });
    const EventSpansQuery query(std::move(bounds), enumCodes(types), executor());
    co_return co_await ObjectGetter<QVEvent>::read(executor(), query.statement());
}

QCoro::Task<QList<QVEvent>> DataSourceEvents::getEventsByDate(QDateTime day, QList<QVEventType> types)
{
    const EventsByDateQuery query(std::move(day), executor(), enumCodes(types));
    co_return co_await ObjectGetter<QVEvent>::read(executor(), query.statement());
}

QCoro::Task<bool> DataSourceEvents::hasEventFor(QDateTime lastDay, QString objectUuid,
                                                std::optional<QDateTime> firstDay)
{
    // The query takes the last day before the first. Without a first day the empty optional is
    // passed on, and only the last day is looked at.
    EventExistenceQuery query(std::move(objectUuid), std::move(lastDay), std::move(firstDay), executor());
    co_return co_await query.get();
}

QCoro::Task<> DataSourceEvents::deleteEventFor(QDateTime eventDate, QString objectUuid)
{
    DeleteEventQuery query(std::move(objectUuid), std::move(eventDate), executor());
    co_await query.remove();
}

QCoro::Task<> DataSourceEvents::deleteObjectEvents(QString objectUuid)
{
    // No date is passed, which widens the deletion from one day's event to all events of the
    // object.
    DeleteEventQuery query(std::move(objectUuid), std::nullopt, executor());
    co_await query.remove();
}

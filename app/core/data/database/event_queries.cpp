/*
 * Builds the SQL that reads, counts and deletes rows of the "Event" table. A query object keeps
 * its filters from construction on; when it runs, they become SQL text with `?` placeholders and a
 * list of bound values, and the two must stay in the same order. Reads go through the executor's
 * `rawQuery`, which does not wait for an open transaction, while the delete goes through
 * `rawUpdate`, which on the database handle waits at the gate. The queries that filter by type
 * refuse an empty type list when they are constructed, so building their statements needs no
 * check.
 */
#include "core/data/database/event_queries.h"

#include "core/data/database/database_errors.h"
#include "core/data/database/object_kind.h"
#include "core/data/database/query_support.h"
#include "core/domain/util/date_time_ext.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>

using query_support::listArgument;

namespace {

// The stored type code that the existence check leaves out; every other code counts as a match,
// including one added later.
constexpr int kCancelled = 2;

const ObjectTable &eventTable()
{
    return objectTableOf(QVObjectType::event);
}

} // namespace

EventsQuery::EventsQuery(QStringList objectUuids, QList<int> types, DbExecutor executor)
    : BaseQuery(std::move(executor))
    , m_objectUuids(std::move(objectUuids))
    , m_types(std::move(types))
{
    // Tests the member, since the parameter has already been moved from.
    if (m_types.isEmpty())
        throw EventTypeSetEmptyError();
    m_getter.initGetter(eventTable(), QString());
}

EventsQuery EventsQuery::byObject(QString objectUuid, QList<int> types, DbExecutor executor)
{
    // The one-element list makes `statement()` take its equality branch.
    return EventsQuery({ std::move(objectUuid) }, std::move(types), std::move(executor));
}

EventsQuery EventsQuery::byObjects(QStringList objectUuids, QList<int> types, DbExecutor executor)
{
    return EventsQuery(std::move(objectUuids), std::move(types), std::move(executor));
}

EventsQuery EventsQuery::byObjectsBetween(QStringList objectUuids, QList<int> types, qint64 from, qint64 to,
                                          DbExecutor executor)
{
    EventsQuery query(std::move(objectUuids), std::move(types), std::move(executor));
    // The bounds are not compared with each other: with `from` above `to`, no date meets both
    // conditions and the result is empty.
    query.m_span = std::pair { from, to };
    return query;
}

EventsQuery EventsQuery::byObjectsOnDays(QStringList objectUuids, QList<int> types, QList<qint64> days,
                                         DbExecutor executor)
{
    EventsQuery query(std::move(objectUuids), std::move(types), std::move(executor));
    // Even an empty list sets the optional, so the condition on days is still added rather than
    // dropped.
    query.m_days = std::move(days);
    return query;
}

QCoro::Task<QList<QVariantMap>> EventsQuery::get()
{
    co_return co_await executor.rawQuery(statement());
}

SqlStatement EventsQuery::statement() const
{
    // Each optional condition ends in "AND " because the condition on types always follows. Two
    // uuids with the span 100 to 200 give date >= ?, date <= ?, uuid IN ?, type IN (?), bound to
    // 100, 200, the uuid set and the types.
    QString where;
    QVariantList arguments;
    if (m_span) {
        where = QStringLiteral("\"Event\".\"event_date\" >= ? AND \"Event\".\"event_date\" <= ? AND ");
        arguments << m_span->first << m_span->second;
    }
    if (m_days) {
        where += QStringLiteral("\"Event\".\"event_date\" IN ? AND ");
        arguments.append(query_support::valueSet(*m_days));
    }
    if (m_objectUuids.size() == 1) {
        // An equality, not a one-element set: only then does the planner take the object's index
        // instead of walking every event of the types.
        where += QStringLiteral("\"Event\".\"object_uuid\" = ? AND ");
        arguments.append(m_objectUuids.first());
    } else if (!m_objectUuids.isEmpty()) {
        where += QStringLiteral("\"Event\".\"object_uuid\" IN ? AND ");
        arguments.append(query_support::valueSet(m_objectUuids));
    }
    // Without days, the objects' index finds their events; the types' index would walk every event
    // of the types (`+` keeps SQLite off it).
    where += !m_objectUuids.isEmpty() && !m_span && !m_days
        ? QStringLiteral("+\"Event\".\"event_type\" IN (?)")
        : QStringLiteral("\"Event\".\"event_type\" IN (?)");
    arguments.append(listArgument(m_types));
    return m_getter.sqlQuery(where, arguments);
}

EventSpansQuery::EventSpansQuery(QList<Span> spans, QList<int> types, DbExecutor executor)
    : BaseQuery(std::move(executor))
    , m_spans(std::move(spans))
    , m_types(std::move(types))
{
    // Without this check the statement would end in `IN ()`, which SQLite accepts and which
    // matches nothing, so a forgotten type list would look like an object without events.
    if (m_types.isEmpty())
        throw EventTypeSetEmptyError();
}

SqlStatement EventSpansQuery::statement() const
{
    // The spans travel as one bound JSON array of [uuid, from, to]; the statement's text depends on
    // the number of types only.
    QJsonArray spans;
    // The order inside each array is what the SQL below relies on: ["a",100,200] is read back
    // through $[0], $[1] and $[2].
    for (const Span &span : m_spans)
        spans.append(QJsonArray { span.objectUuid, span.from, span.to });
    SqlStatement statement;
    // SQLite keeps the table order of a CROSS JOIN, so the spans stay the outer loop. An event
    // that lies in two overlapping spans of its object comes back twice; without spans there are
    // no rows.
    statement.sql =
        QStringLiteral("SELECT \"Event\".* FROM json_each(?) AS \"span\" CROSS JOIN \"Event\" "
                       "WHERE \"Event\".\"object_uuid\" = json_extract(\"span\".\"value\", '$[0]') "
                       "AND \"Event\".\"event_date\" BETWEEN json_extract(\"span\".\"value\", '$[1]') "
                       "AND json_extract(\"span\".\"value\", '$[2]') AND \"Event\".\"event_type\" IN (");
    statement.values.append(QString::fromUtf8(QJsonDocument(spans).toJson(QJsonDocument::Compact)));
    // Three types give "?, ?, ?". Their values follow the JSON text, whose placeholder comes first
    // in the statement.
    for (qsizetype i = 0; i < m_types.size(); ++i) {
        statement.sql += i == 0 ? QStringLiteral("?") : QStringLiteral(", ?");
        statement.values.append(m_types.at(i));
    }
    statement.sql += QLatin1Char(')');
    return statement;
}

EventsByDateQuery::EventsByDateQuery(QDateTime day, DbExecutor executor, QList<int> types)
    : BaseQuery(std::move(executor))
    , m_day(std::move(day))
    , m_types(std::move(types))
{
    if (m_types.isEmpty())
        throw EventTypeSetEmptyError();
    m_getter.initGetter(eventTable(), QString());
}

QCoro::Task<QList<QVariantMap>> EventsByDateQuery::get()
{
    co_return co_await executor.rawQuery(statement());
}

SqlStatement EventsByDateQuery::statement() const
{
    // The day is not cut to its start here, unlike in the existence check: a value at 10:30 would
    // lie 37800 seconds past the stored day start and match nothing.
    return m_getter.sqlQuery(
        QStringLiteral("\"Event\".\"event_date\" = ? AND \"Event\".\"event_type\" IN (?)"),
        { DateTimeExt::secondsSinceEpochUtc(m_day), listArgument(m_types) });
}

EventExistenceQuery::EventExistenceQuery(QString objectUuid, QDateTime lastDay,
                                         std::optional<QDateTime> firstDay, DbExecutor executor)
    : BaseQuery(std::move(executor))
    , m_objectUuid(std::move(objectUuid))
    , m_lastDay(std::move(lastDay))
    , m_firstDay(std::move(firstDay))
{ }

QCoro::Task<bool> EventExistenceQuery::get()
{
    QString where = QStringLiteral("\"event_type\" <> ? AND \"object_uuid\" = ? AND ");
    QVariantList arguments = { kCancelled, m_objectUuid };
    // Both days are cut to their start, as events are stored, so callers may pass any time of day:
    // from the 3rd at 15:00 to the 5th at 09:00 covers the 3rd, 4th and 5th whole.
    const qint64 last = DateTimeExt::secondsSinceEpochUtc(DateTimeExt::startOfDay(m_lastDay));
    if (m_firstDay) {
        where += QStringLiteral("\"event_date\" >= ? AND \"event_date\" <= ?");
        arguments << DateTimeExt::secondsSinceEpochUtc(DateTimeExt::startOfDay(*m_firstDay)) << last;
    } else {
        where += QStringLiteral("\"event_date\" = ?");
        arguments << last;
    }
    co_return query_support::firstValue(co_await executor.rawQuery(
        SqlGenerator::instance().count(QStringLiteral("Event"), where, arguments))) > 0;
}

DeleteEventQuery::DeleteEventQuery(QString objectUuid, std::optional<QDateTime> eventDate,
                                   DbExecutor executor)
    : BaseQuery(std::move(executor))
    , m_objectUuid(std::move(objectUuid))
    , m_eventDate(std::move(eventDate))
{ }

QCoro::Task<> DeleteEventQuery::remove()
{
    // The number of deleted rows is dropped, so removing an event that does not exist succeeds
    // silently.
    co_await executor.rawUpdate(statement());
}

SqlStatement DeleteEventQuery::statement() const
{
    QString where = QStringLiteral("\"Event\".\"object_uuid\" = ?");
    QVariantList arguments = { m_objectUuid };
    // The date is compared as given: callers pass the occurrence day's start.
    if (m_eventDate) {
        where += QStringLiteral(" AND \"Event\".\"event_date\" = ?");
        arguments.append(DateTimeExt::secondsSinceEpochUtc(*m_eventDate));
    }
    return SqlGenerator::instance().deleteFrom(QStringLiteral("Event"), where, arguments);
}

#pragma once

#include "core/data/database/base_query.h"
#include "core/data/database/object_select.h"

#include <QtCore/QDateTime>
#include <QtCore/QStringList>
#include <QtCore/QVariantMap>
#include <qcoro/qcorotask.h>

#include <optional>

// Occurrence events of recurring tasks. "event_date" holds the occurrence day's start in the
// wall-clock encoding. Event types are given as their stored codes.

// The events of the given types of some objects; with an empty uuid list, of all objects.
class EventsQuery : public BaseQuery
{
public:
    static EventsQuery byObject(QString objectUuid, QList<int> types, DbExecutor executor);
    static EventsQuery byObjects(QStringList objectUuids, QList<int> types, DbExecutor executor);
    // Only the events dated from `from` to `to` (wall-clock seconds, both included).
    static EventsQuery byObjectsBetween(QStringList objectUuids, QList<int> types, qint64 from, qint64 to,
                                        DbExecutor executor);
    // Only the events dated exactly on one of `days` (wall-clock seconds of day starts).
    static EventsQuery byObjectsOnDays(QStringList objectUuids, QList<int> types, QList<qint64> days,
                                       DbExecutor executor);

    QCoro::Task<QList<QVariantMap>> get();
    SqlStatement statement() const;

private:
    EventsQuery(QStringList objectUuids, QList<int> types, DbExecutor executor);

    ObjectSelect m_getter;
    QStringList m_objectUuids;
    QList<int> m_types;
    std::optional<std::pair<qint64, qint64>> m_span;
    std::optional<QList<qint64>> m_days;
};

// The events of the given types of each object dated within the object's own span (wall-clock
// seconds of day starts, both included), in one statement: the spans drive the read, and the
// index of objects and dates finds each span's events without walking the rest of the object's.
class EventSpansQuery : public BaseQuery
{
public:
    struct Span
    {
        QString objectUuid;
        qint64 from = 0;
        qint64 to = 0;
    };

    EventSpansQuery(QList<Span> spans, QList<int> types, DbExecutor executor);

    SqlStatement statement() const;

private:
    QList<Span> m_spans;
    QList<int> m_types;
};

// The events of the given types dated on one day (`day` is the day's start).
class EventsByDateQuery : public BaseQuery
{
public:
    EventsByDateQuery(QDateTime day, DbExecutor executor, QList<int> types = { 0, 1 });

    QCoro::Task<QList<QVariantMap>> get();
    SqlStatement statement() const;

private:
    ObjectSelect m_getter;
    QDateTime m_day;
    QList<int> m_types;
};

// Whether an object has a completion or skip event on the last day, or with a first day, on any
// day from the first to the last. Cancelled events never count.
class EventExistenceQuery : public BaseQuery
{
public:
    EventExistenceQuery(QString objectUuid, QDateTime lastDay, std::optional<QDateTime> firstDay,
                        DbExecutor executor);

    QCoro::Task<bool> get();

private:
    QString m_objectUuid;
    QDateTime m_lastDay;
    std::optional<QDateTime> m_firstDay;
};

// Removes the object's event dated exactly `eventDate`, or without a date every event of the object.
class DeleteEventQuery : public BaseQuery
{
public:
    DeleteEventQuery(QString objectUuid, std::optional<QDateTime> eventDate, DbExecutor executor);

    QCoro::Task<> remove();
    // The statement of `remove`.
    SqlStatement statement() const;

private:
    QString m_objectUuid;
    std::optional<QDateTime> m_eventDate;
};

#pragma once

#include "core/domain/model/qv_enums.h"

#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <optional>

class QVEvent;

// The days of one object whose events a read wants, the first and the last included.
struct EventSpan
{
    QString objectUuid;
    QDate firstDay;
    QDate lastDay;
};

// The occurrence events of recurring tasks. An occurrence has at most one event: recording a new
// one is `deleteEventFor` followed by `saveEvent`. Nothing here announces a change.
class EventRepository
{
public:
    virtual ~EventRepository() = default;

    virtual QCoro::Task<QList<QVEvent>>
    getEventsByObject(QString objectUuid,
                      QList<QVEventType> types = { QVEventType::completed, QVEventType::skipped }) = 0;
    // Completion and skip events of the objects; with an empty list, of every object.
    virtual QCoro::Task<QList<QVEvent>> getEventsByObjects(QStringList objectUuids) = 0;
    // The same events of the objects (a list's series) by object, each in storage order.
    virtual QCoro::Task<QHash<QString, QList<QVEvent>>> getEventsGroupedByObject(QStringList objectUuids) = 0;
    // Completion and skip events of the objects dated from the first day to the last (any time of
    // them); with an empty list, of every object.
    virtual QCoro::Task<QList<QVEvent>> getEventsByObjectsBetween(QStringList objectUuids, QDateTime firstDay,
                                                                  QDateTime lastDay) = 0;
    // Completion and skip events of the objects dated on any of the days (each a day's start).
    virtual QCoro::Task<QList<QVEvent>> getEventsOnDays(QStringList objectUuids, QList<QDateTime> days) = 0;
    // Completion and skip events of each object dated within its own span.
    virtual QCoro::Task<QList<QVEvent>> getEventsInSpans(QList<EventSpan> spans) = 0;
    // Completion and skip events of the day (any time of it).
    virtual QCoro::Task<QList<QVEvent>> getEventsByDate(QDateTime day) = 0;
    // Whether the object has a completion or skip event on the last day, or with a first day, on any
    // day from the first to the last.
    virtual QCoro::Task<bool> hasEventFor(QDateTime lastDay, QString objectUuid,
                                          std::optional<QDateTime> firstDay = std::nullopt) = 0;
    // Removes the object's event dated exactly `eventDate` (the occurrence day's start).
    virtual QCoro::Task<> deleteEventFor(QDateTime eventDate, QString objectUuid) = 0;
    // Stores the event as it is; an occurrence that has an event already fails the unique check.
    virtual QCoro::Task<qint64> saveEvent(QVEvent event) = 0;
};

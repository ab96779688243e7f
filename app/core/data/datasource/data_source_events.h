#pragma once

#include "core/data/database/db_executor.h"
#include "core/domain/model/qv_enums.h"

#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class KeptAcrossWrites;
class QVEvent;
struct EventSpan;

// The data source's operations on the occurrence events of recurring tasks beside saving them
// (`saveObject`). An empty type list fails with EventTypeSetEmptyError.
class DataSourceEvents
{
public:
    virtual ~DataSourceEvents() = default;
    virtual DbExecutor executor() const = 0;

    QCoro::Task<QList<QVEvent>> getEventsByObject(QString objectUuid, QList<QVEventType> types);
    // With an empty uuid list, the events of every object.
    QCoro::Task<QList<QVEvent>> getEventsByObjects(QStringList objectUuids, QList<QVEventType> types);
    // The events of the objects by object, each in storage order. The events of a list's series
    // are kept until an event is written: a list opened again, or read whole after its first
    // screen, asks for the same series.
    QCoro::Task<QHash<QString, QList<QVEvent>>> getEventsGroupedByObject(QStringList objectUuids,
                                                                         QList<QVEventType> types);
    // The events of the objects dated from the first day's start to the last day's start.
    QCoro::Task<QList<QVEvent>> getEventsByObjectsBetween(QStringList objectUuids, QDateTime firstDay,
                                                          QDateTime lastDay, QList<QVEventType> types);
    // The events of the objects dated on any of the days (each a day's start), in one statement.
    QCoro::Task<QList<QVEvent>> getEventsOnDays(QStringList objectUuids, QList<QDateTime> days,
                                                QList<QVEventType> types);
    // The events of each object dated within its own span, in one statement.
    QCoro::Task<QList<QVEvent>> getEventsInSpans(QList<EventSpan> spans, QList<QVEventType> types);
    // The events dated `day` (the day's start).
    QCoro::Task<QList<QVEvent>> getEventsByDate(QDateTime day, QList<QVEventType> types);
    // Whether the object has a completion or skip event on the last day, or with a first day, on any
    // day from the first to the last.
    QCoro::Task<bool> hasEventFor(QDateTime lastDay, QString objectUuid,
                                  std::optional<QDateTime> firstDay = std::nullopt);
    // Removes the object's event dated exactly `eventDate`.
    QCoro::Task<> deleteEventFor(QDateTime eventDate, QString objectUuid);
    // Removes every event of the object.
    QCoro::Task<> deleteObjectEvents(QString objectUuid);

private:
    // Past this many objects a read is not kept: the events of thousands of series are large.
    static constexpr qsizetype kKeptObjects = 4096;

    std::shared_ptr<KeptAcrossWrites> m_keptEvents;
};

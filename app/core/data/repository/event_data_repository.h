/*
 * Declares event storage that holds nothing but a shared data source, with every operation
 * returned as a task. Callers pick event types only in getEventsByObject; the other list reads
 * have them fixed in the implementation.
 */
#pragma once

#include "core/domain/repository/event_repository.h"

#include <memory>

class DataSource;

// EventRepository over the data source.
class EventDataRepository final : public EventRepository
{
public:
    explicit EventDataRepository(std::shared_ptr<DataSource> dataSource);

    QCoro::Task<QList<QVEvent>> getEventsByObject(QString objectUuid, QList<QVEventType> types) override;
    QCoro::Task<QList<QVEvent>> getEventsByObjects(QStringList objectUuids) override;
    QCoro::Task<QHash<QString, QList<QVEvent>>> getEventsGroupedByObject(QStringList objectUuids) override;
    QCoro::Task<QList<QVEvent>> getEventsOnDays(QStringList objectUuids, QList<QDateTime> days) override;
    QCoro::Task<QList<QVEvent>> getEventsInSpans(QList<EventSpan> spans) override;
    QCoro::Task<QList<QVEvent>> getEventsByObjectsBetween(QStringList objectUuids, QDateTime firstDay,
                                                          QDateTime lastDay) override;
    // Any time within the day will do, since it is reduced to the start of that day.
    QCoro::Task<QList<QVEvent>> getEventsByDate(QDateTime day) override;
    QCoro::Task<bool> hasEventFor(QDateTime lastDay, QString objectUuid,
                                  std::optional<QDateTime> firstDay) override;
    QCoro::Task<> deleteEventFor(QDateTime eventDate, QString objectUuid) override;
    // Needs an event that is already complete, as no field is filled in on the way to the data
    // source.
    QCoro::Task<qint64> saveEvent(QVEvent event) override;

private:
    std::shared_ptr<DataSource> m_dataSource;
};

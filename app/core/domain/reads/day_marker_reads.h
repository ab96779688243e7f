#pragma once

#include "core/domain/model/qv_enums.h"

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

class QVEvent;
class QVTask;

// The grouped reads that the calendar's day markers are made from. The shell provides them over
// the database.
class DayMarkerReads
{
public:
    virtual ~DayMarkerReads() = default;

    // The days from `firstDay` to `lastDay` on which an open one-off task is due.
    virtual QCoro::Task<QSet<QDate>> getDaysWithTasks(QDate firstDay, QDate lastDay) = 0;
    // The recurring tasks that began before the end of `date`.
    virtual QCoro::Task<QList<QVTask>> getRecurringTasksBeforeDate(QDateTime date) = 0;
    // The events of the given types of the objects, all of them or those between the two days.
    virtual QCoro::Task<QList<QVEvent>> getEventsByObjects(QStringList objectUuids,
                                                           QList<QVEventType> types) = 0;
    virtual QCoro::Task<QList<QVEvent>> getEventsByObjectsBetween(QStringList objectUuids, QDateTime firstDay,
                                                                  QDateTime lastDay,
                                                                  QList<QVEventType> types) = 0;
};

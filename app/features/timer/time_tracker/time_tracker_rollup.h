#pragma once

#include "features/shared/timer/timer_dependencies.h"

#include <QtCore/QDate>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

struct TimingSpan;

// What the time tracker and the timeline read about the objects of a period's timings: a fixed
// number of statements, whatever the number of timings (objects by kind, the ancestor chains of
// projects, folders and contexts, and the tasks' completion and skip events).
namespace TimeTrackerRollup {

struct Reads
{
    TimedObjects objects;
    // Uuid -> its ancestors' uuids, outermost first, then its own.
    QHash<QString, QStringList> projectChains;
    QHash<QString, QStringList> folderChains;
    QHash<QString, QStringList> contextChains;
    QList<QVEvent> events;
};

// Events are read for the tasks from `eventsFirst` to `eventsLast`.
QCoro::Task<Reads> read(TimerDependencies services, QList<TimingSpan> timings, QDate eventsFirst,
                        QDate eventsLast);

// Adds to each ancestor folder and project, and to each context (with its ancestor contexts) that
// a timed task or project carries, the object's own total, once per object.
void rollUp(const QList<TimingSpan> &timings, const Reads &reads, QHash<QString, qint64> &totals);

// Adds to `objects` those uuids of `totals` it does not hold yet (the ancestors and contexts).
QCoro::Task<> readReceivers(TimerDependencies services, QHash<QString, qint64> totals, TimedObjects &objects);

} // namespace TimeTrackerRollup

#pragma once

#include "core/domain/model/qv_enums.h"

#include <QtCore/QDateTime>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <optional>

class QVTiming;
struct TimingSpan;

// The stored timings. Saving stores the timing as it is: the caller sets its change date, sync
// flag (and stop date) first. Nothing here announces a change.
class TimingRepository
{
public:
    virtual ~TimingRepository() = default;

    // The running timing of the whole system (in any state), or absent.
    virtual QCoro::Task<std::optional<QVTiming>> getGlobalActiveTiming() = 0;
    // The active timings of one object.
    virtual QCoro::Task<QList<QVTiming>> getTimings(qint64 parentId, QVObjectType parentType) = 0;
    // The object's active timing without stop date, or absent.
    virtual QCoro::Task<std::optional<QVTiming>> getActiveTiming(qint64 parentId,
                                                                 QVObjectType parentType) = 0;
    // The active timings that started from the first day's 00:00:00 to the last day's 23:59:59.
    virtual QCoro::Task<QList<QVTiming>> getTimingsForPeriod(QDateTime firstDay, QDateTime lastDay) = 0;
    // The same timings in the light form (what totals need), by row id.
    virtual QCoro::Task<QList<TimingSpan>> getTimingSpansForPeriod(QDateTime firstDay, QDateTime lastDay) = 0;
    // Marks every timing of the object deleted (stop dates untouched).
    virtual QCoro::Task<> deleteAllTimings(qint64 parentId, QVObjectType parentType) = 0;
    virtual QCoro::Task<qint64> getTimingCount(QList<QVObjectState> states) = 0;
    virtual QCoro::Task<qint64> saveTiming(QVTiming timing) = 0;

    // Every timing without stop date (any state). More than one only arises from synchronising
    // two devices.
    virtual QCoro::Task<QList<QVTiming>> getRunningTimings() = 0;
    // The active timings of the object and of everything below it (a folder's sub-folders,
    // projects and their tasks; a project's tasks; a context's sub-contexts and the projects and
    // tasks that carry one of them), each once, in one read of only what totals need.
    virtual QCoro::Task<QList<TimingSpan>> getTimingSpansRecursive(QVObjectType type, QString uuid) = 0;
    // In one transaction: every running timing gets `timing.startDate` as stop date (with the
    // timing's change date, unsynchronised), then `timing` is stored. Gives the new row id.
    virtual QCoro::Task<qint64> startTiming(QVTiming timing) = 0;
    // In one transaction: each timing of `uuids` that is stored, still running and active gets the
    // stop date (with the change date, unsynchronised); the others stay as they are. Gives the
    // timings stopped.
    virtual QCoro::Task<QList<QVTiming>> stopTimings(QStringList uuids, QDateTime stopDate,
                                                     QDateTime changedDate) = 0;
};

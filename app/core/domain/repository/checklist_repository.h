#pragma once

#include "core/domain/model/qv_enums.h"

#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <optional>
#include <utility>

class QVBaseObject;
class QVChecklist;

// One count request: a task's internal id and, for an occurrence of a recurring task, its day.
using ChecklistCountRequest = std::pair<qint64, std::optional<QDateTime>>;

// The stored checklist items of tasks. Saving stores the item as it is: the caller sets its change
// date, sync flag and changed fields first. Nothing here announces a change.
class ChecklistRepository
{
public:
    virtual ~ChecklistRepository() = default;

    // The items of a task: without a day those of a one-off task, with a day (any time of it) those
    // of that occurrence.
    virtual QCoro::Task<QList<QVChecklist>> getChecklistsByParent(
        qint64 taskId, std::optional<QDateTime> taskDate = std::nullopt,
        QList<QVObjectState> states = { QVObjectState::active, QVObjectState::completed }) = 0;
    // The occurrence day of the item changed last, or absent (also when that item has no day).
    virtual QCoro::Task<std::optional<QDateTime>> getLatestTaskDate(qint64 taskId,
                                                                    QList<QVObjectState> states) = 0;
    // Task id -> number of active and completed items; see the data source for the recurring form,
    // which needs at least one request.
    virtual QCoro::Task<QHash<qint64, qint64>>
    getChecklistItemCountMap(QList<ChecklistCountRequest> requests, bool queryForRecurringTasks = false) = 0;
    virtual QCoro::Task<qint64> getChecklistItemCount(qint64 taskId, bool queryForRecurringTasks,
                                                      QList<QVObjectState> states) = 0;
    // Task id -> its active and completed items, for many tasks in one read: per request the
    // undated items of a one-off task, or those of the given occurrence day.
    virtual QCoro::Task<QHash<qint64, QList<QVChecklist>>>
    getChecklistsByTasks(QList<ChecklistCountRequest> requests) = 0;
    // Marks every item of the task deleted.
    virtual QCoro::Task<> deleteAllChecklists(qint64 taskId) = 0;
    virtual QCoro::Task<std::optional<QVChecklist>> getChecklist(QString uuid) = 0;
    virtual QCoro::Task<qint64> saveChecklist(QVChecklist checklist) = 0;
    // Saves many items as saveChecklist saves each, in order, in one round trip.
    virtual QCoro::Task<> saveChecklists(QList<QVChecklist> items) = 0;

    // The generic object operations: only checklist items can be saved (anything else fails with a
    // not-implemented error and writes nothing); `getObjectsByUuids` gives active items.
    virtual QCoro::Task<qint64> saveObject(const QVBaseObject &object) = 0;
    virtual QCoro::Task<std::optional<QVChecklist>> getObject(QString uuid) = 0;
    virtual QCoro::Task<std::optional<QVChecklist>> getObjectById(qint64 internalId) = 0;
    virtual QCoro::Task<QList<QVChecklist>> getObjectsByUuids(QStringList uuids) = 0;

    // getChecklistsByTasks for the items in `states`.
    virtual QCoro::Task<QHash<qint64, QList<QVChecklist>>>
    getChecklistsByTasks(QList<ChecklistCountRequest> requests, QList<QVObjectState> states) = 0;
};

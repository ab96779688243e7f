#pragma once

#include "features/lists/common/objects_result.h"
#include "features/lists/daily_plan/daily_plan_dependencies.h"

#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <utility>

class QVEvent;
class QVProject;
class QVSorting;
class QVTask;

// The occurrences of recurring tasks on one day.
struct RecurringTasksResult
{
    QList<QVTask> active; // open occurrences: copies of their tasks moved onto the day
    QList<QVTask> completed; // completed or skipped occurrences: copies without start and end date
    QHash<QString, QVEvent> events; // task uuid -> the day's event of that task
};

// What one day holds: the selection, splitting and ordering of the tasks and projects of a day.
class DayListMixin
{
public:
    DayListMixin(QDateTime dayDate, DailyPlanDependencies dependencies);
    virtual ~DayListMixin() = default;

    // The key of a day's stored order: "ddMMyyyy".
    static QString listIdOf(const QDateTime &day);

    // The day's tasks split and ordered, and the day's events of recurring tasks. With
    // `wholeRows`, the one-off tasks are read as keys (what splits and orders them) and only the
    // first `wholeRows` tasks of the parts, taken in the order active, also available (unless not
    // `alsoAvailableShown`), completed, are read whole; `whole` tells whether every task is.
    struct DayTasks
    {
        ObjectsResult<QVTask> tasks;
        QHash<QString, QVEvent> events;
        bool whole = true;
    };
    QCoro::Task<DayTasks> getDayTasks(bool includeAlsoAvailableTasks = true,
                                      bool includeCompletedTasks = true,
                                      std::optional<qsizetype> wholeRows = std::nullopt,
                                      bool alsoAvailableShown = true) const;
    // The first `rows` open tasks of the day, whole, in the list's order, with the number of its
    // open tasks, read without reading the others; nullopt when they do not fill `rows` (the
    // day is then read with its other parts) or where heads are not read.
    struct OpenHead
    {
        QList<QVTask> tasks;
        qint64 openCount = 0;
    };
    QCoro::Task<std::optional<OpenHead>> getOpenHead(qsizetype rows) const;
    QCoro::Task<ObjectsResult<QVProject>> getDayProjects(bool includeAlsoAvailableProjects = true,
                                                         bool includeCompletedProjects = true) const;
    QCoro::Task<RecurringTasksResult> getRecurringTasks(QDateTime day) const;

    // Done (completed or cancelled), due on the day or earlier (active), or the rest.
    template<typename T> ObjectsResult<T> splitObjects(QList<T> objects) const;
    // The same over `objects` followed by `more`.
    template<typename T> ObjectsResult<T> splitObjects(QList<T> objects, QList<T> more) const;

    // Any time of the day.
    const QDateTime dayDate;

protected:
    const DailyPlanDependencies &dependencies() const { return m_deps; }

private:
    QCoro::Task<std::optional<QVSorting>> dayOrder() const;

    DailyPlanDependencies m_deps;
    mutable std::shared_ptr<const std::optional<QVSorting>> m_order; // the day's stored order, once read
};

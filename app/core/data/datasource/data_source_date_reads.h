#pragma once

#include "core/data/database/date_queries.h"
#include "core/data/database/db_executor.h"
#include "core/data/database/object_getter.h"
#include "core/domain/model/qv_enums.h"
#include "core/domain/model/series_read.h"
#include "core/domain/model/task_list_head.h"

#include <QtCore/QDateTime>
#include <QtCore/QSet>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <utility>

class KeptMatchCount;
class QVTask;
class ReadMemo;

// The data source's reads of tasks and projects by their dates for one calendar day (bounds: the
// wall-clock seconds of 00:00:00 and 23:59:59; "today" is the device's day).
class DataSourceDateReads
{
public:
    virtual ~DataSourceDateReads() = default;
    virtual DbExecutor executor() const = 0;

    // The dated one-off tasks (or projects) of the daily plan for the day.
    template<typename T>
    QCoro::Task<QList<T>> getObjectsByDate(QDateTime date, bool alsoAvailable, bool completed);
    // The tasks of `getObjectsByDate` with only what splits and orders a day's list: id, uuid,
    // title, state, status, start, end, creation and completion dates (see
    // ObjectsByDateQuery::keyStatement), ascending by id; kept for the data version they were read
    // at outside a transaction.
    QCoro::Task<QList<QVTask>> getTaskKeysByDate(QDateTime date, bool alsoAvailable, bool completed);
    // The head of the day's open one-off tasks in a list of the sorting type whose stored order
    // names `named` (see DayHeadQuery): `openOneOffCount` counts them all; kept for the data
    // version as the keys are.
    QCoro::Task<TaskListHead> getTaskHeadByDate(QDateTime date, std::optional<QVSortingType> type,
                                                QStringList named, qsizetype rows);
    // The recurring tasks that may have an occurrence on the day.
    QCoro::Task<QList<QVTask>> getRecurringTasksByDate(QDateTime date, QList<QVObjectState> states);
    // The same, with the earlier read of the same series when it differs from this one only in rows
    // written since (see SeriesRead).
    QCoro::Task<SeriesRead> getRecurringSeriesByDate(QDateTime date, QList<QVObjectState> states);
    // Every active recurring task started by the end of the day.
    QCoro::Task<QList<QVTask>> getRecurringTasksBeforeDate(QDateTime date);
    // The completed tasks and a completed copy of a task per completion or skip event, newest
    // first, and the keys ("<task uuid>_<seconds of the day>") of the skipped occurrences.
    QCoro::Task<std::pair<QList<QVTask>, QSet<QString>>> getCompletedTasks();
    // The number of active one-off objects due on the day (for today, overdue ones too).
    QCoro::Task<qint64> getObjectCountByDate(QVObjectType type, QDateTime date);
    // The days from `firstDay` to `lastDay` on which `getObjectCountByDate` is above zero, in one
    // statement.
    QCoro::Task<QSet<QDate>> getDaysWithObjects(QVObjectType type, QDate firstDay, QDate lastDay);

private:
    struct SeriesReads;
    // A read of recurring tasks outside a transaction, given again from memory while no series
    // was written: the days and the calendar read the same series over and over, and the writes
    // in between are mostly of other rows. After a write of series, the read they were kept from
    // comes with the new one and the rows written since, so that what was made of the others can
    // be kept.
    QCoro::Task<SeriesRead> readSeries(SqlStatement statement);
    // Moves the kept series reads on to `version`: when a series or its links may have been
    // written since, they are marked written with the rows that were, or dropped when those are not
    // known.
    QCoro::Task<> keepSeriesUpTo(DbExecutor current, quint64 version);

    std::shared_ptr<SeriesReads> m_seriesReads;
    // The task keys and heads of the days last read, kept for the data version: a day opened again
    // while nothing was written finds them at once.
    static constexpr qsizetype kKeptDays = 6;
    std::shared_ptr<ReadMemo> m_keptDayKeys;
    // The days' numbers of open tasks, moved on by the rows written since instead of counted again.
    std::shared_ptr<KeptMatchCount> m_keptDayCounts;
};

template<typename T>
QCoro::Task<QList<T>> DataSourceDateReads::getObjectsByDate(QDateTime date, bool alsoAvailable,
                                                            bool completed)
{
    const ObjectsByDateQuery query(objectTableOf<T>(), std::move(date), executor(), alsoAvailable, completed);
    co_return co_await ObjectGetter<T>::read(executor(), query.statement(), ObjectOrder::byId);
}

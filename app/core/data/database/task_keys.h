#pragma once

#include "core/data/database/db_executor.h"

#include <QtCore/QList>
#include <QtCore/QStringList>

class QVTask;

// Tasks read with only what splits and orders a list of them: internal id, uuid, title, state,
// status, and start, end, creation and completion dates. A list of tens of thousands of tasks is
// read this way first, and only the rows on screen are read whole.
namespace task_keys {

// The columns of a key read of `table`, qualified with the table, in the order `read` maps them.
QStringList columnsOf(const QString &table);

// The key read of the one-off tasks of `table` that match `where`, in the order of the index on
// state and status that the whole read of the same rows walks, so that the keys come in its order.
SqlStatement oneOffStatement(const QString &table, const QString &where, const QVariantList &arguments);

// The tasks of a statement that selects `columnsOf`, in row order; run on the SQL thread.
QList<QVTask> read(const SqlWorker::EachRow &each, const SqlStatement &statement);

// The columns of `columnsOf` and, last, whether the task recurs: a list whose recurring tasks are
// read whole reads their keys no further than their ids.
QStringList columnsWithSeriesFlagOf(const QString &table);

// The tasks of a statement that selects `columnsWithSeriesFlagOf`, in row order: of a recurring
// task only its internal id, its place among the tasks in `series`.
struct KeysWithSeries
{
    QList<QVTask> tasks;
    QList<qsizetype> series;
};
KeysWithSeries readWithSeries(const SqlWorker::EachRow &each, const SqlStatement &statement);

} // namespace task_keys

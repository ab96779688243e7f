#pragma once

#include "core/data/database/db_executor.h"
#include "core/data/database/kept_match_count.h"
#include "core/domain/model/qv_enums.h"

#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QStringList>

#include <functional>
#include <optional>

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

// The values of a head's order in `row`: its `count` columns from `first` on, NULL as a null value.
QVariantList orderValues(const SqlRow &row, int first, int count);

// Appends to `tasks` the tasks of `ties` that it does not hold: `ties` selects `columnsOf` of the
// rows that tie with the last of a head's first rows, and its last values, one `IS ?` per order
// column, are filled in from `last`, that row's order. Run on the SQL thread.
void appendTies(const SqlWorker::EachRow &each, const SqlStatement &ties, const QVariantList &last,
                QList<QVTask> &tasks);

// A head's one-off rows with the values of the part of the list's order that SQL gave each: kept,
// they let a later read mend them by the rows written since (HeadRead::mend).
struct HeadRows
{
    QList<QVTask> tasks;
    QList<QVariantList> orders; // of each task
    // Every matching task; else the rows are exactly those up to the order of the last of the
    // first rows, its ties included.
    bool whole = false;
};

// The head of a list of one-off tasks: the keys of its first rows in the list's order, read without
// reading the others. SQL orders the rows by the part of the list's order it can express (dates,
// then creation); the first `rows` of them come with every row that ties with the last of them
// there, so that ordering the keys in memory by the whole rule gives exactly the list's first rows.
// Each statement is built once, on the calling thread.
class HeadRead
{
public:
    // How the number of matching tasks is found.
    enum class Count {
        // A statement of its own: an index holds what `where` tests.
        apart,
        // With the head, in the same walk over the rows: the rows are found by a walk that no index
        // shortens (through links, or by what they are not), and a walk of its own would repeat it.
        withHead,
        // By the caller (see read), from a count kept across writes (KeptMatchCount).
        byCaller,
    };

    // The one-off tasks of `table` that match `where`, as the list of sorting `type` orders them.
    HeadRead(const QString &table, const QString &where, const QVariantList &arguments,
             std::optional<QVSortingType> type, qsizetype rows, Count count = Count::apart);
    // The tasks `match` selects, counted by the caller; such a head can be mended.
    HeadRead(const KeptMatchCount::Match &match, std::optional<QVSortingType> type, qsizetype rows);

    // Run on the SQL thread; `total` receives the number of tasks that match and, when given,
    // `lastEnd` the stored end of the last of the first rows, unless the head holds every matching
    // task or that row has no end. Counted by the caller, the number comes from `count`, called
    // only when the head does not hold every matching task.
    QList<QVTask> read(const SqlWorker::EachRow &each, qint64 *total,
                       std::optional<qint64> *lastEnd = nullptr, const std::function<qint64()> &count = {},
                       HeadRows *rows = nullptr) const;

    // The head of `kept` moved on by the rows of `retested`, read again by id: every row whose
    // match or order may have changed since `kept` was read is among them. Nullopt when the rows
    // kept no longer tell the first rows for certain (too many left them); then the head is read
    // again whole. Run on the SQL thread.
    std::optional<HeadRows> mend(const SqlWorker::EachRow &each, const HeadRows &kept,
                                 const QSet<qint64> &retested) const;

    const SqlStatement &statement() const { return m_head; }

private:
    // Rows read past the first ones, so that the ties of the last of them seldom need a read of
    // their own.
    static constexpr qsizetype kTieRows = 16;

    SqlStatement m_head;
    SqlStatement m_ties; // its last values are the order's, filled in from the head's last row
    SqlStatement m_count; // when counted apart
    // The head's columns of the rows of the ids given first as a JSON array that match; empty when
    // the head cannot be mended.
    SqlStatement m_rowsOf;
    qsizetype m_rows;
    Count m_counted;
    int m_orderColumns = 0;
    QList<bool> m_descending; // of each order column
};

} // namespace task_keys

#include "core/data/database/task_keys.h"

#include "core/data/database/query_support.h"
#include "core/data/mapper/local_time_cache.h"
#include "core/data/mapper/row_codes.h"
#include "core/domain/model/qv_task.h"

#include <QtCore/QSet>

#include <algorithm>
#include <optional>
#include <span>
#include <vector>

namespace task_keys {

QStringList columnsOf(const QString &table)
{
    static constexpr const char *names[] = { "internal_id", "uuid",          "title",
                                             "state",       "status",        "start_date",
                                             "end_date",    "creation_date", "completion_date" };
    QStringList columns;
    for (const char *name : names)
        columns.append(query_support::column(table, name));
    return columns;
}

SqlStatement oneOffStatement(const QString &table, const QString &where, const QVariantList &arguments)
{
    using query_support::column;
    return SqlGenerator::instance().select(
        table, columnsOf(table),
        { .where = where + QStringLiteral(" AND ") + column(table, "repetition") + QStringLiteral(" IS NULL"),
          .whereArgs = arguments,
          .orderBy = { OrderByClause { column(table, "state"), OrderByType::asc },
                       OrderByClause { column(table, "status"), OrderByType::asc },
                       OrderByClause { column(table, "internal_id"), OrderByType::asc } } });
}

namespace {

// The key of the task in the row, read in the order of `columnsOf`.
void readKey(const SqlRow &row, QVTask &task)
{
    const auto optional = [&row](int column) {
        return row.isNull(column) ? std::nullopt : std::optional<qint64>(row.int64(column));
    };
    task.internalId = row.int64(0);
    task.uuid = row.text(1);
    task.title = row.text(2);
    task.state = row_codes::decode<QVObjectState>(row.int64(3));
    task.objectStatus = row_codes::decode<QVObjectStatus>(row.int64(4));
    task.startDate = row_codes::wallClock(optional(5));
    task.endDate = row_codes::wallClock(optional(6));
    task.creationDate = row_codes::instant(row.int64(7));
    task.completionDate = row_codes::wallClock(optional(8));
    task.originalStartDate = task.startDate;
    task.originalEndDate = task.endDate;
}

} // namespace

QList<QVTask> read(const SqlWorker::EachRow &each, const SqlStatement &statement)
{
    QList<QVTask> tasks;
    LocalTimeCache times;
    const LocalTimeCache::Scope scope(times);
    each(statement.sql, statement.values, [&](const SqlRow &row) { readKey(row, tasks.emplace_back()); });
    return tasks;
}

QStringList columnsWithSeriesFlagOf(const QString &table)
{
    return columnsOf(table) << query_support::column(table, "repetition") + QStringLiteral(" IS NOT NULL");
}

KeysWithSeries readWithSeries(const SqlWorker::EachRow &each, const SqlStatement &statement)
{
    KeysWithSeries keys;
    LocalTimeCache times;
    const LocalTimeCache::Scope scope(times);
    each(statement.sql, statement.values, [&](const SqlRow &row) {
        if (row.int64(9) == 0) {
            readKey(row, keys.tasks.emplace_back());
            return;
        }
        keys.series.append(keys.tasks.size());
        keys.tasks.emplace_back().internalId = row.int64(0);
    });
    return keys;
}

namespace {

// The part of the rule of ListSorter that SQL can give, for tasks: dated before undated; ends
// present before missing, earlier first; without a manual order, missing starts first where an
// end is present, earlier starts first; then creation in whole seconds (the order's type may turn
// it round). The titles that break the last ties compare runs of digits by value, which SQL cannot.
QList<std::pair<QString, bool>> headOrder(const QString &table, std::optional<QVSortingType> type)
{
    using query_support::column;
    const QString end = column(table, "end_date");
    const QString start = column(table, "start_date");
    const QString creation = column(table, "creation_date");
    QList<std::pair<QString, bool>> order { { end + QStringLiteral(" IS NULL"), false }, { end, false } };
    if (type == QVSortingType::manually) {
        order.append({ QStringLiteral("(%1 IS NULL AND %2 IS NULL)").arg(end, start), false });
    } else {
        // Where the end is missing, a start makes the task dated and puts it first.
        order.append({ QStringLiteral("((%1 IS NULL) = (%2 IS NULL))").arg(start, end), false });
        order.append({ start, false });
    }
    if (type != QVSortingType::alphabetically)
        order.append({ creation, type == QVSortingType::creationDateDesc });
    return order;
}

} // namespace

QVariantList orderValues(const SqlRow &row, int first, int count)
{
    QVariantList values;
    for (int column = first; column < first + count; ++column)
        values.append(row.isNull(column) ? QVariant() : QVariant(row.int64(column)));
    return values;
}

void appendTies(const SqlWorker::EachRow &each, const SqlStatement &ties, const QVariantList &last,
                QList<QVTask> &tasks)
{
    QSet<qint64> known;
    for (const QVTask &task : std::as_const(tasks))
        known.insert(*task.internalId);
    QVariantList values = ties.values;
    for (qsizetype i = 0; i < last.size(); ++i)
        values[values.size() - last.size() + i] = last[i];
    LocalTimeCache times;
    const LocalTimeCache::Scope scope(times);
    each(ties.sql, values, [&](const SqlRow &row) {
        if (!known.contains(row.int64(0)))
            readKey(row, tasks.emplace_back());
    });
}

HeadRead::HeadRead(const QString &table, const QString &where, const QVariantList &arguments,
                   std::optional<QVSortingType> type, qsizetype rows, Count count)
    : m_rows(rows)
    , m_counted(count)
{
    const QList<std::pair<QString, bool>> order = headOrder(table, type);
    m_orderColumns = int(order.size());
    QStringList columns = columnsOf(table);
    QStringList orderBy;
    QString ties = where;
    QVariantList tieArguments = arguments;
    for (const auto &[expression, descending] : order) {
        m_descending.append(descending);
        columns.append(expression);
        orderBy.append(expression + (descending ? QStringLiteral(" DESC") : QString()));
        ties += QStringLiteral(" AND ") + expression + QStringLiteral(" IS ?");
        tieArguments.append(QVariant());
    }
    m_ties = SqlGenerator::instance().select(table, columns, { .where = ties, .whereArgs = tieArguments });
    // The window counts every matching row before the order and the limit apply.
    if (count == Count::withHead)
        columns.append(QStringLiteral("COUNT(*) OVER ()"));
    m_head = SqlGenerator::instance().select(table, columns, { .where = where, .whereArgs = arguments });
    m_head.sql +=
        QStringLiteral(" ORDER BY ") + orderBy.join(QStringLiteral(", ")) + QStringLiteral(" LIMIT ?");
    m_head.values.append(qint64(rows + kTieRows));
    if (count == Count::apart)
        m_count = SqlGenerator::instance().count(table, where, arguments);
}

HeadRead::HeadRead(const KeptMatchCount::Match &match, std::optional<QVSortingType> type, qsizetype rows)
    : HeadRead(match.table, match.where, match.arguments, type, rows, Count::byCaller)
{
    const bool byRows = !match.rowsWhere.isEmpty();
    const SqlStatement where = SqlGenerator::instance().condition(
        byRows ? match.rowsWhere : match.where, byRows ? match.rowsArguments : match.arguments);
    QStringList columns = columnsOf(match.table);
    for (const auto &[expression, descending] : headOrder(match.table, type))
        columns.append(expression);
    const QString quoted = SqlGenerator::quoted(match.table);
    // Sought by id, whatever index the condition would walk otherwise.
    m_rowsOf.sql =
        QStringLiteral("SELECT %1 FROM json_each(?) AS \"written\" CROSS JOIN %2 ON %2.\"internal_id\" = "
                       "\"written\".\"value\" WHERE (%3)")
            .arg(columns.join(QStringLiteral(", ")), quoted, where.sql);
    m_rowsOf.values = QVariantList { QStringLiteral("[]") } + where.values;
}

namespace {

// How SQL orders two rows by their order values: null first, then by value, turned round where the
// column is descending.
int compareOrders(const QVariantList &a, const QVariantList &b, const QList<bool> &descending)
{
    for (qsizetype i = 0; i < a.size(); ++i) {
        const bool aNull = a[i].isNull();
        const bool bNull = b[i].isNull();
        int result = 0;
        if (aNull != bNull)
            result = aNull ? -1 : 1;
        else if (!aNull) {
            const qint64 x = a[i].toLongLong();
            const qint64 y = b[i].toLongLong();
            result = x < y ? -1 : (x > y ? 1 : 0);
        }
        if (result != 0)
            return descending[i] ? -result : result;
    }
    return 0;
}

} // namespace

std::optional<HeadRows> HeadRead::mend(const SqlWorker::EachRow &each, const HeadRows &kept,
                                       const QSet<qint64> &retested) const
{
    if (m_rowsOf.sql.isEmpty())
        return std::nullopt;
    // Rows not written keep their match and their order.
    HeadRows candidates;
    for (qsizetype i = 0; i < kept.tasks.size(); ++i) {
        if (!retested.contains(*kept.tasks[i].internalId)) {
            candidates.tasks.append(kept.tasks[i]);
            candidates.orders.append(kept.orders[i]);
        }
    }
    if (!retested.isEmpty()) {
        const std::vector<qint64> ids(retested.cbegin(), retested.cend());
        QVariantList values = m_rowsOf.values;
        values.first() = query_support::jsonArrayOf(std::span<const qint64>(ids));
        LocalTimeCache times;
        const LocalTimeCache::Scope scope(times);
        const int first = int(columnsOf(QString()).size());
        each(m_rowsOf.sql, values, [&](const SqlRow &row) {
            readKey(row, candidates.tasks.emplace_back());
            candidates.orders.append(orderValues(row, first, m_orderColumns));
        });
    }
    // A row that was not kept and not written stays after the last kept order, so the first rows
    // are certain only up to there.
    std::optional<QVariantList> edge;
    if (!kept.whole) {
        if (kept.orders.isEmpty())
            return std::nullopt;
        edge = *std::ranges::max_element(kept.orders, [this](const QVariantList &a, const QVariantList &b) {
            return compareOrders(a, b, m_descending) < 0;
        });
    }
    std::vector<qsizetype> places;
    for (qsizetype i = 0; i < candidates.tasks.size(); ++i) {
        if (!edge || compareOrders(candidates.orders[i], *edge, m_descending) <= 0)
            places.push_back(i);
    }
    if (edge && qsizetype(places.size()) < m_rows)
        return std::nullopt;
    HeadRows mended;
    mended.whole = !edge && qsizetype(places.size()) <= m_rows;
    if (!mended.whole) {
        // The first rows and every row that ties with the last of them.
        std::ranges::stable_sort(places, [&](qsizetype a, qsizetype b) {
            return compareOrders(candidates.orders[a], candidates.orders[b], m_descending) < 0;
        });
        const QVariantList last = candidates.orders[places[size_t(m_rows - 1)]];
        std::erase_if(places, [&](qsizetype place) {
            return compareOrders(candidates.orders[place], last, m_descending) > 0;
        });
    }
    for (const qsizetype place : places) {
        mended.tasks.append(std::move(candidates.tasks[place]));
        mended.orders.append(std::move(candidates.orders[place]));
    }
    return mended;
}

QList<QVTask> HeadRead::read(const SqlWorker::EachRow &each, qint64 *total, std::optional<qint64> *lastEnd,
                             const std::function<qint64()> &count, HeadRows *rows) const
{
    QList<QVTask> tasks;
    LocalTimeCache times;
    const LocalTimeCache::Scope scope(times);
    const int first = int(columnsOf(QString()).size());
    const auto orderOf = [&](const SqlRow &row) { return orderValues(row, first, m_orderColumns); };
    QVariantList last; // the order of the last of the first rows
    bool tiesAfter = false; // the rows read do not hold every row that ties with it
    qsizetype read = 0;
    std::optional<qint64> counted; // by the head's window
    each(m_head.sql, m_head.values, [&](const SqlRow &row) {
        ++read;
        if (m_counted == Count::withHead && !counted)
            counted = row.int64(first + m_orderColumns);
        if (read <= m_rows) {
            readKey(row, tasks.emplace_back());
            if (rows)
                rows->orders.append(orderOf(row));
            if (read == m_rows)
                last = orderOf(row);
            return;
        }
        // The rows after the first ones that tie with the last of them belong to the head.
        if (orderOf(row) != last)
            return;
        readKey(row, tasks.emplace_back());
        if (rows)
            rows->orders.append(last);
        tiesAfter = read == m_rows + kTieRows;
    });
    if (read <= m_rows) {
        *total = read;
        if (rows) {
            rows->tasks = tasks;
            rows->whole = true;
        }
        return tasks;
    }
    // The order begins with whether the end is missing, then the end (see headOrder).
    if (lastEnd && !last.value(1).isNull())
        *lastEnd = last.value(1).toLongLong();
    if (counted)
        *total = *counted;
    else if (m_counted == Count::byCaller)
        *total = count();
    else
        each(m_count.sql, m_count.values, [&](const SqlRow &row) { *total = row.int64(0); });
    // More ties than were read with the head: all of them.
    if (tiesAfter)
        appendTies(each, m_ties, last, tasks);
    if (rows) {
        rows->tasks = tasks;
        rows->orders.resize(tasks.size(), last);
    }
    return tasks;
}

} // namespace task_keys

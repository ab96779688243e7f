#include "core/data/database/task_keys.h"

#include "core/data/database/query_support.h"
#include "core/data/mapper/local_time_cache.h"
#include "core/data/mapper/row_codes.h"
#include "core/domain/model/qv_task.h"

#include <optional>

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

} // namespace task_keys

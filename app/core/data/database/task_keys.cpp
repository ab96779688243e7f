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

QList<QVTask> read(const SqlWorker::EachRow &each, const SqlStatement &statement)
{
    QList<QVTask> tasks;
    LocalTimeCache times;
    const LocalTimeCache::Scope scope(times);
    const auto optional = [](const SqlRow &row, int column) {
        return row.isNull(column) ? std::nullopt : std::optional<qint64>(row.int64(column));
    };
    each(statement.sql, statement.values, [&](const SqlRow &row) {
        QVTask &task = tasks.emplace_back();
        task.internalId = row.int64(0);
        task.uuid = row.text(1);
        task.title = row.text(2);
        task.state = row_codes::decode<QVObjectState>(row.int64(3));
        task.objectStatus = row_codes::decode<QVObjectStatus>(row.int64(4));
        task.startDate = row_codes::wallClock(optional(row, 5));
        task.endDate = row_codes::wallClock(optional(row, 6));
        task.creationDate = row_codes::instant(row.int64(7));
        task.completionDate = row_codes::wallClock(optional(row, 8));
        task.originalStartDate = task.startDate;
        task.originalEndDate = task.endDate;
    });
    return tasks;
}

} // namespace task_keys

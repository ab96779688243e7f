#include "core/data/database/date_queries.h"

#include "core/common/clock.h"
#include "core/data/database/database_errors.h"
#include "core/data/database/object_kind.h"
#include "core/data/database/query_support.h"
#include "core/domain/util/date_time_ext.h"

using query_support::column;
using query_support::listArgument;

namespace {

// Replaces every "{S}" and "{E}" of `text` by a placeholder and lists the bound values in order.
std::pair<QString, QVariantList> withBounds(const QString &text, const DayBounds &bounds)
{
    static const QString start = QStringLiteral("{S}");
    static const QString end = QStringLiteral("{E}");
    QString sql;
    QVariantList values;
    qsizetype from = 0;
    while (true) {
        const qsizetype s = text.indexOf(start, from);
        const qsizetype e = text.indexOf(end, from);
        if (s < 0 && e < 0)
            break;
        const bool isStart = s >= 0 && (e < 0 || s < e);
        const qsizetype at = isStart ? s : e;
        sql += QStringView(text).mid(from, at - from);
        sql += QLatin1Char('?');
        values.append(isStart ? bounds.start : bounds.end);
        from = at + 3;
    }
    sql += QStringView(text).mid(from);
    return { sql, values };
}

bool isToday(const QDateTime &date)
{
    return DateTimeExt::isToday(date);
}

} // namespace

DayBounds DayBounds::of(const QDateTime &date)
{
    return { DateTimeExt::secondsSinceEpochUtc(DateTimeExt::startOfDay(date)),
             DateTimeExt::secondsSinceEpochUtc(DateTimeExt::endOfDayDt(date)) };
}

ObjectsByDateQuery::ObjectsByDateQuery(const ObjectTable &table, QDateTime date, DbExecutor executor,
                                       bool alsoAvailable, bool completed)
    : BaseQuery(std::move(executor))
    , m_bounds(DayBounds::of(date))
    , m_alsoAvailable(alsoAvailable)
    , m_completed(completed)
{
    m_getter.initGetter(table, table.parentTableName);
    if (isToday(date))
        m_day = Day::today;
    else if (date < DateTimeExt::startOfDay(Clock::now()))
        m_day = Day::past;
    else
        m_day = Day::future;
}

std::pair<QString, QVariantList> ObjectsByDateQuery::condition() const
{
    QString text;
    switch (m_day) {
    case Day::today:
        text = todayCondition();
        break;
    case Day::past:
        text = pastCondition();
        break;
    case Day::future:
        text = futureCondition();
        break;
    }
    return withBounds(text, m_bounds);
}

// The pieces below are named as in the daily plan's rules: R (no repetition, tasks only), A
// (active), DS (default status), NA (not archived), DUE (due during the day, 23:59:59 included) and
// C (completed during the day).

QString ObjectsByDateQuery::todayCondition() const
{
    const QString &t = m_getter.tableName();
    const QString active = column(t, "state") + QStringLiteral(" = 0");
    const QString defaultStatus = column(t, "status") + QStringLiteral(" = 0");
    const QString notArchived = column(t, "status") + QStringLiteral(" != 1");
    const QString end = column(t, "end_date");
    const QString start = column(t, "start_date");
    QString text = QStringLiteral("((%1 AND %2 AND %3 < {S}) OR (%1 AND %4 AND %3 >= {S} AND %3 < {E})")
                       .arg(active, defaultStatus, end, notArchived);
    if (m_alsoAvailable)
        text +=
            QStringLiteral(" OR (%1 AND %2 AND ((%3 IS NULL AND %4 IS NOT NULL AND %4 < {E}) OR (%3 IS NOT "
                           "NULL AND %3 >= {E} AND (%4 IS NULL OR %4 < {E}))))")
                .arg(active, defaultStatus, end, start);
    if (m_completed)
        text += QStringLiteral(" OR (%1 AND %2 AND %3 >= {S} AND %3 <= {E})")
                    .arg(column(t, "state") + QStringLiteral(" = 2"), defaultStatus,
                         column(t, "completion_date"));
    text += QLatin1Char(')');
    return (t == QLatin1String("Task") ? QStringLiteral("\"Task\".\"repetition\" IS NULL AND ") : QString()) +
        text;
}

QString ObjectsByDateQuery::pastCondition() const
{
    const QString &t = m_getter.tableName();
    const QString end = column(t, "end_date");
    QString text = QStringLiteral("((%1 = 0 AND %2 = 0 AND %3 >= {S} AND %3 <= {E})")
                       .arg(column(t, "state"), column(t, "status"), end);
    if (m_completed)
        text += QStringLiteral(" OR (%1 = 2 AND %2 = 0 AND %3 >= {S} AND %3 <= {E})")
                    .arg(column(t, "state"), column(t, "status"), column(t, "completion_date"));
    text += QLatin1Char(')');
    return (t == QLatin1String("Task") ? QStringLiteral("\"Task\".\"repetition\" IS NULL AND ") : QString()) +
        text;
}

QString ObjectsByDateQuery::futureCondition() const
{
    const QString &t = m_getter.tableName();
    const QString end = column(t, "end_date");
    const QString start = column(t, "start_date");
    QString text = QStringLiteral("((%1 = 0 AND %2 = 0 AND (%3 >= {S} AND %3 <= {E}))")
                       .arg(column(t, "state"), column(t, "status"), end);
    // Running through the day, whatever the status.
    if (m_alsoAvailable)
        text +=
            QStringLiteral(" OR (%1 = 0 AND ((%2 IS NOT NULL AND %2 > {E} AND (%3 IS NULL OR %3 <= {E})) OR "
                           "(%2 IS NULL AND %3 < {E})))")
                .arg(column(t, "state"), end, start);
    if (m_completed)
        text += QStringLiteral(" OR (%1 = 2 AND %2 = 0 AND %3 >= {S} AND %3 <= {E})")
                    .arg(column(t, "state"), column(t, "status"), column(t, "completion_date"));
    text += QLatin1Char(')');
    return (t == QLatin1String("Task") ? QStringLiteral("\"Task\".\"repetition\" IS NULL AND ") : QString()) +
        text;
}

QCoro::Task<QList<QVariantMap>> ObjectsByDateQuery::get()
{
    const auto [where, arguments] = condition();
    co_return co_await executor.rawQuery(m_getter.sqlQuery(where, arguments));
}

RecurringTasksByDateQuery::RecurringTasksByDateQuery(QDateTime date, QList<int> states, DbExecutor executor)
    : BaseQuery(std::move(executor))
    , m_bounds(DayBounds::of(date))
    , m_isToday(DateTimeExt::startOfDay(date) == DateTimeExt::startOfDay(Clock::now()))
    , m_states(std::move(states))
{
    if (m_states.isEmpty())
        throw StateListEmptyError();
    const ObjectTable &table = objectTableOf(QVObjectType::task);
    m_getter.initGetter(table, table.parentTableName);
}

QCoro::Task<QList<QVariantMap>> RecurringTasksByDateQuery::get()
{
    QString where = QStringLiteral("\"Task\".\"repetition\" IS NOT NULL AND \"Task\".\"state\" IN (?) AND "
                                   "\"Task\".\"status\" = ? AND \"Task\".\"start_date\" <= ?");
    QVariantList arguments = { listArgument(m_states), 0, m_bounds.end };
    // Today's list keeps the series that ended before today.
    if (!m_isToday) {
        where += QStringLiteral(
            " AND (\"Task\".\"repetition_end_date\" IS NULL OR (\"Task\".\"repetition_end_date\" "
            "IS NOT NULL AND \"Task\".\"repetition_end_date\" >= ?))");
        arguments.append(m_bounds.start);
    }
    co_return co_await executor.rawQuery(m_getter.sqlQuery(where, arguments));
}

RecurringTasksBeforeDateQuery::RecurringTasksBeforeDateQuery(QDateTime date, DbExecutor executor)
    : BaseQuery(std::move(executor))
    , m_bounds(DayBounds::of(date))
{
    const ObjectTable &table = objectTableOf(QVObjectType::task);
    m_getter.initGetter(table, table.parentTableName);
}

QCoro::Task<QList<QVariantMap>> RecurringTasksBeforeDateQuery::get()
{
    co_return co_await executor.rawQuery(
        m_getter.sqlQuery(QStringLiteral("\"Task\".\"repetition\" IS NOT NULL AND \"Task\".\"state\" = ? AND "
                                         "\"Task\".\"start_date\" <= ?"),
                          { 0, m_bounds.end }));
}

CompletedTasksQuery::CompletedTasksQuery(DbExecutor executor)
    : BaseQuery(std::move(executor))
{ }

SqlStatement CompletedTasksQuery::statement()
{
    static const char *const leading[] = {
        "internal_id",  "uuid",          "title",      "memo",
        "type",         "status",        "start_date", "end_date",
        "changed_date", "creation_date", "is_synced",  "sync_fields",
        "favorite",     "image_id",      "repetition", "repetition_end_date",
    };
    QStringList columns;
    for (const char *name : leading)
        columns.append(column(QStringLiteral("Task"), name));
    columns.append(QStringLiteral("\"parent_table\".\"uuid\" AS \"parent\""));

    const JoinClause parent { .joinType = JoinType::left,
                              .table = QStringLiteral("Project"),
                              .alias = QStringLiteral("parent_table"),
                              .column = QStringLiteral("internal_id"),
                              .parentColumn = QStringLiteral("parent_id") };
    const JoinClause events { .joinType = JoinType::inner,
                              .table = QStringLiteral("Event"),
                              .column = QStringLiteral("object_uuid"),
                              .parentColumn = QStringLiteral("uuid") };
    const SqlGenerator &sql = SqlGenerator::instance();
    const SqlStatement completed = sql.select(
        QStringLiteral("Task"),
        columns +
            QStringList { QStringLiteral("\"Task\".\"state\""),
                          QStringLiteral("\"Task\".\"completion_date\""),
                          QStringLiteral("NULL AS \"event_type\"") },
        { .joins = { parent }, .where = QStringLiteral("\"Task\".\"state\" = ?"), .whereArgs = { 2 } });
    const SqlStatement occurrences =
        sql.select(QStringLiteral("Task"),
                   columns +
                       QStringList { QStringLiteral("2 AS \"state\""),
                                     QStringLiteral("\"Event\".\"event_date\" AS \"completion_date\""),
                                     QStringLiteral("\"Event\".\"event_type\"") },
                   { .joins = { parent, events },
                     .where = QStringLiteral("\"Task\".\"state\" <> ? AND \"Event\".\"event_type\" IN (?)"),
                     .whereArgs = { 1, QVariantList { 0, 1 } } });
    SqlStatement statement = completed;
    statement.sql += QStringLiteral(" UNION ");
    query_support::append(statement, occurrences);
    statement.sql += QStringLiteral(" ORDER BY \"completion_date\" DESC");
    return statement;
}

QCoro::Task<QList<QVariantMap>> CompletedTasksQuery::get()
{
    co_return co_await executor.rawQuery(statement());
}

ActiveObjectCountByDateQuery::ActiveObjectCountByDateQuery(QVObjectType type, QDateTime date,
                                                           DbExecutor executor)
    : BaseQuery(std::move(executor))
    , m_tableName(objectTableOf(type).tableName)
    , m_bounds(DayBounds::of(date))
    , m_isToday(isToday(date))
{ }

QCoro::Task<qint64> ActiveObjectCountByDateQuery::get()
{
    const QString &t = m_tableName;
    QString where =
        column(t, "state") + QStringLiteral(" = ? AND ") + column(t, "status") + QStringLiteral(" = ? AND ");
    QVariantList arguments = { 0, 0 };
    if (m_isToday) {
        where += column(t, "end_date") + QStringLiteral(" < ?");
        arguments.append(m_bounds.end);
    } else {
        where += column(t, "end_date") + QStringLiteral(" >= ? AND ") + column(t, "end_date") +
            QStringLiteral(" < ?");
        arguments << m_bounds.start << m_bounds.end;
    }
    if (t == QLatin1String("Task"))
        where += QStringLiteral(" AND \"Task\".\"repetition\" IS NULL");
    co_return query_support::firstValue(
        co_await executor.rawQuery(SqlGenerator::instance().count(t, where, arguments)));
}

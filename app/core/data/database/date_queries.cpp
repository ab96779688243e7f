#include "core/data/database/date_queries.h"

#include "core/common/clock.h"
#include "core/data/database/database_errors.h"
#include "core/data/database/object_kind.h"
#include "core/data/database/query_support.h"
#include "core/data/database/task_keys.h"
#include "core/data/mapper/task_field_table.h"
#include "core/domain/model/qv_task.h"
#include "core/domain/util/date_time_ext.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>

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

QStringList ObjectsByDateQuery::arms() const
{
    switch (m_day) {
    case Day::today:
        return todayArms();
    case Day::past:
        return pastArms();
    case Day::future:
        return futureArms();
    }
    return {};
}

// The pieces below are named as in the daily plan's rules: R (no repetition, tasks only), A
// (active), DS (default status), NA (not archived), DUE (due during the day, 23:59:59 included) and
// C (completed during the day). Each day's rule is a list of disjoint arms, each one a plain AND of
// terms, so that every arm is answered by one of the partial indexes over the day columns. The
// state tests stay literal: a partial index only serves a query whose own terms imply its condition.

QStringList ObjectsByDateQuery::todayArms() const
{
    const QString &t = m_getter.tableName();
    const QString active = column(t, "state") + QStringLiteral(" = 0");
    const QString defaultStatus = column(t, "status") + QStringLiteral(" = 0");
    const QString notArchived = column(t, "status") + QStringLiteral(" != 1");
    const QString end = column(t, "end_date");
    const QString start = column(t, "start_date");
    QStringList arms = {
        QStringLiteral("%1 AND %2 AND %3 < {S}").arg(active, defaultStatus, end),
        QStringLiteral("%1 AND %2 AND %3 >= {S} AND %3 < {E}").arg(active, notArchived, end),
    };
    if (m_alsoAvailable) {
        arms << QStringLiteral("%1 AND %2 AND %3 IS NULL AND %4 IS NOT NULL AND %4 < {E}")
                    .arg(active, defaultStatus, end, start)
             << QStringLiteral("%1 AND %2 AND %3 IS NOT NULL AND %3 >= {E} AND (%4 IS NULL OR %4 < {E})")
                    .arg(active, defaultStatus, end, start);
    }
    if (m_completed)
        arms << QStringLiteral("%1 = 2 AND %2 AND %3 >= {S} AND %3 <= {E}")
                    .arg(column(t, "state"), defaultStatus, column(t, "completion_date"));
    return arms;
}

QStringList ObjectsByDateQuery::pastArms() const
{
    const QString &t = m_getter.tableName();
    QStringList arms = { QStringLiteral("%1 = 0 AND %2 = 0 AND %3 >= {S} AND %3 <= {E}")
                             .arg(column(t, "state"), column(t, "status"), column(t, "end_date")) };
    if (m_completed)
        arms << QStringLiteral("%1 = 2 AND %2 = 0 AND %3 >= {S} AND %3 <= {E}")
                    .arg(column(t, "state"), column(t, "status"), column(t, "completion_date"));
    return arms;
}

QStringList ObjectsByDateQuery::futureArms() const
{
    const QString &t = m_getter.tableName();
    const QString state = column(t, "state");
    const QString end = column(t, "end_date");
    const QString start = column(t, "start_date");
    QStringList arms = {
        QStringLiteral("%1 = 0 AND %2 = 0 AND %3 >= {S} AND %3 <= {E}").arg(state, column(t, "status"), end)
    };
    // Running through the day, whatever the status.
    if (m_alsoAvailable) {
        arms << QStringLiteral("%1 = 0 AND %2 IS NOT NULL AND %2 > {E} AND (%3 IS NULL OR %3 <= {E})")
                    .arg(state, end, start)
             << QStringLiteral("%1 = 0 AND %2 IS NULL AND %3 < {E}").arg(state, end, start);
    }
    if (m_completed)
        arms << QStringLiteral("%1 = 2 AND %2 = 0 AND %3 >= {S} AND %3 <= {E}")
                    .arg(state, column(t, "status"), column(t, "completion_date"));
    return arms;
}

SqlStatement ObjectsByDateQuery::statement() const
{
    return unionOfArms([this](const QString &where, const QVariantList &values) {
        return m_getter.sqlQuery(where, values);
    });
}

SqlStatement ObjectsByDateQuery::keyStatement() const
{
    const QString select = QStringLiteral("SELECT ") +
        task_keys::columnsOf(m_getter.tableName()).join(QStringLiteral(", ")) +
        QStringLiteral(" FROM \"%1\" WHERE ").arg(m_getter.tableName());
    return unionOfArms([&select](const QString &where, const QVariantList &values) {
        return SqlStatement { select + where, values };
    });
}

SqlStatement ObjectsByDateQuery::unionOfArms(
    const std::function<SqlStatement(const QString &, const QVariantList &)> &armSelect) const
{
    const bool isTask = m_getter.tableName() == QLatin1String("Task");
    SqlStatement statement;
    for (const QString &arm : arms()) {
        const auto [where, values] = withBounds(
            (isTask ? QStringLiteral("\"Task\".\"repetition\" IS NULL AND ") : QString()) + arm, m_bounds);
        if (!statement.sql.isEmpty())
            statement.sql += QStringLiteral(" UNION ALL ");
        query_support::append(statement, armSelect(where, values));
    }
    return statement;
}

DayHeadQuery::DayHeadQuery(const QDateTime &date, std::optional<QVSortingType> type,
                           const QStringList &namedUuids, qsizetype rows)
    : m_rows(rows)
{
    const QString table = QStringLiteral("Task");
    const QString end = column(table, "end_date");
    const QString start = column(table, "start_date");
    const DayBounds bounds = DayBounds::of(date);
    // The open rows of the day's arms (see ObjectsByDateQuery): the status and state tests stay
    // literal, so that the index of open tasks' keys serves the order and every column.
    const QString open = column(table, "repetition") + QStringLiteral(" IS NULL AND ") +
        column(table, "state") + QStringLiteral(" = 0 AND ") + column(table, "status") +
        QStringLiteral(" = 0");
    QString where = open;
    QVariantList arguments;
    // The rows that tie with a row of the head have its end, within the day's bounds: the bounds
    // left out, SQLite seeks those rows instead of walking the range.
    QString ties = open;
    QVariantList tieArguments;
    if (isToday(date)) {
        // Overdue and due; of the tasks due at the day's last second, those not starting after it.
        const QString lastSecond = QStringLiteral(" AND (%1 < ? OR %2 IS NULL OR %2 < ?)").arg(end, start);
        where += QStringLiteral(" AND %1 <= ?").arg(end) + lastSecond;
        arguments = { bounds.end, bounds.end, bounds.end };
        ties += lastSecond;
        tieArguments = { bounds.end, bounds.end };
    } else {
        where += QStringLiteral(" AND %1 >= ? AND %1 <= ?").arg(end);
        arguments = { bounds.start, bounds.end };
    }

    // Every task here has an end: the list's rule then orders by it, by the start unless the order
    // is manual (missing first, as SQL puts NULL), and by creation in whole seconds unless by title.
    QList<std::pair<QString, bool>> order { { end, false } };
    if (type != QVSortingType::manually)
        order.append({ start, false });
    if (type != QVSortingType::alphabetically)
        order.append({ column(table, "creation_date"), type == QVSortingType::creationDateDesc });
    m_orderColumns = int(order.size());

    QStringList columns = task_keys::columnsOf(table);
    QStringList orderBy;
    for (const auto &[expression, descending] : order) {
        columns.append(expression);
        orderBy.append(expression + (descending ? QStringLiteral(" DESC") : QString()));
        ties += QStringLiteral(" AND ") + expression + QStringLiteral(" IS ?");
        tieArguments.append(QVariant());
    }
    const QString select =
        QStringLiteral("SELECT %1 FROM \"%2\" WHERE ").arg(columns.join(QStringLiteral(", ")), table);
    m_head = { select + where + QStringLiteral(" ORDER BY ") + orderBy.join(QStringLiteral(", ")) +
                   QStringLiteral(" LIMIT ?"),
               arguments + QVariantList { qint64(rows + kTieRows) } };
    m_ties = { select + ties, tieArguments };
    m_count = { QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE ").arg(table) + where, arguments };
    m_where = where;
    m_arguments = arguments;
    // The named tasks are found by their uuids; `+` keeps SQLite off the walk of the day's range.
    QString named = where;
    const QString prefix = SqlGenerator::quoted(table) + QLatin1Char('.');
    named.replace(prefix, QLatin1Char('+') + prefix);
    if (!namedUuids.isEmpty())
        m_named = {
            select + column(table, "uuid") + QStringLiteral(" IN (SELECT value FROM json_each(?)) AND ") +
                named,
            QVariantList { QString::fromUtf8(
                QJsonDocument(QJsonArray::fromStringList(namedUuids)).toJson(QJsonDocument::Compact)) } +
                arguments
        };
}

QList<QVTask> DayHeadQuery::read(const SqlWorker::EachRow &each, qint64 *count,
                                 const std::function<qint64()> &countAll) const
{
    const int first = int(task_keys::columnsOf(QString()).size());
    const auto orderOf = [&](const SqlRow &row) {
        return task_keys::orderValues(row, first, m_orderColumns);
    };
    // The keys are made by task_keys::read; the order's own columns are noted on the way.
    QList<QVariantList> orders;
    const SqlWorker::EachRow noting = [&](const QString &sql, const QVariantList &values,
                                          const std::function<void(const SqlRow &)> &onRow) {
        each(sql, values, [&](const SqlRow &row) {
            orders.append(orderOf(row));
            onRow(row);
        });
    };
    QList<QVTask> tasks = task_keys::read(noting, m_head);
    const qsizetype read = tasks.size();
    if (read <= m_rows) {
        *count = read;
    } else {
        // The rows after the first ones belong to the head where they tie with the last of them.
        const QVariantList last = orders[m_rows - 1];
        qsizetype kept = m_rows;
        while (kept < read && orders[kept] == last)
            ++kept;
        // Fewer rows than asked for are all there are.
        const bool all = read < m_rows + kTieRows;
        const bool tiesAfter = !all && kept == read;
        tasks.resize(kept);
        *count = read;
        if (!all && countAll)
            *count = countAll();
        else if (!all)
            each(m_count.sql, m_count.values, [&](const SqlRow &row) { *count = row.int64(0); });
        if (tiesAfter)
            task_keys::appendTies(each, m_ties, last, tasks);
    }
    // The named tasks take the places of named tasks wherever those are; a head that holds every
    // task has them already.
    if (!m_named.sql.isEmpty() && *count > m_rows) {
        QSet<qint64> known;
        for (const QVTask &task : std::as_const(tasks))
            known.insert(*task.internalId);
        for (QVTask &task : task_keys::read(each, m_named)) {
            if (!known.contains(*task.internalId))
                tasks.append(std::move(task));
        }
    }
    return tasks;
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
    co_return co_await executor.rawQuery(statement());
}

SqlStatement RecurringTasksByDateQuery::statement() const
{
    // The series are few and spread over the table: their own index finds them; the state index
    // (`+` keeps SQLite off it) would fetch nearly every task row at random.
    QString where = QStringLiteral("\"Task\".\"repetition\" IS NOT NULL AND +\"Task\".\"state\" IN (?) AND "
                                   "\"Task\".\"status\" = ? AND \"Task\".\"start_date\" <= ?");
    QVariantList arguments = { listArgument(m_states), 0, m_bounds.end };
    // Today's list keeps the series that ended before today.
    if (!m_isToday) {
        where += QStringLiteral(
            " AND (\"Task\".\"repetition_end_date\" IS NULL OR (\"Task\".\"repetition_end_date\" "
            "IS NOT NULL AND \"Task\".\"repetition_end_date\" >= ?))");
        arguments.append(m_bounds.start);
    }
    return m_getter.sqlQuery(where, arguments);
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
    co_return co_await executor.rawQuery(statement());
}

SqlStatement RecurringTasksBeforeDateQuery::statement() const
{
    return m_getter.sqlQuery(
        QStringLiteral("\"Task\".\"repetition\" IS NOT NULL AND +\"Task\".\"state\" = ? AND "
                       "\"Task\".\"start_date\" <= ?"),
        { 0, m_bounds.end });
}

CompletedTasksQuery::CompletedTasksQuery(DbExecutor executor)
    : BaseQuery(std::move(executor))
{ }

SqlStatement CompletedTasksQuery::statement()
{
    // The task's own columns as its field table writes them, without its context links (a completed
    // task is shown without them); the parent, the state and the completion date are given per side
    // of the union below.
    static const QStringList taskColumns = [] {
        QStringList names;
        for (const QString &name : RowMapper<QVTask>::toRow(field_table::blank<QVTask>()).columns())
            if (name != u"parent_id" && name != u"state" && name != u"completion_date" && name != u"contexts")
                names.append(column(QStringLiteral("Task"), name));
        return names;
    }();
    QStringList columns = taskColumns;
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
    // Literal states, so that the partial day index serves the count.
    QString where =
        column(t, "state") + QStringLiteral(" = 0 AND ") + column(t, "status") + QStringLiteral(" = 0 AND ");
    QVariantList arguments;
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

namespace {

constexpr qint64 kDay = 86400;

qint64 dayNumber(QDate date)
{
    return QDateTime(date, QTime(0, 0), Qt::UTC).toSecsSinceEpoch() / kDay;
}

} // namespace

DaysWithObjectsQuery::DaysWithObjectsQuery(QVObjectType type, QDate firstDay, QDate lastDay, QDate today,
                                           DbExecutor executor)
    : BaseQuery(std::move(executor))
    , m_tableName(objectTableOf(type).tableName)
    , m_firstDay(firstDay)
    , m_lastDay(lastDay)
    , m_today(today)
{ }

SqlStatement DaysWithObjectsQuery::statement() const
{
    const QString &t = m_tableName;
    const QString end = column(t, "end_date");
    // Literal states, so that the partial day index serves the count.
    QString open =
        column(t, "state") + QStringLiteral(" = 0 AND ") + column(t, "status") + QStringLiteral(" = 0");
    if (t == QLatin1String("Task"))
        open = QStringLiteral("\"Task\".\"repetition\" IS NULL AND ") + open;
    const qint64 first = dayNumber(m_firstDay) * kDay;
    const qint64 last = (dayNumber(m_lastDay) + 1) * kDay;
    // Due from 00:00:00 up to, not including, 23:59:59, as the count of one day.
    SqlStatement statement {
        QStringLiteral("SELECT DISTINCT %1 / %2 AS \"day\" FROM %3 WHERE %4 AND %1 >= ? AND "
                       "%1 < ? AND %1 % %2 < %5")
            .arg(end, QString::number(kDay), SqlGenerator::quoted(t), open, QString::number(kDay - 1)),
        { first, last }
    };
    // Today's count takes the overdue objects too.
    if (m_today >= m_firstDay && m_today <= m_lastDay) {
        statement.sql +=
            QStringLiteral(" UNION ALL SELECT ? FROM (SELECT 1 FROM %1 WHERE %2 AND %3 < ? LIMIT 1)")
                .arg(SqlGenerator::quoted(t), open, end);
        statement.values << dayNumber(m_today) << dayNumber(m_today) * kDay + kDay - 1;
    }
    return statement;
}

QCoro::Task<QSet<QDate>> DaysWithObjectsQuery::get()
{
    const QDate epoch(1970, 1, 1);
    QSet<QDate> days;
    const QList<QVariantMap> rows = co_await executor.rawQuery(statement());
    for (const QVariantMap &row : rows)
        days.insert(epoch.addDays(row.first().toLongLong()));
    co_return days;
}

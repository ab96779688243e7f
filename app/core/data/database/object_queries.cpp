/*
 * Builds SELECT statements with bound values and runs them through the executor, giving rows as
 * variant maps that still have to be turned into objects. For most reads a constructor prepares an
 * object select for one table, a statement builder joins conditions and arguments, and `get`
 * awaits the rows. The children read keeps its condition in one private method, so that its whole,
 * key, series and head variants agree on which rows are children. Timings go through a shared
 * builder that adds the parent's uuid. Throughout, arguments must stand in the order of their
 * placeholders.
 */
#include "core/data/database/object_queries.h"

#include "core/data/database/database_errors.h"
#include "core/data/database/query_support.h"
#include "core/data/database/task_keys.h"

using query_support::column;

namespace {

// Gives the codes as a variant list, which can then travel as the single argument of one `IN (?)`
// placeholder.
QVariantList codes(const QList<int> &values)
{
    QVariantList result;
    result.reserve(values.size());
    for (int value : values)
        result.append(value);
    return result;
}

// Works by exclusion: any table name other than these three gets the status condition, so a new
// table without a status column must be added here.
bool needsStatusCondition(const QString &table)
{
    return table != QLatin1String("Context") && table != QLatin1String("FileFolder") &&
        table != QLatin1String("Resource");
}

} // namespace

// Looking up by uuid is the general constructor with the column fixed.
ObjectQuery::ObjectQuery(const ObjectTable &table, QString uuid, DbExecutor executor)
    : ObjectQuery(table, QStringLiteral("uuid"), QVariant(std::move(uuid)), std::move(executor))
{ }

ObjectQuery::ObjectQuery(const ObjectTable &table, QString columnName, QVariant value, DbExecutor executor)
    : BaseQuery(std::move(executor))
    , m_column(std::move(columnName))
    , m_value(std::move(value))
{
    m_getter.initGetter(table, table.parentTableName);
}

// Despite the name, the column is fixed to the internal id; the private constructor is what takes
// a free column name.
ObjectQuery ObjectQuery::byCustomField(const ObjectTable &table, qint64 internalId, DbExecutor executor)
{
    return ObjectQuery(table, QStringLiteral("internal_id"), QVariant(internalId), std::move(executor));
}

QCoro::Task<std::optional<QVariantMap>> ObjectQuery::get()
{
    // The column name becomes part of the SQL text and is therefore quoted as an identifier, while
    // the value is bound.
    const QString where = SqlGenerator::quoted(m_getter.tableName()) + QLatin1Char('.') +
        SqlGenerator::quoted(m_column) + QStringLiteral(" = ?");
    const QList<QVariantMap> rows = co_await executor.rawQuery(m_getter.sqlQuery(where, { m_value }));
    if (rows.isEmpty())
        co_return std::nullopt;
    co_return rows.first();
}

ObjectsQuery::ObjectsQuery(const ObjectTable &table, QList<int> states, DbExecutor executor,
                           std::optional<QList<int>> statuses)
    : BaseQuery(std::move(executor))
    , m_states(std::move(states))
    , m_statuses(std::move(statuses))
{
    // Tests the member, since the parameter has already been moved from. A caller with no states
    // gets an exception here, before a statement is built.
    if (m_states.isEmpty())
        throw StateListEmptyError();
    m_getter.initGetter(table, table.parentTableName);
}

ObjectsQuery ObjectsQuery::byUuids(const ObjectTable &table, QStringList uuids, QList<int> states,
                                   DbExecutor executor)
{
    ObjectsQuery query(table, std::move(states), std::move(executor));
    // Set after construction, so the check for empty states has already run. An empty list still
    // counts as given: the uuid condition stays in the statement, and the read does not widen to
    // all objects in those states.
    query.m_uuids = std::move(uuids);
    return query;
}

QCoro::Task<QList<QVariantMap>> ObjectsQuery::get()
{
    co_return co_await executor.rawQuery(statement());
}

// Conditions and arguments grow in step. With states 0 and 1, status 0 and two uuids there are
// three placeholders and three arguments: the list of two states, the list of one status and the
// set of uuids.
SqlStatement ObjectsQuery::statement() const
{
    const QString &table = m_getter.tableName();
    // With a uuid list the unique uuid index finds the rows; a unary plus keeps the planner from
    // walking the state index instead (without statistics it rates a few states as more selective
    // than a long uuid list, and a state covers most of the table).
    const QString filter = m_uuids ? QStringLiteral("+") : QString();
    QString where = filter + column(table, "state") + QStringLiteral(" IN (?)");
    QVariantList arguments = { QVariant(codes(m_states)) };
    if (m_statuses) {
        where += QStringLiteral(" AND ") + filter + column(table, "status") + QStringLiteral(" IN (?)");
        // The explicit QVariant keeps the list as one argument. Appending the bare list would pick
        // QList's overload that adds its elements one by one, and the arguments would no longer
        // match the placeholders.
        arguments.append(QVariant(codes(*m_statuses)));
    }
    if (m_uuids) {
        where += QStringLiteral(" AND ") + column(table, "uuid") + QStringLiteral(" IN ?");
        // The uuid column carries no unary plus, as its index is the one meant to be used.
        arguments.append(query_support::valueSet(*m_uuids));
    }
    return m_getter.sqlQuery(where, arguments);
}

ObjectsByUuidQuery::ObjectsByUuidQuery(const ObjectTable &table, QStringList uuids, DbExecutor executor)
    : BaseQuery(std::move(executor))
    , m_uuids(std::move(uuids))
{
    m_getter.initGetter(table, table.parentTableName);
}

QCoro::Task<QList<QVariantMap>> ObjectsByUuidQuery::get()
{
    const QString where = column(m_getter.tableName(), "uuid") + QStringLiteral(" IN ?");
    co_return co_await executor.rawQuery(m_getter.sqlQuery(where, { query_support::valueSet(m_uuids) }));
}

ChildrenQuery::ChildrenQuery(const ObjectTable &table, std::optional<QString> parentUuid, QList<int> states,
                             DbExecutor executor, QList<int> statuses)
    : BaseQuery(std::move(executor))
    , m_parentUuid(std::move(parentUuid))
    , m_states(std::move(states))
    , m_statuses(std::move(statuses))
{
    if (m_states.isEmpty())
        throw StateListEmptyError();
    m_getter.initGetter(table, table.parentTableName);
}

QCoro::Task<QList<QVariantMap>> ChildrenQuery::get()
{
    co_return co_await executor.rawQuery(statement());
}

SqlStatement ChildrenQuery::statement() const
{
    const auto [where, arguments] = condition();
    return m_getter.sqlQuery(where, arguments);
}

SqlStatement ChildrenQuery::keyStatement() const
{
    const auto [where, arguments] = condition();
    return task_keys::oneOffStatement(m_getter.tableName(), where, arguments);
}

// Takes the children whose repetition is set, the exact complement of `oneOffMatch`: a child falls
// in one of the two and never in both.
SqlStatement ChildrenQuery::seriesStatement() const
{
    const auto [where, arguments] = condition();
    return m_getter.sqlQuery(where + QStringLiteral(" AND ") + column(m_getter.tableName(), "repetition") +
                                 QStringLiteral(" IS NOT NULL"),
                             arguments);
}

task_keys::HeadRead ChildrenQuery::headRead(std::optional<QVSortingType> type, qsizetype rows) const
{
    return { oneOffMatch(), type, rows };
}

// The subselect in the condition reads the parent table, so a write there can change which
// children match without any child row being written.
KeptMatchCount::Match ChildrenQuery::oneOffMatch() const
{
    const auto [where, arguments] = condition();
    const QString &table = m_getter.tableName();
    return { .table = table,
             .where =
                 where + QStringLiteral(" AND ") + column(table, "repetition") + QStringLiteral(" IS NULL"),
             .arguments = arguments,
             // The parent is named by its uuid.
             .readWholeOn = { m_getter.parentTableName() } };
}

SqlStatement ChildrenQuery::namedKeyStatement(const QStringList &uuids) const
{
    auto [where, arguments] = condition();
    // Appended last because its placeholder is added at the end of the condition.
    arguments.append(query_support::valueSet(uuids));
    return task_keys::oneOffStatement(m_getter.tableName(),
                                      where + QStringLiteral(" AND ") + column(m_getter.tableName(), "uuid") +
                                          QStringLiteral(" IN ?"),
                                      arguments);
}

// Callers extend the text with further ` AND ` terms and append their arguments, so it must stay a
// plain chain of ANDs; a bare OR would bind wrongly. For a task parent with states {0} and
// statuses {0, 2} it has three placeholders and three arguments, for a Context two, as the status
// term is left out.
std::pair<QString, QVariantList> ChildrenQuery::condition() const
{
    const QString &table = m_getter.tableName();
    QString where;
    QVariantList arguments;
    if (m_parentUuid) {
        const QString &parentTable = m_getter.parentTableName();
        where = column(table, "parent_id") + QStringLiteral(" = ?");
        // The parent's id is found by a subselect inside the same statement, with the uuid as its
        // own bound value. An unknown uuid makes the subselect NULL, and `= NULL` is never true,
        // so the result is empty and not the list of roots.
        arguments.append(QVariant::fromValue(SqlFragment::of(
            SqlGenerator::instance().select(parentTable, { QStringLiteral("internal_id") },
                                            { .where = column(parentTable, "uuid") + QStringLiteral(" = ?"),
                                              .whereArgs = { *m_parentUuid } }))));
    } else {
        where = column(table, "parent_id") + QStringLiteral(" IS ?");
        // Roots have a NULL parent. The condition uses `IS` because `= NULL` would match no row.
        arguments.append(QVariant());
    }
    where += QStringLiteral(" AND ") + column(table, "state") + QStringLiteral(" IN (?)");
    arguments.append(QVariant(codes(m_states)));
    if (needsStatusCondition(table)) {
        where += QStringLiteral(" AND ") + column(table, "status") + QStringLiteral(" IN (?)");
        arguments.append(QVariant(codes(m_statuses)));
    }
    return { where, arguments };
}

ObjectIdsQuery::ObjectIdsQuery(QStringList uuids, DbExecutor executor)
    : BaseQuery(std::move(executor))
    , m_uuids(std::move(uuids))
{ }

QCoro::Task<QHash<QString, qint64>> ObjectIdsQuery::get()
{
    // Reads just the two columns needed, without the object select. A uuid that has no row is
    // simply absent from the hash, so callers must not take a missing key for id 0.
    const SqlStatement statement = SqlGenerator::instance().select(
        QStringLiteral("Context"), { QStringLiteral("internal_id"), QStringLiteral("uuid") },
        { .where = QStringLiteral("\"uuid\" IN ?"), .whereArgs = { query_support::valueSet(m_uuids) } });
    const QList<QVariantMap> rows = co_await executor.rawQuery(statement);
    QHash<QString, qint64> ids;
    for (const QVariantMap &row : rows)
        ids.insert(row.value(QStringLiteral("uuid")).toString(),
                   row.value(QStringLiteral("internal_id")).toLongLong());
    co_return ids;
}

TimingQuery::TimingQuery(DbExecutor executor, std::optional<QString> uuid)
    : BaseQuery(std::move(executor))
    , m_uuid(std::move(uuid))
{ }

// The CASE has no ELSE, so an unlisted type code gives NULL, just as a parent row that is gone
// does. The subselects refer to the outer row as "Timing", so the expression works only where that
// table is read under its own name.
QString TimingQuery::parentUuidColumn()
{
    // The parent table follows from the type code; one index lookup per timing.
    return QStringLiteral("CASE \"Timing\".\"parent_type\" "
                          "WHEN 3 THEN (SELECT \"uuid\" FROM \"Task\" WHERE \"Task\".\"internal_id\" = "
                          "\"Timing\".\"parent_id\") "
                          "WHEN 2 THEN (SELECT \"uuid\" FROM \"Project\" WHERE \"Project\".\"internal_id\" = "
                          "\"Timing\".\"parent_id\") "
                          "WHEN 0 THEN (SELECT \"uuid\" FROM \"Folder\" WHERE \"Folder\".\"internal_id\" = "
                          "\"Timing\".\"parent_id\") "
                          "WHEN 1 THEN (SELECT \"uuid\" FROM \"Context\" WHERE \"Context\".\"internal_id\" = "
                          "\"Timing\".\"parent_id\") END");
}

// The condition is pasted into the inner select, so it must name columns through "Timing" and
// leave values to `whereArgs`. The outer select then drops rows whose computed parent is NULL.
// Sorting by internal id makes the first row well defined.
SqlStatement TimingQuery::parentUnion(const QString &where, const QVariantList &whereArgs)
{
    // One pass over the matching timings (not one per parent table).
    const SqlStatement member = SqlGenerator::instance().select(
        QStringLiteral("Timing"),
        { QStringLiteral("\"Timing\".*"), parentUuidColumn() + QStringLiteral(" AS \"parent\"") },
        { .where = where, .whereArgs = whereArgs });
    return { QStringLiteral("SELECT * FROM (") + member.sql +
                 QStringLiteral(") AS \"result\" WHERE \"result\".\"parent\" IS NOT NULL ORDER BY "
                                "\"result\".\"internal_id\""),
             member.values };
}

QCoro::Task<std::optional<QVariantMap>> TimingQuery::get()
{
    // If timings 4 and 7 both have no stop date and the parent of 4 is gone, 4 is filtered out and
    // 7 is returned. A timing asked for by uuid is likewise not found once its parent is missing.
    const SqlStatement statement = m_uuid
        ? parentUnion(QStringLiteral("\"Timing\".\"uuid\" = ?"), { *m_uuid })
        : parentUnion(QStringLiteral("\"Timing\".\"stop_date\" IS NULL"), {});
    const QList<QVariantMap> rows = co_await executor.rawQuery(statement);
    if (rows.isEmpty())
        co_return std::nullopt;
    co_return rows.first();
}

TimingsByUuidQuery::TimingsByUuidQuery(DbExecutor executor, QStringList uuids)
    : BaseQuery(std::move(executor))
    , m_uuids(std::move(uuids))
{ }

QCoro::Task<QList<QVariantMap>> TimingsByUuidQuery::get()
{
    // Rows come by internal id, not in the order of the uuids given, and may be fewer than them.
    co_return co_await executor.rawQuery(TimingQuery::parentUnion(QStringLiteral("\"Timing\".\"uuid\" IN ?"),
                                                                  { query_support::valueSet(m_uuids) }));
}

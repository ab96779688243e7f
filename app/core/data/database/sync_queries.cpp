/*
 * Prepares the reads and writes that synchronisation makes on object tables. The constructors keep
 * the parameters, and get or exec turns them into SQL, through ObjectSelect or SqlGenerator, and
 * awaits the executor. The coroutines reach members through the query object, so it has to live
 * until their task has finished.
 */
#include "core/data/database/sync_queries.h"

#include "core/data/database/database_init_scripts.h"

ObjectsToSync::ObjectsToSync(const ObjectTable &table, bool withLevel, DbExecutor executor)
    : BaseQuery(std::move(executor))
{
    m_getter.initGetter(table, table.parentTableName, withLevel);
}

QCoro::Task<QList<QVariantMap>> ObjectsToSync::get()
{
    const QString where = SqlGenerator::quoted(m_getter.tableName()) + QStringLiteral(".\"is_synced\" = ?");
    co_return co_await executor.rawQuery(m_getter.sqlQuery(where, { 0 }));
}

TimingsToSyncQuery::TimingsToSyncQuery(int parentTypeCode, DbExecutor executor)
    : BaseQuery(std::move(executor))
    , m_parentTypeCode(parentTypeCode)
{
    const ObjectTable *timing = ObjectTable::forCode(7);
    // A code without a table leaves the parent name empty instead of dereferencing null.
    const ObjectTable *parent = ObjectTable::forCode(parentTypeCode);
    m_getter.initGetter(*timing, parent ? parent->tableName : QString());
}

QCoro::Task<QList<QVariantMap>> TimingsToSyncQuery::get()
{
    co_return co_await executor.rawQuery(
        m_getter.sqlQuery(QStringLiteral("\"Timing\".\"is_synced\" = ? AND \"Timing\".\"parent_type\" = ? "),
                          { 0, m_parentTypeCode }));
}

SetSyncFlagQuery::SetSyncFlagQuery(bool flag, const ObjectTable &table, QStringList uuids,
                                   DbExecutor executor)
    : BaseQuery(std::move(executor))
    , m_flag(flag)
    , m_table(table)
    , m_uuids(std::move(uuids))
{ }

QCoro::Task<> SetSyncFlagQuery::exec()
{
    ColumnMap values = { { QStringLiteral("is_synced"), m_flag ? 1 : 0 } };
    // The null value is written as NULL; a table without this column would make the statement
    // fail.
    if (m_table.hasSyncFields)
        values.insert(QStringLiteral("sync_fields"), QVariant());
    // Each uuid gets its own update with the same values, so a repeated uuid merely writes them
    // twice.
    std::vector<SqlStatement> statements;
    statements.reserve(size_t(m_uuids.size()));
    for (const QString &uuid : std::as_const(m_uuids))
        statements.push_back(SqlGenerator::instance().update(m_table.tableName, values,
                                                             QStringLiteral("\"uuid\" = ?"), { uuid }));
    co_await executor.batch(std::move(statements));
}

AdjustObjectTimestamps::AdjustObjectTimestamps(qint64 seconds, const ObjectTable &table, DbExecutor executor)
    : BaseQuery(std::move(executor))
    , m_seconds(seconds)
    , m_table(table)
{ }

// Shifts add up: a second run moves rows that are still unsynchronised again.
QCoro::Task<> AdjustObjectTimestamps::exec()
{
    // A fragment lets the database compute from each row's own value: with -30 seconds, 1000
    // becomes 970, and NULL stays NULL.
    const auto shifted = [this](const char *column) {
        return sqlFragment(SqlGenerator::quoted(QLatin1String(column)) + QStringLiteral(" + ?"),
                           { m_seconds });
    };
    ColumnMap values = { { QStringLiteral("creation_date"), shifted("creation_date") },
                         { QStringLiteral("changed_date"), shifted("changed_date") } };
    if (m_table.hasContexts) // projects and tasks
        values.insert(QStringLiteral("completion_date"), shifted("completion_date"));
    // The list is one argument that expands to a placeholder per uuid, so three uuids give NOT IN
    // (?, ?, ?).
    const SqlStatement statement = SqlGenerator::instance().update(
        m_table.tableName, values, QStringLiteral("\"is_synced\" = ? AND \"uuid\" NOT IN (?)"),
        { 0, QVariant(DatabaseInitScripts::systemUuids()) });
    co_await executor.rawUpdate(statement);
}

ChangedDateQuery::ChangedDateQuery(QString uuid, const ObjectTable &table, DbExecutor executor)
    : BaseQuery(std::move(executor))
    , m_uuid(std::move(uuid))
    , m_table(table)
{ }

QCoro::Task<std::optional<QDateTime>> ChangedDateQuery::get()
{
    const SqlStatement statement =
        SqlGenerator::instance().select(m_table.tableName, { QStringLiteral("changed_date") },
                                        { .where = QStringLiteral("\"uuid\" = ?"), .whereArgs = { m_uuid } });
    const QList<QVariantMap> rows = co_await executor.rawQuery(statement);
    if (rows.isEmpty())
        co_return std::nullopt;
    // The column holds whole seconds since the epoch, so 86400 reads as 2 January 1970 UTC. A NULL
    // there converts to 0 and yields the epoch, not an absent value.
    co_return QDateTime::fromSecsSinceEpoch(rows.first().value(QStringLiteral("changed_date")).toLongLong());
}

#include "core/data/database/save_object.h"

#include "core/data/database/database_errors.h"
#include "core/data/database/object_queries.h"
#include "core/data/database/query_support.h"

#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

namespace {

// The columns that name the row an update writes: its own key, the uuid, or for a list order its list.
QStringList keyColumnsOf(const ColumnMap &columns)
{
    return columns.contains(QStringLiteral("uuid"))
        ? QStringList { QStringLiteral("uuid") }
        : QStringList { QStringLiteral("list_type"), QStringLiteral("list_id") };
}

// The guard of an update: the row id and the object's own key (see SaveObject::save).
std::pair<QString, QVariantList> updateGuard(const ColumnMap &columns, qint64 internalId)
{
    QString guard = QStringLiteral("\"internal_id\" = ?");
    QVariantList guardArgs = { internalId };
    for (const QString &key : keyColumnsOf(columns)) {
        if (!columns.contains(key))
            continue;
        guard += QStringLiteral(" AND ") + SqlGenerator::quoted(key) + QStringLiteral(" = ?");
        guardArgs.append(columns.value(key));
    }
    return { guard, guardArgs };
}

// The columns an update sets. The guard's columns already hold their values; naming the row id
// besides makes the database move the row and rewrite every index entry of it.
ColumnMap updatedColumns(const ColumnMap &columns)
{
    ColumnMap updated = columns;
    const QStringList keys = keyColumnsOf(columns);
    for (const QString &key : keys)
        updated.remove(key);
    updated.remove(QStringLiteral("internal_id"));
    // An update must set something: a key to itself still tells whether the row is there.
    if (updated.isEmpty()) {
        const QString key = columns.contains(keys.front()) ? keys.front() : QStringLiteral("internal_id");
        updated.insert(key, columns.value(key));
    }
    return updated;
}

QString linkTableOf(const ObjectTable &table)
{
    return QStringLiteral("Contexts_") + table.tableName + QLatin1Char('s');
}

QString linkColumnOf(const ObjectTable &table)
{
    return table.tableName.toLower() + QStringLiteral("_id");
}

// The statements of one object: its row first, then (kinds with contexts) the removal of its links
// and one insert per context. The links name the row by its uuid, which is unique in every table
// with contexts, so they need no result of an earlier statement; a context uuid without a stored
// context leaves "context_id" NULL, which the table rejects, as in SaveObject.
void appendStatements(const ObjectTable &table, ObjectRow row, std::vector<SqlStatement> &statements)
{
    const SqlGenerator &sql = SqlGenerator::instance();
    for (SqlStatement &statement : row.before)
        statements.push_back(std::move(statement));
    row.columns.remove(QStringLiteral("contexts"));
    const QVariant storedId = row.columns.value(QStringLiteral("internal_id"));
    if (storedId.isNull()) {
        statements.push_back(sql.insertInto(table.tableName, row.columns));
    } else {
        const auto [guard, guardArgs] = updateGuard(row.columns, storedId.toLongLong());
        statements.push_back(sql.update(table.tableName, updatedColumns(row.columns), guard, guardArgs));
    }
    if (!table.hasContexts || (!storedId.isNull() && !row.writesContexts))
        return;
    const QString linkTable = linkTableOf(table);
    const QString linkColumn = linkColumnOf(table);
    const QVariant self = storedId.isNull()
        ? query_support::internalIdOf(table.tableName, row.columns.value(QStringLiteral("uuid")).toString())
        : storedId;
    statements.push_back(
        sql.deleteFrom(linkTable, SqlGenerator::quoted(linkColumn) + QStringLiteral(" = ?"), { self }));
    for (const QString &uuid : std::as_const(row.contextUuids))
        statements.push_back(sql.insertInto(
            linkTable,
            { { QStringLiteral("context_id"), query_support::internalIdOf(QStringLiteral("Context"), uuid) },
              { linkColumn, self } }));
}

} // namespace

SaveObject::SaveObject(const ObjectTable &table, ColumnMap columns, QStringList contextUuids,
                       DbExecutor executor)
    : BaseQuery(std::move(executor))
    , m_table(table)
    , m_columns(std::move(columns))
    , m_contextUuids(std::move(contextUuids))
{
    m_columns.remove(QStringLiteral("contexts"));
}

QCoro::Task<qint64> SaveObject::save()
{
    const SqlGenerator &sql = SqlGenerator::instance();
    const QVariant storedId = m_columns.value(QStringLiteral("internal_id"));
    qint64 internalId = 0;
    if (storedId.isNull()) {
        internalId = co_await executor.rawInsert(sql.insertInto(m_table.tableName, m_columns));
    } else {
        internalId = storedId.toLongLong();
        // The object's own key guards against a row id that now belongs to another object (ids are
        // given out again after the data has been cleared): the uuid, or for a list order its list.
        const auto [guard, guardArgs] = updateGuard(m_columns, internalId);
        const int changed = co_await executor.rawUpdate(
            sql.update(m_table.tableName, updatedColumns(m_columns), guard, guardArgs));
        if (changed == 0)
            throw ObjectNotFoundException(
                QStringLiteral("No stored %1 has the internal id and uuid of the object to update")
                    .arg(m_table.tableName));
    }
    if (!m_table.hasContexts)
        co_return internalId;
    // An update that leaves the links as they are writes none, so that readers kept across writes
    // see no change to them.
    const bool linksKept = !storedId.isNull() && co_await storedContextsAreAsked(internalId);
    if (!linksKept)
        co_await saveObjectContexts(internalId);
    co_return internalId;
}

QCoro::Task<bool> SaveObject::storedContextsAreAsked(qint64 internalId)
{
    // A link whose context is gone reads as a null uuid, which no asked uuid equals. Uuids are
    // unique among contexts, so an equal uuid stands for the same context id.
    const QString select =
        QStringLiteral("SELECT \"context\".\"uuid\" AS \"uuid\" FROM %1 AS \"link\" LEFT JOIN \"Context\" AS "
                       "\"context\" ON \"context\".\"internal_id\" = \"link\".\"context_id\" WHERE "
                       "\"link\".%2 = ? ORDER BY \"link\".rowid")
            .arg(SqlGenerator::quoted(linkTableOf(m_table)), SqlGenerator::quoted(linkColumnOf(m_table)));
    const QList<QVariantMap> stored = co_await executor.rawQuery({ select, { internalId } });
    if (stored.size() != m_contextUuids.size())
        co_return false;
    for (qsizetype i = 0; i < stored.size(); ++i) {
        const QVariant uuid = stored.at(i).value(QStringLiteral("uuid"));
        if (uuid.isNull() || uuid.toString() != m_contextUuids.at(i))
            co_return false;
    }
    co_return true;
}

QCoro::Task<> SaveObject::saveObjectContexts(qint64 internalId)
{
    const SqlGenerator &sql = SqlGenerator::instance();
    const QString linkTable = linkTableOf(m_table);
    const QString linkColumn = linkColumnOf(m_table);
    // The links are rewritten in the asked order even when only their order differs: a task's place
    // in a context's list follows the order of the link rows.
    co_await executor.rawUpdate(
        sql.deleteFrom(linkTable, SqlGenerator::quoted(linkColumn) + QStringLiteral(" = ?"), { internalId }));
    if (m_contextUuids.isEmpty())
        co_return;

    ObjectIdsQuery idsQuery(m_contextUuids, executor);
    const QHash<QString, qint64> ids = co_await idsQuery.get();
    std::vector<SqlStatement> links;
    links.reserve(size_t(m_contextUuids.size()));
    for (const QString &uuid : std::as_const(m_contextUuids)) {
        // A uuid without a stored context leaves "context_id" NULL, which the table rejects.
        const auto id = ids.constFind(uuid);
        links.push_back(sql.insertInto(
            linkTable,
            { { QStringLiteral("context_id"), id == ids.constEnd() ? QVariant() : QVariant(*id) },
              { linkColumn, internalId } }));
    }
    co_await executor.batch(std::move(links));
}

SaveObjects::SaveObjects(const ObjectTable &table, std::vector<ObjectRow> rows, DbExecutor executor)
    : BaseQuery(std::move(executor))
    , m_table(table)
    , m_rows(std::move(rows))
{ }

QCoro::Task<QList<qint64>> SaveObjects::save()
{
    struct Plan
    {
        std::vector<SqlStatement> statements;
        std::vector<size_t> rowStatement; // per object, its row statement's place
        std::vector<qint64> updatedId; // per object, the stored id it updates, else 0
    };
    // The text of many statements is built off the UI thread.
    Plan plan = co_await QtConcurrent::run([table = m_table, rows = std::move(m_rows)]() mutable {
        Plan built;
        built.rowStatement.reserve(rows.size());
        built.updatedId.reserve(rows.size());
        for (ObjectRow &row : rows) {
            built.rowStatement.push_back(built.statements.size() + row.before.size());
            const QVariant storedId = row.columns.value(QStringLiteral("internal_id"));
            built.updatedId.push_back(storedId.isNull() ? 0 : storedId.toLongLong());
            appendStatements(table, std::move(row), built.statements);
        }
        return built;
    });
    const std::vector<SqlResult> results = co_await executor.batchResults(std::move(plan.statements));
    QList<qint64> ids;
    ids.reserve(qsizetype(plan.rowStatement.size()));
    for (size_t i = 0; i < plan.rowStatement.size(); ++i) {
        const SqlResult &result = results.at(plan.rowStatement[i]);
        if (plan.updatedId[i] == 0) {
            ids.append(result.lastInsertId);
            continue;
        }
        if (result.changes == 0)
            throw ObjectNotFoundException(
                QStringLiteral("No stored %1 has the internal id and uuid of the object to update")
                    .arg(m_table.tableName));
        ids.append(plan.updatedId[i]);
    }
    co_return ids;
}

#include "core/data/database/db_executor.h"

#include "core/data/sql/sql_types.h"

#include <algorithm>
#include <numeric>
#include <vector>

ActionScope::ActionScope(std::shared_ptr<DatabaseConnection> connection,
                         const std::shared_ptr<TransactionState> &transaction)
    : m_connection(std::move(connection))
    , m_previous(m_connection->runningAction)
{
    m_connection->runningAction = transaction;
}

ActionScope::~ActionScope()
{
    m_connection->runningAction = m_previous;
}

std::shared_ptr<TransactionState> runningAction(const DatabaseConnection &connection)
{
    std::shared_ptr<TransactionState> running = connection.runningAction.lock();
    return running && running->open ? running : nullptr;
}

void refuseWriteInsideAction(const DatabaseConnection &connection, const QString &sql)
{
    if (!runningAction(connection))
        return;
    const WrongHandleWriteException error(sql);
#ifndef NDEBUG
    qFatal("%s", error.what());
#endif
    throw error;
}

DbExecutor::DbExecutor(std::shared_ptr<DatabaseConnection> connection,
                       std::shared_ptr<TransactionState> transaction)
    : m_connection(std::move(connection))
    , m_transaction(std::move(transaction))
{ }

QCoro::Task<SqlResult> DbExecutor::execute(SqlStatement statement) const
{
    const std::shared_ptr<DatabaseConnection> connection = m_connection;
    if (const std::shared_ptr<TransactionState> transaction = m_transaction) {
        if (!transaction->open)
            throw TransactionEndedException();
        co_return co_await ResumeAsAction<SqlResult>(
            connection->worker.execute(std::move(statement.sql), std::move(statement.values)), connection,
            transaction);
    }
    refuseWriteInsideAction(*connection, statement.sql);
    co_await connection->gate.lock();
    // The worker runs jobs in order: once queued, the statement runs before anything that a
    // transaction queues after the gate has been handed on.
    QCoro::Task<SqlResult> pending =
        connection->worker.execute(std::move(statement.sql), std::move(statement.values));
    connection->gate.unlock();
    co_return co_await std::move(pending);
}

std::shared_ptr<TransactionState> DbExecutor::beginRead() const
{
    if (const std::shared_ptr<TransactionState> transaction = m_transaction;
        transaction && !transaction->open)
        throw TransactionEndedException();
    // Reads never wait at the gate (see the class comment); the code that resumes is the code that
    // read, inside whichever action it ran in. A read from inside an action stays on the writing
    // connection, so the action sees its own rows.
    return m_transaction ? m_transaction : runningAction(*m_connection);
}

std::function<QVariantMap(const SqlRow &)> DbExecutor::rowMaps()
{
    struct Columns
    {
        QStringList names;
        std::vector<int> byName; // column indexes in the order of their names
    };
    auto columns = std::make_shared<Columns>();
    return [columns](const SqlRow &row) {
        if (columns->names.isEmpty()) {
            for (int c = 0; c < row.columnCount(); ++c)
                columns->names.append(row.columnName(c));
            columns->byName.resize(size_t(columns->names.size()));
            std::iota(columns->byName.begin(), columns->byName.end(), 0);
            std::stable_sort(columns->byName.begin(), columns->byName.end(),
                             [&](int a, int b) { return columns->names.at(a) < columns->names.at(b); });
        }
        // In key order every insertion lands at the end of the map; of a repeated name the last
        // column stays, as when the map is filled column by column.
        QVariantMap map;
        for (int c : columns->byName)
            map.insert(map.cend(), columns->names.at(c), row.value(c));
        return map;
    };
}

// The maps are made on the SQL thread.
QCoro::Task<QList<QVariantMap>> DbExecutor::rawQuery(SqlStatement statement) const
{
    co_return co_await readRows<QVariantMap>(std::move(statement), rowMaps());
}

QCoro::Task<qint64> DbExecutor::rawInsert(SqlStatement statement) const
{
    const SqlResult result = co_await execute(std::move(statement));
    co_return result.lastInsertId;
}

QCoro::Task<int> DbExecutor::rawUpdate(SqlStatement statement) const
{
    const SqlResult result = co_await execute(std::move(statement));
    co_return result.changes;
}

QCoro::Task<> DbExecutor::batch(std::vector<SqlStatement> statements) const
{
    co_await batchResults(std::move(statements));
}

QCoro::Task<std::vector<SqlResult>> DbExecutor::batchResults(std::vector<SqlStatement> statements) const
{
    const std::shared_ptr<DatabaseConnection> connection = m_connection;
    if (const std::shared_ptr<TransactionState> transaction = m_transaction) {
        if (!transaction->open)
            throw TransactionEndedException();
        co_return co_await ResumeAsAction<std::vector<SqlResult>>(
            connection->worker.batchResults(std::move(statements)), connection, transaction);
    }
    if (!statements.empty())
        refuseWriteInsideAction(*connection, statements.front().sql);
    co_await connection->gate.lock();
    QCoro::Task<std::vector<SqlResult>> pending = connection->worker.batchResults(std::move(statements));
    connection->gate.unlock();
    co_return co_await std::move(pending);
}

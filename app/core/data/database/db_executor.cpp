#include "core/data/database/db_executor.h"

#include "core/data/sql/sql_types.h"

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
        co_return co_await connection->worker.execute(std::move(statement.sql), std::move(statement.values));
    }
    co_await connection->gate.lock();
    // The worker runs jobs in order: once queued, the statement runs before anything that a
    // transaction queues after the gate has been handed on.
    QCoro::Task<SqlResult> pending =
        connection->worker.execute(std::move(statement.sql), std::move(statement.values));
    connection->gate.unlock();
    co_return co_await std::move(pending);
}

QCoro::Task<QList<QVariantMap>> DbExecutor::rawQuery(SqlStatement statement) const
{
    const std::shared_ptr<DatabaseConnection> connection = m_connection;
    if (const std::shared_ptr<TransactionState> transaction = m_transaction;
        transaction && !transaction->open)
        throw TransactionEndedException();
    // Reads never wait at the gate (see the class comment).
    const SqlResult result =
        co_await connection->worker.execute(std::move(statement.sql), std::move(statement.values));
    co_return result.maps();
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
    const std::shared_ptr<DatabaseConnection> connection = m_connection;
    if (const std::shared_ptr<TransactionState> transaction = m_transaction) {
        if (!transaction->open)
            throw TransactionEndedException();
        co_await connection->worker.batch(std::move(statements));
        co_return;
    }
    co_await connection->gate.lock();
    QCoro::Task<> pending = connection->worker.batch(std::move(statements));
    connection->gate.unlock();
    co_await std::move(pending);
}

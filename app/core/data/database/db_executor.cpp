#include "core/data/database/db_executor.h"

#include "core/data/sql/sql_types.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QMetaObject>

void markActionRunning(const std::shared_ptr<DatabaseConnection> &connection,
                       const std::shared_ptr<TransactionState> &transaction)
{
#ifdef NDEBUG
    Q_UNUSED(connection);
    Q_UNUSED(transaction);
#else
    connection->runningAction = transaction;
    const quint64 generation = ++connection->runningGeneration;
    QCoreApplication *application = QCoreApplication::instance();
    if (!transaction || !application)
        return;
    // Whatever runs after the current event is not the action resuming.
    QMetaObject::invokeMethod(
        application,
        [weak = std::weak_ptr<DatabaseConnection>(connection), generation] {
            const std::shared_ptr<DatabaseConnection> open = weak.lock();
            if (open && open->runningGeneration == generation)
                open->runningAction.reset();
        },
        Qt::QueuedConnection);
#endif
}

namespace {

// The transaction whose action runs now, if it is still open.
std::shared_ptr<TransactionState> runningAction(const DatabaseConnection &connection)
{
#ifdef NDEBUG
    Q_UNUSED(connection);
    return {};
#else
    std::shared_ptr<TransactionState> running = connection.runningAction.lock();
    return running && running->open ? running : nullptr;
#endif
}

} // namespace

void refuseWriteInsideAction(const DatabaseConnection &connection, const QString &sql)
{
    // Only a warning: the mark outlives an action that waits on something other than a statement,
    // so an unrelated caller may be taken for the action.
    if (runningAction(connection))
        qWarning("%s", WrongHandleWriteException(sql).what());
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
        markActionRunning(connection, nullptr);
        SqlResult result =
            co_await connection->worker.execute(std::move(statement.sql), std::move(statement.values));
        markActionRunning(connection, transaction);
        co_return result;
    }
    refuseWriteInsideAction(*connection, statement.sql);
    co_await connection->gate.lock();
    markActionRunning(connection, nullptr); // this caller holds no transaction
    // The worker runs jobs in order: once queued, the statement runs before anything that a
    // transaction queues after the gate has been handed on.
    QCoro::Task<SqlResult> pending =
        connection->worker.execute(std::move(statement.sql), std::move(statement.values));
    connection->gate.unlock();
    SqlResult result = co_await std::move(pending);
    markActionRunning(connection, nullptr);
    co_return result;
}

QCoro::Task<QList<QVariantMap>> DbExecutor::rawQuery(SqlStatement statement) const
{
    const std::shared_ptr<DatabaseConnection> connection = m_connection;
    if (const std::shared_ptr<TransactionState> transaction = m_transaction;
        transaction && !transaction->open)
        throw TransactionEndedException();
    // Reads never wait at the gate (see the class comment); the code that resumes is the code that
    // read, inside whichever action it ran in.
    const std::shared_ptr<TransactionState> caller =
        m_transaction ? m_transaction : runningAction(*connection);
    markActionRunning(connection, nullptr);
    const SqlResult result =
        co_await connection->worker.execute(std::move(statement.sql), std::move(statement.values));
    markActionRunning(connection, caller);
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
    co_await batchResults(std::move(statements));
}

QCoro::Task<std::vector<SqlResult>> DbExecutor::batchResults(std::vector<SqlStatement> statements) const
{
    const std::shared_ptr<DatabaseConnection> connection = m_connection;
    if (const std::shared_ptr<TransactionState> transaction = m_transaction) {
        if (!transaction->open)
            throw TransactionEndedException();
        markActionRunning(connection, nullptr);
        std::vector<SqlResult> results = co_await connection->worker.batchResults(std::move(statements));
        markActionRunning(connection, transaction);
        co_return results;
    }
    if (!statements.empty())
        refuseWriteInsideAction(*connection, statements.front().sql);
    co_await connection->gate.lock();
    markActionRunning(connection, nullptr);
    QCoro::Task<std::vector<SqlResult>> pending = connection->worker.batchResults(std::move(statements));
    connection->gate.unlock();
    std::vector<SqlResult> results = co_await std::move(pending);
    markActionRunning(connection, nullptr);
    co_return results;
}

#include "core/data/database/db_executor.h"

#include "core/data/sql/sql_types.h"

#include <coroutine>
#include <exception>
#include <optional>
#include <type_traits>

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

namespace {

// Awaits `work` and resumes the awaiting coroutine inside an ActionScope of `transaction` (none
// when it is null): the code that runs on until its next wait is that transaction's action.
template<typename T> class ResumeAsAction
{
public:
    ResumeAsAction(QCoro::Task<T> work, std::shared_ptr<DatabaseConnection> connection,
                   std::shared_ptr<TransactionState> transaction)
        : m_work(std::move(work))
        , m_connection(std::move(connection))
        , m_transaction(std::move(transaction))
    { }

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> awaiting)
    {
        // Runs on by itself; it ends right after the awaiting code has next waited.
        drive(std::move(m_work), this, awaiting, m_connection, m_transaction);
    }
    T await_resume()
    {
        if (m_error)
            std::rethrow_exception(m_error);
        if constexpr (!std::is_void_v<T>)
            return std::move(*m_result);
    }

private:
    struct Nothing
    { };
    using Stored = std::conditional_t<std::is_void_v<T>, Nothing, T>;

    // `self` lives in the awaiting frame, which may end during the resumption: everything used
    // after it is held here.
    static QCoro::Task<> drive(QCoro::Task<T> work, ResumeAsAction *self, std::coroutine_handle<> awaiting,
                               std::shared_ptr<DatabaseConnection> connection,
                               std::shared_ptr<TransactionState> transaction)
    {
        try {
            if constexpr (std::is_void_v<T>)
                co_await std::move(work);
            else
                self->m_result.emplace(co_await std::move(work));
        } catch (...) {
            self->m_error = std::current_exception();
        }
        const ActionScope scope(connection, transaction);
        awaiting.resume();
    }

    QCoro::Task<T> m_work;
    std::shared_ptr<DatabaseConnection> m_connection;
    std::shared_ptr<TransactionState> m_transaction;
    std::optional<Stored> m_result;
    std::exception_ptr m_error;
};

} // namespace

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

QCoro::Task<QList<QVariantMap>> DbExecutor::rawQuery(SqlStatement statement) const
{
    const std::shared_ptr<DatabaseConnection> connection = m_connection;
    if (const std::shared_ptr<TransactionState> transaction = m_transaction;
        transaction && !transaction->open)
        throw TransactionEndedException();
    // Reads never wait at the gate (see the class comment); the code that resumes is the code that
    // read, inside whichever action it ran in.
    std::shared_ptr<TransactionState> caller = m_transaction ? m_transaction : runningAction(*connection);
    const SqlResult result = co_await ResumeAsAction<SqlResult>(
        connection->worker.execute(std::move(statement.sql), std::move(statement.values)), connection,
        std::move(caller));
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
        co_await ResumeAsAction<void>(connection->worker.batch(std::move(statements)), connection,
                                      transaction);
        co_return;
    }
    if (!statements.empty())
        refuseWriteInsideAction(*connection, statements.front().sql);
    co_await connection->gate.lock();
    QCoro::Task<> pending = connection->worker.batch(std::move(statements));
    connection->gate.unlock();
    co_await std::move(pending);
}

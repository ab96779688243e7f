#pragma once

#include "core/common/qv_exception.h"
#include "core/data/database/async_gate.h"
#include "core/data/sql/sql_worker.h"

#include <QtCore/QVariantMap>
#include <qcoro/qcorotask.h>

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

// Raised when a transaction's handle is used after that transaction has ended (its work would
// otherwise run outside any transaction, or inside somebody else's).
class TransactionEndedException : public QVException
{
public:
    TransactionEndedException()
        : QVException(QStringLiteral("The transaction has already ended"))
    { }
};

// Raised by a write through the database handle from code that runs inside an open transaction's
// action: that write would wait at the gate for the very transaction it belongs to. Debug builds
// stop the program with this message instead, so the mistake cannot go unnoticed.
class WrongHandleWriteException : public QVException
{
public:
    explicit WrongHandleWriteException(const QString &sql)
        : QVException(QStringLiteral("A write through the database handle inside an open transaction "
                                     "would wait for that transaction; write through the transaction's "
                                     "repositories instead. Statement: %1")
                          .arg(sql))
    { }
};

// One transaction of the data source; `open` is cleared when it commits or rolls back.
struct TransactionState
{
    bool open = true;
};

// The open database: the worker that owns the writing connection, the gate that keeps the data
// source's transaction to itself (see DatabaseDataSource), and, for a database file, a second,
// read-only connection on its own worker for the reads that belong to no transaction.
struct DatabaseConnection
{
    SqlWorker worker;
    AsyncGate gate;
    // The transaction whose action runs at this moment (see ActionScope).
    std::weak_ptr<TransactionState> runningAction;
    // Set while the read connection is open; touched on the thread that uses the data source.
    std::unique_ptr<SqlWorker> reader;
    bool readerOpen = false;
    // The file was opened for reading only (see DataSource::isReadOnly).
    bool readOnly = false;

    // Where a read runs: on the read connection when it belongs to no transaction and there is one,
    // so it never waits behind a write and never sees rows that are not committed yet.
    SqlWorker &readWorker(bool inTransaction) { return !inTransaction && readerOpen ? *reader : worker; }
    // Statements run on both connections so far (for diagnostics and tests).
    quint64 statementCount() const
    {
        return worker.statementCount() + (reader ? reader->statementCount() : 0);
    }
    // Result rows those statements gave.
    quint64 rowCount() const { return worker.rowCount() + (reader ? reader->rowCount() : 0); }
};

// Marks that the action of `transaction` runs for as long as the scope lasts, and restores the
// previous mark at its end. The data source opens one around each stretch of code that belongs to
// an action: its start up to its first wait, and each resumption after one of its statements up to
// its next wait. Outside those stretches nothing is marked, so a caller that merely runs while a
// transaction is open is never taken for its action.
class ActionScope
{
public:
    ActionScope(std::shared_ptr<DatabaseConnection> connection,
                const std::shared_ptr<TransactionState> &transaction);
    ~ActionScope();
    ActionScope(const ActionScope &) = delete;
    ActionScope &operator=(const ActionScope &) = delete;

private:
    std::shared_ptr<DatabaseConnection> m_connection;
    std::weak_ptr<TransactionState> m_previous;
};

// The open transaction whose action runs now, if any.
std::shared_ptr<TransactionState> runningAction(const DatabaseConnection &connection);

// Refuses a statement through the database handle that would wait at the gate while an open
// transaction's action runs: debug builds stop with the statement named (qFatal), release builds
// throw WrongHandleWriteException, so the caller's action fails and its transaction rolls back.
void refuseWriteInsideAction(const DatabaseConnection &connection, const QString &sql);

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

// Where the statements of one data-source call run: the open database, or one open transaction.
//
// On the database, every statement that may write first passes the gate: while a transaction holds
// it, the statement waits until that transaction has ended and then runs on its own (a batch in its
// own transaction), so it is never rolled back with somebody else's transaction. Reads (`rawQuery`)
// do not wait: they run next in the worker's queue and, while a transaction is open, see its
// uncommitted writes. A read cannot be rolled back, and a read from code that holds no transaction
// handle (the server-corrected clock reading its configuration inside a save, for example) must not
// wait for the transaction it runs in. On a transaction, statements go straight to the worker, in
// order, inside it.
//
// The caller is told apart by the ActionScope mark: a statement of a transaction resumes its
// awaiting code under that transaction's mark (a database read carries the mark it was called
// under over its wait), and the mark ends when that code next waits. A write through the database
// handle while the mark of an open transaction stands comes from inside that transaction's action
// and fails at once with the statement named (see refuseWriteInsideAction).
class DbExecutor
{
public:
    DbExecutor(std::shared_ptr<DatabaseConnection> connection,
               std::shared_ptr<TransactionState> transaction = {});

    bool isTransaction() const { return m_transaction != nullptr; }
    // The worker of the writing connection (for diagnostics and tests).
    const SqlWorker &worker() const { return m_connection->worker; }
    // Statements run on both connections so far (for diagnostics and tests).
    quint64 statementCount() const { return m_connection->statementCount(); }
    quint64 rowCount() const { return m_connection->rowCount(); }

    // Any statement; on the database it waits while a transaction is open.
    QCoro::Task<SqlResult> execute(SqlStatement statement) const;
    // A read: the result rows as maps from result column name to value. Never waits. A read that
    // belongs to no transaction runs on the read connection when there is one: it sees what is
    // committed, not the rows of a transaction that is still open.
    QCoro::Task<QList<QVariantMap>> rawQuery(SqlStatement statement) const;
    // A read like `rawQuery` whose rows become values of T on the SQL thread (see
    // SqlWorker::readRows): for large reads that need a few columns.
    template<typename T>
    QCoro::Task<QList<T>> readRows(SqlStatement statement, std::function<T(const SqlRow &)> toValue) const
    {
        const std::shared_ptr<DatabaseConnection> connection = m_connection;
        std::shared_ptr<TransactionState> caller = beginRead();
        SqlWorker &worker = connection->readWorker(caller != nullptr);
        co_return co_await ResumeAsAction<QList<T>>(
            worker.readRows<T>(std::move(statement.sql), std::move(statement.values), std::move(toValue)),
            connection, std::move(caller));
    }
    // Reads like `readRows`, with several statements in one job of the SQL thread (see
    // SqlWorker::readTogether).
    template<typename T> QCoro::Task<T> readTogether(std::function<T(const SqlWorker::EachRow &)> job) const
    {
        const std::shared_ptr<DatabaseConnection> connection = m_connection;
        std::shared_ptr<TransactionState> caller = beginRead();
        SqlWorker &worker = connection->readWorker(caller != nullptr);
        co_return co_await ResumeAsAction<T>(worker.readTogether<T>(std::move(job)), connection,
                                             std::move(caller));
    }
    // Turns the rows of one statement into maps from result column name to value; the names are
    // read once, at the first row. Each read needs its own.
    static std::function<QVariantMap(const SqlRow &)> rowMaps();
    // The row id of the inserted row.
    QCoro::Task<qint64> rawInsert(SqlStatement statement) const;
    // The number of rows changed.
    QCoro::Task<int> rawUpdate(SqlStatement statement) const;
    // Runs the statements in order; the first failure stops the batch and fails it. On the database
    // the batch is atomic; inside a transaction what ran before the failure stays to the transaction.
    QCoro::Task<> batch(std::vector<SqlStatement> statements) const;
    // The same with each statement's result, in order.
    QCoro::Task<std::vector<SqlResult>> batchResults(std::vector<SqlStatement> statements) const;

private:
    // Checks the transaction of a read and gives the mark its caller runs under.
    std::shared_ptr<TransactionState> beginRead() const;

    std::shared_ptr<DatabaseConnection> m_connection;
    std::shared_ptr<TransactionState> m_transaction;
};

#pragma once

#include "core/common/qv_exception.h"
#include "core/data/database/async_gate.h"
#include "core/data/sql/sql_worker.h"

#include <QtCore/QVariantMap>
#include <qcoro/qcorotask.h>

#include <memory>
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

// The open database: the worker that owns the connection, and the gate that keeps the data
// source's transaction to itself (see DatabaseDataSource).
struct DatabaseConnection
{
    SqlWorker worker;
    AsyncGate gate;
    // The transaction whose action runs at this moment (see ActionScope).
    std::weak_ptr<TransactionState> runningAction;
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
    // The worker of the connection (for diagnostics and tests).
    const SqlWorker &worker() const { return m_connection->worker; }

    // Any statement; on the database it waits while a transaction is open.
    QCoro::Task<SqlResult> execute(SqlStatement statement) const;
    // A read: the result rows as maps from result column name to value. Never waits.
    QCoro::Task<QList<QVariantMap>> rawQuery(SqlStatement statement) const;
    // The row id of the inserted row.
    QCoro::Task<qint64> rawInsert(SqlStatement statement) const;
    // The number of rows changed.
    QCoro::Task<int> rawUpdate(SqlStatement statement) const;
    // Runs the statements in order; the first failure stops the batch and fails it. On the database
    // the batch is atomic; inside a transaction what ran before the failure stays to the transaction.
    QCoro::Task<> batch(std::vector<SqlStatement> statements) const;

private:
    std::shared_ptr<DatabaseConnection> m_connection;
    std::shared_ptr<TransactionState> m_transaction;
};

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

// The open database: the worker that owns the connection, and the gate that keeps the data
// source's transaction to itself (see DatabaseDataSource).
struct DatabaseConnection
{
    SqlWorker worker;
    AsyncGate gate;
};

// One transaction of the data source; `open` is cleared when it commits or rolls back.
struct TransactionState
{
    bool open = true;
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

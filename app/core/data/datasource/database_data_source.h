#pragma once

#include "core/data/datasource/data_source.h"

#include <QtCore/QString>

#include <memory>
#include <vector>

class SqlWorker;
struct DatabaseConnection;
struct TransactionState;

// Raised when an operation that needs the whole database (opening, closing) is called on a handle
// that is bound to a transaction.
class NotInTransactionException : public QVException
{
public:
    using QVException::QVException;
};

// The data source over the SQLite file "quorvel_2.db".
//
// How the single current transaction works
// ----------------------------------------
// All statements run on one SqlWorker thread, in the order they are queued. The data source owns a
// first-come, first-served gate (AsyncGate) next to the worker:
//
//  * The data source registered at start-up is the *database handle*. Each statement it runs passes
//    the gate, is queued on the worker and releases the gate at once (DbExecutor). It never holds the
//    gate while it waits for its result, so plain operations do not hold each other up.
//  * `transaction(action)` on the database handle takes the gate and keeps it until the transaction
//    has ended: it queues BEGIN IMMEDIATE, creates a *transaction handle* (a DatabaseDataSource bound
//    to this transaction) and awaits `action(handle)`; then it queues COMMIT, or ROLLBACK when the
//    action failed, marks the handle ended and hands the gate on.
//  * A transaction handle's statements go straight to the worker, inside the transaction. Calling
//    `transaction` on it runs the nested action on the same handle: nested work joins the transaction,
//    without savepoints, and an error that leaves the nested action and is not caught rolls back
//    everything. Repositories built over the handle (cascades) join the same way.
//  * A write started through the database handle while a transaction is open (a user's save while
//    the sync applies server data) waits at the gate. Because the worker runs jobs in queue order, it
//    runs after the COMMIT or ROLLBACK and is never part of, or rolled back with, that transaction.
//  * Reads through the database handle never wait: they run next in the worker's queue, and while a
//    transaction is open they see its uncommitted writes (nothing of a read can be rolled back). So
//    code inside an action that reads through a service holding the database handle (the
//    server-corrected clock reading "ServerTimeDiff") does not wait for its own transaction.
//
// Joining is therefore explicit: only code that was handed the transaction handle writes inside the
// transaction. Code inside an action must write through that handle; a write through the database
// handle from inside an action would wait for the action's own transaction to end. A handle used
// after its transaction ended fails with TransactionEndedException instead of running outside any
// transaction. Nothing here blocks a thread: waiting is always a suspended coroutine.
//
// Coroutines of this class read what they need of `this` before their first suspension; the
// database handle lives for the whole process, a transaction handle as long as somebody holds it.
class DatabaseDataSource final : public DataSource, public std::enable_shared_from_this<DatabaseDataSource>
{
public:
    static constexpr int kDatabaseVersion = 10;

    // `filePath` defaults to "quorvel_2.db" in the application-support folder.
    explicit DatabaseDataSource(QString filePath = {});
    ~DatabaseDataSource() override;

    static QString databaseFilename();
    static QString defaultDatabaseFilePath();
    QString databaseFilePath() const { return m_filePath; }

    QCoro::Task<bool> exists() override;
    QCoro::Task<> init() override;
    // Opens the file at `filePath`: creates schema version 10 in a new file, upgrades an older one.
    // A file of this version (or a newer one) that may not be written, or whose folder may not be,
    // is opened for reading only (`isReadOnly`); one that would need writing fails with the
    // engine's read-only error.
    QCoro::Task<> initWith(QString filePath);
    QCoro::Task<> close() override;
    bool isReadOnly() const override;

    // Test seam: every file is opened for reading only, as one that may not be written (the
    // super-user may write any file, whatever its permissions say).
    static void forceReadOnly(bool readOnly);

    using DataSource::transaction;
    QCoro::Task<> transaction(TransactionAction action) override;
    bool isTransaction() const override { return m_transaction != nullptr; }
    DbExecutor executor() const override;
    // Reads "ServerTimeDiff" through this handle, so inside a transaction it never waits for it.
    ServerClock serverClock() const override;

    QCoro::Task<QVariant> getConfigValue(QString key) override;
    QCoro::Task<> setConfigValue(QString key, QVariant value) override;
    QCoro::Task<> clearData() override;
    QCoro::Task<qint64> saveObjectRow(QVObjectType type, ColumnMap row, QStringList contextUuids) override;
    QCoro::Task<QList<qint64>> saveObjectRows(QVObjectType type, std::vector<ObjectRow> rows) override;

private:
    DatabaseDataSource(std::shared_ptr<DatabaseConnection> connection,
                       std::shared_ptr<TransactionState> transaction);

    void requireDatabaseHandle(const char *operation) const;
    // Opens the file for writing and puts its schema in shape; whether the schema is this
    // program's own (not a newer one). Fails, with the file closed, when it may not be written.
    QCoro::Task<bool> openForWriting(SqlWorker &worker, QString filePath);
    static QCoro::Task<> openForReading(SqlWorker &worker, QString filePath);
    static QCoro::Task<> openReader(DatabaseConnection &connection, QString filePath);
    static QCoro::Task<> closeReader(DatabaseConnection &connection);
    static QCoro::Task<> clearDataIn(std::shared_ptr<DataSource> source);
    static QCoro::Task<QList<qint64>> saveObjectsIn(DbExecutor executor, QVObjectType type,
                                                    std::vector<ObjectRow> rows);
    static QCoro::Task<qint64> saveObjectIn(DbExecutor executor, QVObjectType type, ColumnMap row,
                                            QStringList contextUuids);

    std::shared_ptr<DatabaseConnection> m_connection;
    std::shared_ptr<TransactionState> m_transaction; // set on transaction handles only
    QString m_filePath;
};

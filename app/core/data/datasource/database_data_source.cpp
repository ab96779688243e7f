#include "core/data/datasource/database_data_source.h"

#include "core/data/database/database_init_scripts.h"
#include "core/data/database/database_upgrades.h"
#include "core/data/database/db_executor.h"
#include "core/data/database/object_kind.h"
#include "core/data/database/save_object.h"
#include "core/data/database/sql_generator.h"
#include "core/data/datasource/config_server_time_diff_source.h"
#include "core/data/sql/sql_worker.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>
#include <sqlite3.h>

DatabaseDataSource::DatabaseDataSource(QString filePath)
    : m_connection(std::make_shared<DatabaseConnection>())
    , m_filePath(filePath.isEmpty() ? defaultDatabaseFilePath() : std::move(filePath))
{ }

DatabaseDataSource::DatabaseDataSource(std::shared_ptr<DatabaseConnection> connection,
                                       std::shared_ptr<TransactionState> transaction)
    : m_connection(std::move(connection))
    , m_transaction(std::move(transaction))
{ }

DatabaseDataSource::~DatabaseDataSource() = default;

QString DatabaseDataSource::databaseFilename()
{
    return QStringLiteral("quorvel_2.db");
}

QString DatabaseDataSource::defaultDatabaseFilePath()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return QDir(folder).filePath(databaseFilename());
}

void DatabaseDataSource::requireDatabaseHandle(const char *operation) const
{
    if (m_transaction)
        throw NotInTransactionException(
            QStringLiteral("%1 cannot run inside a transaction").arg(QLatin1String(operation)));
}

DbExecutor DatabaseDataSource::executor() const
{
    return DbExecutor(m_connection, m_transaction);
}

ServerClock DatabaseDataSource::serverClock() const
{
    return ServerClock(std::make_shared<ConfigServerTimeDiffSource>(executor()));
}

QCoro::Task<bool> DatabaseDataSource::exists()
{
    co_return QFileInfo::exists(m_filePath);
}

QCoro::Task<> DatabaseDataSource::init()
{
    requireDatabaseHandle("init");
    co_await initWith(m_filePath);
}

namespace {

bool forcedReadOnly = false;

// A failure of opening for writing after which the file may still be read.
bool mayOpenForReading(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const DatabaseException &databaseError) {
        return databaseError.failure() == DatabaseException::Failure::readOnly ||
            databaseError.failure() == DatabaseException::Failure::cannotOpen;
    } catch (...) {
        return false;
    }
}

} // namespace

void DatabaseDataSource::forceReadOnly(bool readOnly)
{
    forcedReadOnly = readOnly;
}

QCoro::Task<> DatabaseDataSource::initWith(QString filePath)
{
    requireDatabaseHandle("initWith");
    const std::shared_ptr<DatabaseConnection> connection = m_connection;
    m_filePath = filePath;
    QDir().mkpath(QFileInfo(filePath).absolutePath());

    co_await connection->gate.lock();
    AsyncGateHolder holder(connection->gate);
    co_await closeReader(*connection);
    connection->readOnly = false;
    SqlWorker &worker = connection->worker;

    std::exception_ptr failure;
    bool ownSchema = false;
    if (!forcedReadOnly) {
        try {
            ownSchema = co_await openForWriting(worker, filePath);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!failure) {
            // The indexes of the reads only speed them up: a file whose tables differ from what they
            // need opens without them.
            if (ownSchema) {
                for (const QString &index : DatabaseInitScripts::readIndexes()) {
                    try {
                        co_await worker.executeScript(index);
                    } catch (const SqlException &) { }
                }
            }
            co_await openReader(*connection, filePath);
            co_return;
        }
        if (!mayOpenForReading(failure))
            std::rethrow_exception(failure);
    }
    // A file that may not be written is opened for reading: what is stored can be looked at, and
    // each write fails with the read-only error.
    try {
        co_await openForReading(worker, filePath);
    } catch (...) {
        std::rethrow_exception(failure ? failure : std::current_exception());
    }
    connection->readOnly = true;
}

QCoro::Task<bool> DatabaseDataSource::openForWriting(SqlWorker &worker, QString filePath)
{
    co_await worker.open(filePath);
    std::exception_ptr failure;
    bool ownSchema = false;
    try {
        // SQLite opens a file that may not be written for reading only, without a word.
        if (co_await worker.run<bool>([](sqlite3 *db) { return sqlite3_db_readonly(db, "main") == 1; }))
            throw SqlException(SQLITE_READONLY, QStringLiteral("The database file may not be written"));
        // Write-ahead log with a sync at every commit: durable commits with one sync instead of the
        // rollback journal's several (saving a task: about 3 ms instead of about 20 ms). Set before
        // the transaction, since the journal mode cannot change inside one, and not on a file of a
        // newer version, which stays as it is.
        const auto stored = co_await worker.query(QStringLiteral("PRAGMA user_version"));
        if (stored.value(0).value(0).toInt() <= kDatabaseVersion)
            co_await worker.executeScript(QStringLiteral("PRAGMA journal_mode = WAL"));
        co_await worker.executeScript(QStringLiteral("PRAGMA synchronous = FULL"));
        // A page cache and a memory map that hold the lists' tables of a large file, so that the
        // reads do not go through the kernel page by page (the default cache is 2 MB).
        co_await worker.executeScript(QStringLiteral("PRAGMA cache_size = -65536"));
        co_await worker.executeScript(QStringLiteral("PRAGMA mmap_size = 268435456"));
        co_await worker.executeScript(QStringLiteral("BEGIN EXCLUSIVE"));
        const auto rows = co_await worker.query(QStringLiteral("PRAGMA user_version"));
        const int version = rows.value(0).value(0).toInt();
        // The create and upgrade steps run inside this transaction.
        const DbExecutor inside(m_connection, std::make_shared<TransactionState>());
        if (version == 0)
            co_await inside.batch(DatabaseInitScripts::creationScript());
        else if (version > 0 && version < kDatabaseVersion)
            co_await DatabaseUpgrades::upgrade(inside, version, kDatabaseVersion);
        // A file of a newer version keeps its version: nothing here knows its schema.
        if (version >= 0 && version < kDatabaseVersion)
            co_await worker.executeScript(QStringLiteral("PRAGMA user_version = %1").arg(kDatabaseVersion));
        ownSchema = version >= 0 && version <= kDatabaseVersion;
        co_await worker.commit();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        try {
            co_await worker.rollback();
        } catch (...) { }
        co_await worker.close();
        std::rethrow_exception(failure);
    }
    co_return ownSchema;
}

QCoro::Task<> DatabaseDataSource::openForReading(SqlWorker &worker, QString filePath)
{
    // Only an existing file: opening for reading never creates one.
    if (!QFileInfo::exists(filePath))
        throw SqlException(SQLITE_CANTOPEN, QStringLiteral("The database file does not exist"));
    int version = 0;
    bool readable = true;
    try {
        co_await worker.open(filePath, SqlWorker::OpenMode::readOnly);
        version = (co_await worker.query(QStringLiteral("PRAGMA user_version"))).value(0).value(0).toInt();
    } catch (const SqlException &) {
        readable = false;
    }
    if (!readable) {
        // In a folder that may not be written the files of the write-ahead log cannot be made; the
        // file is then read as it stands.
        co_await worker.open(filePath, SqlWorker::OpenMode::immutable);
        version = (co_await worker.query(QStringLiteral("PRAGMA user_version"))).value(0).value(0).toInt();
    }
    std::exception_ptr failure;
    try {
        // A new or an older file would need writing to become one that this program reads.
        if (version < kDatabaseVersion)
            throw SqlException(SQLITE_READONLY,
                               QStringLiteral("The database file needs changes and may not be written"));
        co_await worker.executeScript(QStringLiteral("PRAGMA cache_size = -65536"));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        co_await worker.close();
        std::rethrow_exception(failure);
    }
}

bool DatabaseDataSource::isReadOnly() const
{
    return m_connection->readOnly;
}

QCoro::Task<> DatabaseDataSource::openReader(DatabaseConnection &connection, QString filePath)
{
    // Only a file in write-ahead-log mode lets a reader run beside a writer; an in-memory database
    // has no second connection at all.
    const auto mode = co_await connection.worker.query(QStringLiteral("PRAGMA journal_mode"));
    if (mode.value(0).value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0)
        co_return;
    if (!connection.reader)
        connection.reader = std::make_unique<SqlWorker>();
    bool opened = false;
    try {
        co_await connection.reader->open(filePath, SqlWorker::OpenMode::readOnly);
        co_await connection.reader->executeScript(QStringLiteral("PRAGMA cache_size = -65536"));
        // No memory map here: whenever the writing connection has written, SQLite unmaps the
        // reader's file with its page cache at its next read, and mapping and faulting the pages in
        // again costs more than reading them (a list read after a write took up to twice as long).
        co_await connection.reader->executeScript(QStringLiteral("PRAGMA mmap_size = 0"));
        opened = true;
    } catch (const SqlException &error) {
        // Reads then share the writing connection, as they would without a second one.
        qWarning("The read connection could not be opened: %s", error.what());
    }
    if (opened)
        connection.readerOpen = true;
    else
        co_await connection.reader->close();
}

QCoro::Task<> DatabaseDataSource::closeReader(DatabaseConnection &connection)
{
    connection.readerOpen = false;
    if (connection.reader)
        co_await connection.reader->close();
}

QCoro::Task<> DatabaseDataSource::close()
{
    requireDatabaseHandle("close");
    const std::shared_ptr<DatabaseConnection> connection = m_connection;
    co_await connection->gate.lock();
    AsyncGateHolder holder(connection->gate);
    co_await closeReader(*connection);
    co_await connection->worker.close();
}

QCoro::Task<> DatabaseDataSource::transaction(TransactionAction action)
{
    if (const std::shared_ptr<TransactionState> current = m_transaction) {
        if (!current->open)
            throw TransactionEndedException();
        // Called from inside the outer action, whose mark already stands.
        co_await action(shared_from_this());
        co_return;
    }

    const std::shared_ptr<DatabaseConnection> connection = m_connection;
    refuseWriteInsideAction(*connection, QStringLiteral("BEGIN IMMEDIATE"));
    co_await connection->gate.lock();
    AsyncGateHolder holder(connection->gate);
    co_await connection->worker.beginImmediate();

    const auto state = std::make_shared<TransactionState>();
    const std::shared_ptr<DataSource> handle(new DatabaseDataSource(connection, state));
    std::exception_ptr failure;
    try {
        // The action runs under its mark up to its first wait; its statements carry it on from there.
        QCoro::Task<> running = [&] {
            const ActionScope scope(connection, state);
            return action(handle);
        }();
        co_await std::move(running);
    } catch (...) {
        failure = std::current_exception();
    }
    state->open = false;
    if (!failure) {
        try {
            co_await connection->worker.commit();
            co_return;
        } catch (...) {
            failure = std::current_exception();
        }
    }
    try {
        co_await connection->worker.rollback();
    } catch (...) {
        // SQLite may have rolled back by itself (for example on a full disk).
    }
    std::rethrow_exception(failure);
}

QCoro::Task<QVariant> DatabaseDataSource::getConfigValue(QString key)
{
    const DbExecutor database = executor();
    const auto rows = co_await database.rawQuery(
        { QStringLiteral("SELECT \"value\" FROM \"Config\" WHERE \"key\" = ? LIMIT 1"), { key } });
    co_return rows.isEmpty() ? QVariant() : rows.first().value(QStringLiteral("value"));
}

QCoro::Task<> DatabaseDataSource::setConfigValue(QString key, QVariant value)
{
    const DbExecutor database = executor();
    co_await database.rawInsert(
        { QStringLiteral("INSERT OR REPLACE INTO \"Config\" (\"key\", \"value\") VALUES (?, ?)"),
          { key, value } });
}

QCoro::Task<> DatabaseDataSource::clearData()
{
    const DbExecutor database = executor();
    co_await transaction(TransactionAction(&DatabaseDataSource::clearDataIn));
    // Gives the freed pages back to the file system (only possible outside a transaction).
    co_await database.execute({ QStringLiteral("VACUUM"), {} });
}

QCoro::Task<> DatabaseDataSource::clearDataIn(std::shared_ptr<DataSource> source)
{
    static const char *const tables[] = {
        "Folder",         "Context",           "Project",         "Task",
        "Event",          "Reminder",          "Timing",          "Sorting",
        "Checklist",      "Resource",          "FileFolder",      "Contexts_Projects",
        "Contexts_Tasks", "Resources_Objects", "sqlite_sequence",
    };
    std::vector<SqlStatement> statements;
    for (const char *table : tables)
        statements.push_back(SqlGenerator::instance().deleteFrom(QLatin1String(table)));
    statements.push_back(DatabaseInitScripts::createSystemProjects());
    statements.push_back(DatabaseInitScripts::createSystemFolders());
    statements.push_back(DatabaseInitScripts::createSystemContexts());
    co_await source->executor().batch(std::move(statements));
}

QCoro::Task<qint64> DatabaseDataSource::saveObjectRow(QVObjectType type, ColumnMap row,
                                                      QStringList contextUuids)
{
    // Joins this handle's transaction, or opens one, so that the row and its links change together.
    return transaction<qint64>(
        [type, row = std::move(row), contextUuids = std::move(contextUuids)](std::shared_ptr<DataSource> tx) {
            return saveObjectIn(tx->executor(), type, row, contextUuids);
        });
}

QCoro::Task<qint64> DatabaseDataSource::saveObjectIn(DbExecutor executor, QVObjectType type, ColumnMap row,
                                                     QStringList contextUuids)
{
    SaveObject query(objectTableOf(type), std::move(row), std::move(contextUuids), std::move(executor));
    co_return co_await query.save();
}

QCoro::Task<QList<qint64>> DatabaseDataSource::saveObjectRows(QVObjectType type, std::vector<ObjectRow> rows)
{
    // One transaction for all of them (this handle's, else one of its own).
    auto shared = std::make_shared<std::vector<ObjectRow>>(std::move(rows));
    return transaction<QList<qint64>>([type, shared](std::shared_ptr<DataSource> tx) {
        return saveObjectsIn(tx->executor(), type, std::move(*shared));
    });
}

QCoro::Task<QList<qint64>> DatabaseDataSource::saveObjectsIn(DbExecutor executor, QVObjectType type,
                                                             std::vector<ObjectRow> rows)
{
    SaveObjects query(objectTableOf(type), std::move(rows), std::move(executor));
    co_return co_await query.save();
}

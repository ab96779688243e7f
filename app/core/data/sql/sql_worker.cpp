/*
 * Queues closures from other threads and runs them one at a time on a thread that alone uses the
 * SQLite connection while it lives. A statement is taken from the cache, bound, stepped and given
 * back, also when it fails. After each job sent through run(), noteChanges() compares the
 * connection with what the previous job left, moves the data version on if something differs, and
 * files the row ids the update hook gathered. The queue and the record of written rows have
 * separate mutexes; the connection, cache and pending rows need none.
 */
#include "core/data/sql/sql_worker.h"

#include "core/data/sql/bound_value.h"

#include <QtCore/QHash>
#include <QtCore/QUrl>
#include <qcoro/qcorofuture.h>
#include <sqlite3.h>

#include <list>

namespace {

// The data versions whose written rows are remembered, and the rows of one job named one by one.
constexpr std::size_t kWrittenVersions = 64;
// A job that writes more rows than this is recorded as unknown, which bounds the memory the id
// sets can take.
constexpr qint64 kWrittenRowCap = 1024;

} // namespace

// Prepared statements kept for reuse, keyed by their SQL text; when full, the statement used least
// recently is finalised to make room. A statement is taken out while it runs (a statement that
// runs inside another's job gets its own). Lives on the worker thread.
class SqlStatementCache
{
public:
    ~SqlStatementCache() { clear(); }

    // Hands the statement over to the caller, who must return it with giveBack(). The text has to
    // hold a single statement, since SQLite compiles just the first and the tail is not asked for.
    sqlite3_stmt *take(sqlite3 *db, const QString &sql)
    {
        if (auto it = m_statements.find(sql); it != m_statements.end()) {
            sqlite3_stmt *stmt = it->stmt;
            // The list node goes first, because its position is stored in the map entry erased
            // next.
            m_order.erase(it->place);
            m_statements.erase(it);
            return stmt;
        }
        sqlite3_stmt *stmt = nullptr;
        const QByteArray text = sql.toUtf8();
        const int rc = sqlite3_prepare_v3(db, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT,
                                          &stmt, nullptr);
        if (rc != SQLITE_OK) {
            sqlite3_finalize(stmt);
            throw SqlException(rc, QString::fromUtf8(sqlite3_errmsg(db)));
        }
        return stmt;
    }

    void giveBack(const QString &sql, sqlite3_stmt *stmt)
    {
        // Reset ends the statement's hold on its read and makes it bindable again; clearing then
        // frees the copied values. Reset's result repeats an error already reported by the step,
        // so it is ignored.
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        // Happens when the same SQL ran inside its own row callback: the inner statement came back
        // first and keeps the place.
        if (m_statements.contains(sql)) {
            sqlite3_finalize(stmt);
            return;
        }
        // With 128 statements kept, the front one is finalised, leaving 127 and room for this one.
        while (m_statements.size() >= kCapacity) {
            const QString oldest = m_order.front();
            m_order.pop_front();
            sqlite3_finalize(m_statements.take(oldest).stmt);
        }
        // List iterators survive insertions and removals of other nodes, so the places stored in
        // the other entries stay valid.
        m_order.push_back(sql);
        m_statements.insert(sql, Entry { stmt, std::prev(m_order.end()) });
    }

    void clear()
    {
        for (const Entry &entry : std::as_const(m_statements))
            sqlite3_finalize(entry.stmt);
        m_statements.clear();
        m_order.clear();
    }

    qsizetype size() const { return m_statements.size(); }

private:
    static constexpr qsizetype kCapacity = 128;
    struct Entry
    {
        sqlite3_stmt *stmt = nullptr;
        std::list<QString>::iterator place; // in m_order
    };
    std::list<QString> m_order; // least recently used first
    QHash<QString, Entry> m_statements;
};

namespace {

// Must run before another call on the connection, which could overwrite its error code and
// message.
[[noreturn]] void throwError(sqlite3 *db, int rc)
{
    throw SqlException(db ? sqlite3_extended_errcode(db) : rc,
                       db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc)));
}

sqlite3 *requireOpen(sqlite3 *db)
{
    if (!db)
        throw SqlException(SQLITE_MISUSE, QStringLiteral("The database is not open"));
    return db;
}

void bindValue(sqlite3 *db, sqlite3_stmt *stmt, int index, const QVariant &value)
{
    int rc = SQLITE_OK;
    switch (boundStorage(value)) {
    case BoundStorage::Null:
        rc = sqlite3_bind_null(stmt, index);
        break;
    case BoundStorage::Integer:
        rc = sqlite3_bind_int64(stmt, index, boundInteger(value));
        break;
    case BoundStorage::Real:
        rc = sqlite3_bind_double(stmt, index, value.toDouble());
        break;
    // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, since the local array is gone
    // before the statement is stepped.
    case BoundStorage::Blob: {
        const QByteArray bytes = value.toByteArray();
        rc = sqlite3_bind_blob64(stmt, index, bytes.constData(), sqlite3_uint64(bytes.size()),
                                 SQLITE_TRANSIENT);
        break;
    }
    case BoundStorage::Text: {
        // Types without a storage class of their own arrive here as text; one that has no string
        // form, is refused by its position, without naming the value.
        if (!value.canConvert<QString>())
            throw SqlException(SQLITE_MISMATCH,
                               QStringLiteral("Unsupported value type for parameter %1").arg(index));
        const QByteArray text = value.toString().toUtf8();
        rc = sqlite3_bind_text64(stmt, index, text.constData(), sqlite3_uint64(text.size()), SQLITE_TRANSIENT,
                                 SQLITE_UTF8);
        break;
    }
    }
    if (rc != SQLITE_OK)
        throwError(db, rc);
}

void bindAll(sqlite3 *db, sqlite3_stmt *stmt, const QVariantList &values)
{
    const int parameterCount = sqlite3_bind_parameter_count(stmt);
    // SQLite would treat a missing value as NULL without complaint, so two placeholders with one
    // value fail here before anything is bound.
    if (parameterCount != values.size())
        throw SqlException(
            SQLITE_RANGE,
            QStringLiteral("Statement expects %1 values, got %2").arg(parameterCount).arg(values.size()));
    // SQLite numbers parameters from 1, the list from 0.
    for (int i = 0; i < parameterCount; ++i)
        bindValue(db, stmt, i + 1, values.at(i));
}

SqlResult runStatement(sqlite3 *db, SqlStatementCache &cache, const QString &sql, const QVariantList &values)
{
    requireOpen(db);
    // Taken outside the try block: if preparing fails there is no statement to give back.
    sqlite3_stmt *stmt = cache.take(db, sql);
    SqlResult result;
    try {
        bindAll(db, stmt, values);

        const int columnCount = sqlite3_column_count(stmt);
        // Names are read before the first step, so a result without rows still has its columns.
        for (int c = 0; c < columnCount; ++c)
            result.columns.append(QString::fromUtf8(sqlite3_column_name(stmt, c)));

        for (;;) {
            const int rc = sqlite3_step(stmt);
            if (rc == SQLITE_DONE)
                break;
            if (rc != SQLITE_ROW)
                throwError(db, rc);
            QVariantList row;
            row.reserve(columnCount);
            const SqlRow current(stmt);
            for (int c = 0; c < columnCount; ++c)
                row.append(current.value(c));
            result.rows.append(std::move(row));
        }
        // Both numbers belong to the connection and a SELECT leaves them as they were, so they
        // describe this statement when it was a write of the matching kind.
        result.changes = sqlite3_changes(db);
        result.lastInsertId = sqlite3_last_insert_rowid(db);
    } catch (...) {
        // The exception already holds its own copy of the message, so resetting the statement
        // cannot lose it.
        cache.giveBack(sql, stmt);
        throw;
    }
    cache.giveBack(sql, stmt);
    return result;
}

// Execution stops at the first failing statement; outside a transaction, the ones before it stay
// applied.
void runScript(sqlite3 *db, const QString &sql)
{
    char *error = nullptr;
    const int rc = sqlite3_exec(requireOpen(db), sql.toUtf8().constData(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        // Copied before the buffer is freed on the next line.
        const QString message = error ? QString::fromUtf8(error) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_free(error);
        throw SqlException(sqlite3_extended_errcode(db), message);
    }
}

} // namespace

// The thread starts inside the constructor and uses the other members at once, which works because
// m_thread is declared last and so is built last.
SqlWorker::SqlWorker()
    : m_cache(std::make_unique<SqlStatementCache>())
    , m_thread([this] { loop(); })
{ }

SqlWorker::~SqlWorker()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    // The loop leaves after the queue is empty, so jobs already submitted still run. From here on
    // this thread may touch the cache and the connection.
    m_thread.join();
    // Statements are finalised before their connection is closed.
    m_cache->clear();
    if (m_db)
        sqlite3_close_v2(m_db);
}

// Compares state once per job, so a transaction begun and ended within one job without writes does
// not move the version. Beginning or ending one across jobs does, even if no row changed.
void SqlWorker::noteChanges()
{
    Seen now;
    now.db = m_db;
    if (m_db) {
        now.changes = sqlite3_total_changes64(m_db);
        now.autocommit = sqlite3_get_autocommit(m_db) != 0;
    }
    if (now == m_seen)
        return;
    // A table emptied at once (or a conflict replaced) changes rows that the hook never names.
    const bool unknown =
        m_pendingUnknown || now.db != m_seen.db || now.changes - m_seen.changes > m_pendingCount;
    // If SQLite's total went from 10 to 13 but the hook counted 2 rows, one change has no known id
    // and the whole job is filed as unknown.
    m_seen = now;
    {
        std::lock_guard lock(m_writtenMutex);
        // The entry is filed before the version is raised, so whoever sees the new number finds
        // its rows once the lock is free.
        const quint64 version = m_dataVersion.load() + 1;
        m_written.push_back({ version, unknown ? std::nullopt : std::optional(std::move(m_pendingRows)) });
        if (m_written.size() > kWrittenVersions)
            m_written.pop_front();
        m_inTransaction = !now.autocommit;
        ++m_dataVersion;
    }
    // The set may have been moved from; clearing puts it back into a known state for the next job.
    m_pendingRows.clear();
    m_pendingCount = 0;
    m_pendingUnknown = false;
}

// SQLite calls this on the worker thread in the middle of a step, so it must not use the
// connection. Inserts, updates and deletes are recorded alike.
void SqlWorker::noteRowWritten(void *worker, int, const char *, const char *table, qint64 rowId)
{
    auto *self = static_cast<SqlWorker *>(worker);
    // Counting goes on after the ids are dropped; the 1025th row of a job is the one that drops
    // them.
    ++self->m_pendingCount;
    if (self->m_pendingUnknown)
        return;
    if (self->m_pendingCount > kWrittenRowCap) {
        self->m_pendingUnknown = true;
        self->m_pendingRows.clear();
        return;
    }
    self->m_pendingRows[QString::fromUtf8(table)].insert(rowId);
}

std::optional<SqlWorker::WrittenRows> SqlWorker::rowsWritten(quint64 from, quint64 to) const
{
    if (from == to)
        return WrittenRows {};
    if (from > to)
        return std::nullopt;
    std::lock_guard lock(m_writtenMutex);
    // The range excludes `from` and includes `to`: from 5 to 7 needs entries 6 and 7, so the
    // oldest kept may be at most 6.
    if (m_written.empty() || m_written.front().version > from + 1 || m_written.back().version < to)
        return std::nullopt;
    WrittenRows rows;
    for (const Written &written : m_written) {
        if (written.version <= from || written.version > to)
            continue;
        // One unknown version makes the whole range unknown, as a partial answer would hide
        // changed rows.
        if (!written.rows)
            return std::nullopt;
        for (auto table = written.rows->cbegin(); table != written.rows->cend(); ++table)
            rows[table.key()].unite(table.value());
    }
    return rows;
}

void SqlWorker::enqueue(Job job)
{
    {
        std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
}

void SqlWorker::loop()
{
    for (;;) {
        Job job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            // The wait ends with an empty queue just when stopping.
            if (m_jobs.empty())
                return; // stopping and drained
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        // Runs without the lock, so other threads can submit meanwhile. m_db is read at the call,
        // so a job queued behind open() gets the new connection.
        job(m_db);
    }
}

QCoro::Task<> SqlWorker::open(QString path, OpenMode mode)
{
    co_await run<void>([this, path, mode](sqlite3 *) {
        // Cached statements belong to the old connection and have to go before it closes.
        m_cache->clear();
        if (m_db) {
            sqlite3_close_v2(m_db);
            m_db = nullptr;
        }
        sqlite3 *db = nullptr;
        // SQLite's own connection mutex is not needed, because the jobs are already serialised on
        // one thread.
        int flags = SQLITE_OPEN_NOMUTEX;
        QByteArray name = path.toUtf8();
        switch (mode) {
        case OpenMode::readWrite:
            flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
            break;
        case OpenMode::readOnly:
            flags |= SQLITE_OPEN_READONLY;
            break;
        case OpenMode::immutable:
            flags |= SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
            // The immutable option exists as a URI parameter, hence the URI flag; encoding keeps
            // characters such as a question mark in the path from being read as part of the query.
            name = QUrl::fromLocalFile(path).toEncoded() + "?immutable=1";
            break;
        }
        const int rc = sqlite3_open_v2(name.constData(), &db, flags, nullptr);
        if (rc != SQLITE_OK) {
            // SQLite usually hands back a connection even when opening fails. The error is copied
            // out of it before it is closed, and m_db stays null.
            SqlException error(db ? sqlite3_extended_errcode(db) : rc,
                               db ? QString::fromUtf8(sqlite3_errmsg(db))
                                  : QString::fromUtf8(sqlite3_errstr(rc)));
            sqlite3_close_v2(db);
            throw error;
        }
        sqlite3_extended_result_codes(db, 1);
        // Waits up to 5000 ms for another connection's lock before reporting SQLITE_BUSY.
        sqlite3_busy_timeout(db, 5000);
        // The hook belongs to the connection, so each opening sets it anew.
        sqlite3_update_hook(db, &SqlWorker::noteRowWritten, this);
        m_db = db;
    });
}

QCoro::Task<> SqlWorker::close()
{
    co_await run<void>([this](sqlite3 *) {
        m_cache->clear();
        if (m_db)
            sqlite3_close_v2(m_db);
        m_db = nullptr;
    });
}

QCoro::Task<SqlResult> SqlWorker::execute(QString sql, QVariantList values)
{
    co_return co_await run<SqlResult>([this, sql = std::move(sql), values = std::move(values)](sqlite3 *db) {
        // Counted before running, so failed statements are included; rows count after success.
        ++m_statementCount;
        SqlResult result = runStatement(db, *m_cache, sql, values);
        m_rowCount += quint64(result.rows.size());
        return result;
    });
}

void SqlWorker::forEachRow(sqlite3 *db, const QString &sql, const QVariantList &values,
                           const std::function<void(const SqlRow &)> &onRow)
{
    ++m_statementCount;
    requireOpen(db);
    sqlite3_stmt *stmt = m_cache->take(db, sql);
    try {
        bindAll(db, stmt, values);
        // One SqlRow serves for the whole read, since it wraps the statement and follows its
        // steps.
        const SqlRow row(stmt);
        for (;;) {
            const int rc = sqlite3_step(stmt);
            if (rc == SQLITE_DONE)
                break;
            if (rc != SQLITE_ROW)
                throwError(db, rc);
            ++m_rowCount;
            // An exception from the callback ends the read, and the statement still returns to the
            // cache.
            onRow(row);
        }
    } catch (...) {
        m_cache->giveBack(sql, stmt);
        throw;
    }
    m_cache->giveBack(sql, stmt);
}

void SqlWorker::inOneRead(sqlite3 *db, const std::function<void(const EachRow &)> &reads)
{
    const EachRow each = [this, db](const QString &sql, const QVariantList &values,
                                    const std::function<void(const SqlRow &)> &onRow) {
        forEachRow(db, sql, values, onRow);
    };
    // Nonzero autocommit means no transaction is open; otherwise the reads join the open one and
    // leave its end to whoever began it.
    const bool ownTransaction = sqlite3_get_autocommit(requireOpen(db)) != 0;
    if (!ownTransaction) {
        reads(each);
        return;
    }
    // A plain BEGIN takes no lock yet; the shared view of the data starts with the first read.
    runScript(db, QStringLiteral("BEGIN"));
    try {
        reads(each);
    } catch (...) {
        // Called directly with its result ignored, so a failing rollback cannot replace the
        // exception being passed on.
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    runScript(db, QStringLiteral("COMMIT"));
}

QCoro::Task<QList<QVariantList>> SqlWorker::query(QString sql, QVariantList values)
{
    SqlResult result = co_await execute(std::move(sql), std::move(values));
    co_return std::move(result.rows);
}

QCoro::Task<qint64> SqlWorker::insert(QString sql, QVariantList values)
{
    const SqlResult result = co_await execute(std::move(sql), std::move(values));
    co_return result.lastInsertId;
}

QCoro::Task<int> SqlWorker::update(QString sql, QVariantList values)
{
    const SqlResult result = co_await execute(std::move(sql), std::move(values));
    co_return result.changes;
}

QCoro::Task<> SqlWorker::batch(std::vector<SqlStatement> statements)
{
    co_await batchResults(std::move(statements));
}

QCoro::Task<std::vector<SqlResult>> SqlWorker::batchResults(std::vector<SqlStatement> statements)
{
    co_return co_await run<std::vector<SqlResult>>([this, statements = std::move(statements)](sqlite3 *db) {
        requireOpen(db);
        std::vector<SqlResult> results;
        results.reserve(statements.size());
        const bool ownTransaction = sqlite3_get_autocommit(db) != 0;
        // IMMEDIATE claims the write lock up front, so waiting for another writer happens here and
        // not halfway through the batch.
        if (ownTransaction)
            runScript(db, QStringLiteral("BEGIN IMMEDIATE"));
        try {
            for (const SqlStatement &statement : statements) {
                ++m_statementCount;
                results.push_back(runStatement(db, *m_cache, statement.sql, statement.values));
                m_rowCount += quint64(results.back().rows.size());
            }
        } catch (...) {
            // Some errors, such as a full disk, can make SQLite roll back by itself; a second
            // ROLLBACK would then have no transaction to end.
            if (ownTransaction && !sqlite3_get_autocommit(db))
                sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
        if (ownTransaction)
            runScript(db, QStringLiteral("COMMIT"));
        return results;
    });
}

QCoro::Task<> SqlWorker::executeScript(QString sql)
{
    co_await run<void>([sql = std::move(sql)](sqlite3 *db) { runScript(db, sql); });
}

// Leaves the transaction open across jobs, so batches and joint reads queued later run inside it
// until commit() or rollback(). Beginning a second one meanwhile fails.
QCoro::Task<> SqlWorker::beginImmediate()
{
    co_await executeScript(QStringLiteral("BEGIN IMMEDIATE"));
}

QCoro::Task<> SqlWorker::commit()
{
    co_await executeScript(QStringLiteral("COMMIT"));
}

QCoro::Task<> SqlWorker::rollback()
{
    co_await executeScript(QStringLiteral("ROLLBACK"));
}

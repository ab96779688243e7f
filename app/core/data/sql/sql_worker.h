#pragma once

#include "core/data/sql/sql_types.h"

#include <QtCore/QFuture>
#include <QtCore/QHash>
#include <QtCore/QPromise>
#include <QtCore/QSet>
#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

struct sqlite3;

// The SQL access layer: one worker thread owns the single SQLite connection and runs jobs in the
// order they were submitted. Every operation returns an awaitable; the caller resumes on its own
// thread (the UI thread) when the job is done. Errors of SQLite arrive as `SqlException`.
//
// The worker knows nothing about transactions beyond SQLite's own state: the data source decides
// which operations belong to its current transaction and sequences them accordingly.
class SqlWorker
{
public:
    SqlWorker();
    ~SqlWorker();

    SqlWorker(const SqlWorker &) = delete;
    SqlWorker &operator=(const SqlWorker &) = delete;

    // `immutable`: read only, and as a file that nothing changes meanwhile, without the shared
    // memory of the write-ahead log (for a file in a folder that may not be written).
    enum class OpenMode { readWrite, readOnly, immutable };
    // Opens the database file, creating it when it may write. Closes a connection that was open before.
    QCoro::Task<> open(QString path, OpenMode mode = OpenMode::readWrite);
    QCoro::Task<> close();

    // Runs one statement with bound values and returns its rows, change count and last row id.
    QCoro::Task<SqlResult> execute(QString sql, QVariantList values = {});
    QCoro::Task<QList<QVariantList>> query(QString sql, QVariantList values = {});
    // Runs an INSERT and returns the new row id.
    QCoro::Task<qint64> insert(QString sql, QVariantList values = {});
    // Runs an UPDATE or DELETE and returns the number of rows changed.
    QCoro::Task<int> update(QString sql, QVariantList values = {});

    // Runs a read and turns each result row into a T on the worker thread, with no QVariant stage;
    // `toValue` must not keep the row.
    template<typename T>
    QCoro::Task<QList<T>> readRows(QString sql, QVariantList values, std::function<T(const SqlRow &)> toValue)
    {
        co_return co_await run<QList<T>>([this, sql = std::move(sql), values = std::move(values),
                                          toValue = std::move(toValue)](sqlite3 *db) {
            QList<T> result;
            forEachRow(db, sql, values, [&](const SqlRow &row) { result.append(toValue(row)); });
            return result;
        });
    }

    // Steps through one statement's rows, calling the callback for each (see `readTogether`).
    using EachRow = std::function<void(const QString &sql, const QVariantList &values,
                                       const std::function<void(const SqlRow &)> &onRow)>;
    // Runs `job` as one job of the worker thread, where it reads with `EachRow` as many statements
    // as it needs, each built from what the earlier ones found, without a hop back in between.
    // Outside a transaction the reads share one read transaction: they see one version of the data.
    template<typename T> QCoro::Task<T> readTogether(std::function<T(const EachRow &)> job)
    {
        co_return co_await run<T>([this, job = std::move(job)](sqlite3 *db) {
            std::optional<T> result;
            inOneRead(db, [&](const EachRow &each) { result.emplace(job(each)); });
            return std::move(*result);
        });
    }

    // Runs the statements in order and stops at the first failure. Outside a transaction the
    // batch is atomic (its own transaction, rolled back on failure); inside one, the failure is
    // reported and the enclosing transaction decides.
    QCoro::Task<> batch(std::vector<SqlStatement> statements);
    // The same, one job for all of them, with each statement's result in order.
    QCoro::Task<std::vector<SqlResult>> batchResults(std::vector<SqlStatement> statements);

    // Program-built SQL text with several statements and no values (schema scripts).
    QCoro::Task<> executeScript(QString sql);

    QCoro::Task<> beginImmediate();
    QCoro::Task<> commit();
    QCoro::Task<> rollback();

    // Runs `job` on the worker thread with the open connection. For the few callers that need
    // SQLite directly; the job must not keep the pointer.
    template<typename T> QFuture<T> run(std::function<T(sqlite3 *)> job)
    {
        auto promise = std::make_shared<QPromise<T>>();
        QFuture<T> future = promise->future();
        promise->start();
        enqueue([this, promise, job = std::move(job)](sqlite3 *db) {
            try {
                if constexpr (std::is_void_v<T>)
                    job(db);
                else
                    promise->addResult(job(db));
            } catch (...) {
                promise->setException(std::current_exception());
            }
            // Before the caller learns that the job is done, so that it never sees the old version
            // after a write it has awaited.
            noteChanges();
            promise->finish();
        });
        return future;
    }

    // The worker thread's id (for diagnostics and tests).
    std::thread::id threadId() const { return m_thread.get_id(); }
    // The number of statements run so far (for diagnostics and tests).
    quint64 statementCount() const { return m_statementCount.load(); }
    // The number of result rows the statements gave so far (for diagnostics and tests).
    quint64 rowCount() const { return m_rowCount.load(); }
    // Grows whenever the data the connection sees may have changed: rows written (committed or
    // not), a transaction begun or ended, the file opened or closed. A result read at one version
    // is still what the same read would give while the version stays the same.
    quint64 dataVersion() const { return m_dataVersion.load(); }
    // The data version together with whether this connection held a transaction open at it: what
    // it wrote there is not yet what another connection reads.
    struct VersionState
    {
        quint64 version;
        bool inTransaction;
    };
    VersionState versionState() const
    {
        std::lock_guard lock(m_writtenMutex);
        return { m_dataVersion.load(), m_inTransaction };
    }
    // The row ids written per table (as this connection wrote them, cascades included) from data
    // version `from` up to `to`; nullopt when they are not all known: too many rows, a table
    // emptied at once, the file opened again, or versions too far back.
    using WrittenRows = QHash<QString, QSet<qint64>>;
    std::optional<WrittenRows> rowsWritten(quint64 from, quint64 to) const;

private:
    using Job = std::function<void(sqlite3 *)>;
    void enqueue(Job job);
    void loop();
    // Worker thread: moves the data version on when the connection's changes or its transaction
    // state differ from those after the previous job.
    void noteChanges();
    // Worker thread: runs one statement and calls `onRow` for each result row.
    void forEachRow(sqlite3 *db, const QString &sql, const QVariantList &values,
                    const std::function<void(const SqlRow &)> &onRow);
    // Worker thread: gives `reads` the statement reader, inside a read transaction of its own when
    // none is open.
    void inOneRead(sqlite3 *db, const std::function<void(const EachRow &)> &reads);

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_jobs;
    bool m_stopping = false;
    sqlite3 *m_db = nullptr; // touched only on the worker thread
    std::atomic<quint64> m_statementCount = 0;
    std::atomic<quint64> m_rowCount = 0;
    std::atomic<quint64> m_dataVersion = 0;
    // Worker thread: the rows the current job wrote, from SQLite's update hook.
    static void noteRowWritten(void *worker, int operation, const char *database, const char *table,
                               qint64 rowId);
    WrittenRows m_pendingRows;
    qint64 m_pendingCount = 0;
    bool m_pendingUnknown = false;
    // The rows written at each of the last data versions, the oldest first; unknown when nullopt.
    struct Written
    {
        quint64 version;
        std::optional<WrittenRows> rows;
    };
    mutable std::mutex m_writtenMutex;
    std::deque<Written> m_written;
    bool m_inTransaction = false; // at the current data version
    // What the previous job left (worker thread only).
    struct Seen
    {
        sqlite3 *db = nullptr;
        qint64 changes = 0;
        bool autocommit = true;
        bool operator==(const Seen &) const = default;
    } m_seen;
    std::unique_ptr<class SqlStatementCache> m_cache; // worker thread only
    std::thread m_thread;
};

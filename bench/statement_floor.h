#pragma once

// SQLite's own cost of what a read runs: the statements the program's connections ran while a read
// was recorded, each run again on a connection of its own with every value bound as it was, stepped
// over its rows with every column read into nothing. No worker hop, no row objects.
#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <mutex>

namespace bench_floor {

struct Recording
{
    std::mutex mutex;
    bool on = false;
    QList<QByteArray> statements;
};

inline Recording &recording()
{
    static Recording shared;
    return shared;
}

inline int noteStatement(unsigned, void *, void *statement, void *)
{
    Recording &shared = recording();
    std::lock_guard lock(shared.mutex);
    if (!shared.on)
        return 0;
    char *sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt *>(statement));
    if (!sql)
        return 0;
    const QByteArray text(sql);
    sqlite3_free(sql);
    // Statements of triggers and of the transaction frame are not the read's own.
    const QByteArray head = text.trimmed().left(9).toUpper();
    if (!head.startsWith("--") && !head.startsWith("BEGIN") && !head.startsWith("COMMIT") &&
        !head.startsWith("ROLLBACK") && !head.startsWith("SAVEPOINT") && !head.startsWith("RELEASE") &&
        !head.startsWith("PRAGMA"))
        shared.statements.append(text);
    return 0;
}

inline int traceConnection(sqlite3 *db, const char **, const sqlite3_api_routines *)
{
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, noteStatement, nullptr);
    return SQLITE_OK;
}

// Every connection opened after this call reports its statements; call it before the program opens
// its database.
inline void traceNewConnections()
{
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(traceConnection));
}

// Records the statements run while it lives.
class Recorder
{
public:
    Recorder()
    {
        std::lock_guard lock(recording().mutex);
        recording().statements.clear();
        recording().on = true;
    }
    ~Recorder() { stop(); }
    QList<QByteArray> stop()
    {
        std::lock_guard lock(recording().mutex);
        recording().on = false;
        return recording().statements;
    }
};

// The recorded statements, prepared once on a read-only connection of their own.
class Replay
{
public:
    Replay(const QString &path, const QList<QByteArray> &statements)
    {
        sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READONLY, nullptr);
        for (const QByteArray &sql : statements) {
            sqlite3_stmt *statement = nullptr;
            if (sqlite3_prepare_v3(m_db, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                   &statement, nullptr) == SQLITE_OK &&
                statement)
                m_statements.append(statement);
            else
                ++m_failed;
        }
    }
    ~Replay()
    {
        for (sqlite3_stmt *statement : std::as_const(m_statements))
            sqlite3_finalize(statement);
        sqlite3_close_v2(m_db);
    }
    Replay(const Replay &) = delete;
    Replay &operator=(const Replay &) = delete;

    // Runs every statement once inside one read transaction, as the program's reads do; the
    // number of rows.
    qint64 run()
    {
        qint64 rows = 0;
        sqlite3_exec(m_db, "BEGIN", nullptr, nullptr, nullptr);
        for (sqlite3_stmt *statement : std::as_const(m_statements)) {
            const int columns = sqlite3_column_count(statement);
            while (sqlite3_step(statement) == SQLITE_ROW) {
                ++rows;
                for (int column = 0; column < columns; ++column) {
                    switch (sqlite3_column_type(statement, column)) {
                    case SQLITE_INTEGER:
                        benchmark::DoNotOptimize(sqlite3_column_int64(statement, column));
                        break;
                    case SQLITE_FLOAT:
                        benchmark::DoNotOptimize(sqlite3_column_double(statement, column));
                        break;
                    case SQLITE_TEXT:
                        benchmark::DoNotOptimize(sqlite3_column_text(statement, column));
                        benchmark::DoNotOptimize(sqlite3_column_bytes(statement, column));
                        break;
                    case SQLITE_BLOB:
                        benchmark::DoNotOptimize(sqlite3_column_blob(statement, column));
                        benchmark::DoNotOptimize(sqlite3_column_bytes(statement, column));
                        break;
                    default:
                        break;
                    }
                }
            }
            sqlite3_reset(statement);
        }
        sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
        return rows;
    }
    // Each statement's text, shortened, with its rows and time and the steps of its plan that walk a
    // whole table, for seeing where a floor's time goes.
    void print() const
    {
        for (sqlite3_stmt *statement : std::as_const(m_statements)) {
            qint64 rows = 0;
            const auto start = std::chrono::steady_clock::now();
            while (sqlite3_step(statement) == SQLITE_ROW)
                ++rows;
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            sqlite3_reset(statement);
            fprintf(stderr, "%8lld rows %7.2f ms  %.220s\n", static_cast<long long>(rows), ms,
                    sqlite3_sql(statement));
            for (const QByteArray &step : fullScans(statement))
                fprintf(stderr, "              plan: %s\n", step.constData());
        }
    }
    // The steps of a statement's plan that read a whole table or index.
    QList<QByteArray> fullScans(sqlite3_stmt *statement) const
    {
        QList<QByteArray> scans;
        const QByteArray plan = QByteArray("EXPLAIN QUERY PLAN ") + sqlite3_sql(statement);
        sqlite3_stmt *explain = nullptr;
        if (sqlite3_prepare_v2(m_db, plan.constData(), int(plan.size()), &explain, nullptr) != SQLITE_OK)
            return scans;
        while (sqlite3_step(explain) == SQLITE_ROW) {
            const QByteArray step(reinterpret_cast<const char *>(sqlite3_column_text(explain, 3)));
            // QV_BENCH_STATEMENTS=2 shows every step.
            if ((step.startsWith("SCAN") && !step.contains("json_each") && !step.contains("CONSTANT ROW")) ||
                qEnvironmentVariableIntValue("QV_BENCH_STATEMENTS") == 2)
                scans.append(step);
        }
        sqlite3_finalize(explain);
        return scans;
    }
    qsizetype statementCount() const { return m_statements.size(); }
    int failed() const { return m_failed; }
    // Whether a statement sorts its rows in a temporary b-tree: no index gives its order.
    bool sortsWithoutIndex() const
    {
        for (sqlite3_stmt *statement : std::as_const(m_statements)) {
            const QByteArray plan = QByteArray("EXPLAIN QUERY PLAN ") + sqlite3_sql(statement);
            sqlite3_stmt *explain = nullptr;
            if (sqlite3_prepare_v2(m_db, plan.constData(), int(plan.size()), &explain, nullptr) != SQLITE_OK)
                continue;
            bool sorts = false;
            while (sqlite3_step(explain) == SQLITE_ROW)
                sorts = sorts ||
                    QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(explain, 3)))
                        .contains("USE TEMP B-TREE FOR ORDER BY");
            sqlite3_finalize(explain);
            if (sorts)
                return true;
        }
        return false;
    }

private:
    sqlite3 *m_db = nullptr;
    QList<sqlite3_stmt *> m_statements;
    int m_failed = 0;
};

} // namespace bench_floor

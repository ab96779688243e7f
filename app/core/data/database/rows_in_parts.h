#pragma once

#include "core/data/mapper/local_time_cache.h"
#include "core/data/mapper/row_mappers.h"
#include "core/data/mapper/statement_row.h"
#include "core/data/sql/copied_rows.h"

#include <QtCore/QList>
#include <QtCore/QThread>
#include <QtCore/QThreadPool>

#include <algorithm>
#include <atomic>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

// The objects of kind T of one statement's rows, made while the statement steps on. The SQL thread
// only copies each row (CopiedRows); every `partRows` rows the copies are handed to the thread pool
// as one part, whose objects are made there, by at most one pool thread fewer than the processor
// has cores, so that the stepping keeps one. The SQL thread makes the objects of the parts no pool
// thread has begun by the time it asks for them, so it never waits on a part that is not running;
// a short read is one part, made on the SQL thread without a hop. The objects come in row order,
// as made one by one on one thread: the first failing row's failure is the one given.
template<typename T> class RowsInParts
{
public:
    static constexpr qsizetype partRows = 512;
    // Most reads are short (a screen, a project's series): their room grows as they do.
    static constexpr qsizetype firstPartRows = 64;

    // `idColumn`: a column whose integers are gathered as the rows are copied (see takeIds).
    RowsInParts() = default;
    explicit RowsInParts(RowKey idColumn)
        : m_idKey(idColumn)
    { }

    // Parts not yet begun are never made; a part being made finishes on its own, as it holds
    // its rows and objects itself.
    ~RowsInParts()
    {
        for (const auto &part : m_parts)
            part->claim();
    }

    RowsInParts(const RowsInParts &) = delete;
    RowsInParts &operator=(const RowsInParts &) = delete;

    // SQL thread: copies the statement's current row.
    void append(const SqlRow &row)
    {
        if (!m_filling) {
            if (!m_names)
                start(row);
            m_filling = std::make_shared<Part>(m_names, m_parts.empty() ? firstPartRows : partRows);
        }
        m_filling->rows.append(row);
        if (m_idColumn >= 0)
            gatherId(row);
        if (m_filling->rows.size() == partRows)
            handOver();
    }

    // The statement has no more rows: a last part of a long read goes to the pool as well, so
    // that what the SQL thread does next runs beside it.
    void finishStepping()
    {
        if (m_filling && !m_parts.empty())
            handOver();
    }

    // The integers of the id column of every row so far (a NULL gives none), as an object's
    // optional integer reads them.
    std::vector<qint64> takeIds() { return std::move(m_ids); }

    // The objects of every row, in row order.
    QList<T> take()
    {
        if (m_filling)
            m_parts.push_back(std::move(m_filling));
        // The last parts are the ones the pool is least likely to have begun.
        for (auto part = m_parts.rbegin(); part != m_parts.rend(); ++part) {
            if ((*part)->claim())
                (*part)->make();
        }
        qsizetype count = 0;
        for (const auto &part : m_parts) {
            part->made.wait(false, std::memory_order_acquire);
            if (part->failure)
                std::rethrow_exception(part->failure);
            count += part->objects.size();
        }
        if (m_parts.empty())
            return {};
        QList<T> objects = std::move(m_parts.front()->objects);
        objects.reserve(count);
        for (size_t i = 1; i < m_parts.size(); ++i)
            objects.append(std::move(m_parts[i]->objects));
        m_parts.clear();
        return objects;
    }

private:
    struct Part
    {
        Part(std::shared_ptr<const QStringList> names, qsizetype expectedRows)
            : rows(std::move(names), expectedRows)
        { }

        // Whoever claims a part first makes it.
        bool claim() { return !claimed.exchange(true, std::memory_order_acq_rel); }

        void make()
        {
            LocalTimeCache times;
            const LocalTimeCache::Scope scope(times);
            StatementColumns columns;
            objects.reserve(rows.size());
            try {
                for (qsizetype i = 0; i < rows.size(); ++i) {
                    const CopiedRow row = rows.at(i);
                    RowMapper<T>::appendFromRow(CopiedStatementRow(row, columns), objects);
                }
            } catch (...) {
                failure = std::current_exception();
            }
            rows.clear();
            made.store(true, std::memory_order_release);
            made.notify_all();
        }

        CopiedRows rows;
        QList<T> objects;
        std::exception_ptr failure;
        std::atomic<bool> claimed = false;
        std::atomic<bool> made = false;
    };

    void start(const SqlRow &row)
    {
        QStringList names;
        names.reserve(row.columnCount());
        for (int c = 0; c < row.columnCount(); ++c)
            names.append(row.columnName(c));
        // Of a repeated name the last column counts, as in StatementColumns.
        if (m_idKey) {
            for (int c = int(names.size()) - 1; c >= 0 && m_idColumn < 0; --c) {
                if (names.at(c) == QLatin1String(m_idKey->text()))
                    m_idColumn = c;
            }
        }
        m_names = std::make_shared<const QStringList>(std::move(names));
    }

    void gatherId(const SqlRow &row)
    {
        switch (row.kind(m_idColumn)) {
        case SqlRow::Kind::null:
            break;
        case SqlRow::Kind::integer:
            m_ids.push_back(row.int64(m_idColumn));
            break;
        case SqlRow::Kind::real:
            m_ids.push_back(*row_values::integerOf(cellOf(row, m_idColumn), *m_idKey));
            break;
        default:
            break; // the object's own read fails on it
        }
    }

    // The parts handed over and not yet taken by a pool thread, and the pool threads at them.
    struct Waiting
    {
        std::mutex mutex;
        std::deque<std::shared_ptr<Part>> parts;
        int workers = 0;
    };

    static int maxWorkers()
    {
        static const int count = std::max(1, QThread::idealThreadCount() - 1);
        return count;
    }

    // A pool thread: makes the waiting parts in order until none is left.
    static void work(Waiting &waiting)
    {
        for (;;) {
            std::shared_ptr<Part> part;
            {
                const std::lock_guard lock(waiting.mutex);
                if (waiting.parts.empty()) {
                    --waiting.workers;
                    return;
                }
                part = std::move(waiting.parts.front());
                waiting.parts.pop_front();
            }
            if (part->claim())
                part->make();
        }
    }

    void handOver()
    {
        std::shared_ptr<Part> part = std::move(m_filling);
        m_parts.push_back(part);
        QThreadPool *pool = QThreadPool::globalInstance();
        if (!pool)
            return;
        if (!m_waiting)
            m_waiting = std::make_shared<Waiting>();
        bool another = false;
        {
            const std::lock_guard lock(m_waiting->mutex);
            m_waiting->parts.push_back(std::move(part));
            if (m_waiting->workers < maxWorkers()) {
                ++m_waiting->workers;
                another = true;
            }
        }
        if (another)
            pool->start([waiting = m_waiting] { work(*waiting); });
    }

    std::optional<RowKey> m_idKey;
    int m_idColumn = -1;
    std::shared_ptr<const QStringList> m_names;
    std::shared_ptr<Part> m_filling;
    std::vector<std::shared_ptr<Part>> m_parts;
    std::shared_ptr<Waiting> m_waiting; // from the first part handed over
    std::vector<qint64> m_ids;
};

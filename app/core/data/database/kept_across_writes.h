#pragma once

#include "core/data/sql/sql_worker.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <memory>
#include <optional>
#include <typeindex>

// Results of reads kept for as long as none of the tables they read is written. Unlike ReadMemo, a
// newer data version keeps a result when the rows written since (SqlWorker::rowsWritten) lie in
// other tables only, so saving a task leaves the folders and projects read before in place. When
// the rows written are not known (too many, versions too far back) the result is read again. Used
// on the thread that uses the data source only.
class KeptAcrossWrites
{
public:
    // At most `maxEntries` results are kept; past it the oldest goes.
    explicit KeptAcrossWrites(qsizetype maxEntries = 16)
        : m_maxEntries(maxEntries)
    { }

    // The result kept under `key`, when the tables it read are unchanged from its version up to
    // `version` (the worker's current one).
    template<typename T> std::optional<T> find(const SqlWorker &worker, quint64 version, const QString &key)
    {
        const auto found = m_entries.find(key);
        if (found == m_entries.end() || found->type != std::type_index(typeid(T)))
            return std::nullopt;
        if (found->version != version) {
            const std::optional<SqlWorker::WrittenRows> written =
                found->version < version ? worker.rowsWritten(found->version, version) : std::nullopt;
            if (!written || touchesAny(*written, found->tables)) {
                m_entries.erase(found);
                m_order.removeOne(key);
                return std::nullopt;
            }
            // Later look-ups compare with this version: the log of written rows reaches back only
            // so far.
            found->version = version;
        }
        return *std::static_pointer_cast<const T>(found->value);
    }

    // A kept result with the rows written to its tables since it was read: none when it is still
    // current. Lets a caller that can read a few rows again mend the result instead of reading it
    // whole; it keeps the mended result under the same key.
    template<typename T> struct Stale
    {
        T value;
        SqlWorker::WrittenRows written;
    };
    // The result kept under `key` with the rows of its tables written since, when those are known
    // and at most `maxRows`; otherwise as find() would, with the entry dropped when stale.
    template<typename T>
    std::optional<Stale<T>> findMendable(const SqlWorker &worker, quint64 version, const QString &key,
                                         qsizetype maxRows)
    {
        const auto found = m_entries.find(key);
        if (found == m_entries.end() || found->type != std::type_index(typeid(T)))
            return std::nullopt;
        SqlWorker::WrittenRows touched;
        if (found->version != version) {
            const std::optional<SqlWorker::WrittenRows> written =
                found->version < version ? worker.rowsWritten(found->version, version) : std::nullopt;
            qsizetype rows = 0;
            if (written) {
                for (const QString &table : std::as_const(found->tables)) {
                    const auto inTable = written->constFind(table);
                    if (inTable == written->cend())
                        continue;
                    rows += inTable->size();
                    touched.insert(table, *inTable);
                }
            }
            if (!written || rows > maxRows) {
                m_entries.erase(found);
                m_order.removeOne(key);
                return std::nullopt;
            }
            if (touched.isEmpty())
                found->version = version;
        }
        return Stale<T> { *std::static_pointer_cast<const T>(found->value), std::move(touched) };
    }

    // Keeps `value`, read from `tables` at `version` (taken before the read began), unless the data
    // moved on meanwhile: a read that overlapped a write may hold either side of it.
    template<typename T>
    void keep(quint64 version, quint64 versionAfter, const QString &key, QStringList tables, T value)
    {
        if (version != versionAfter)
            return;
        if (!m_entries.contains(key)) {
            if (m_order.size() >= m_maxEntries)
                m_entries.remove(m_order.takeFirst());
            m_order.append(key);
        }
        m_entries.insert(key,
                         { std::type_index(typeid(T)), version, std::move(tables),
                           std::make_shared<const T>(std::move(value)) });
    }

    qsizetype size() const { return m_entries.size(); }

private:
    struct Entry
    {
        std::type_index type;
        quint64 version;
        QStringList tables;
        std::shared_ptr<const void> value;
    };

    static bool touchesAny(const SqlWorker::WrittenRows &written, const QStringList &tables)
    {
        for (const QString &table : tables) {
            if (written.contains(table))
                return true;
        }
        return false;
    }

    qsizetype m_maxEntries;
    QHash<QString, Entry> m_entries;
    QList<QString> m_order; // the keys, the oldest first
};

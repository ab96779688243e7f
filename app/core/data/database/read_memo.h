#pragma once

#include "core/data/database/db_executor.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>

#include <memory>
#include <optional>
#include <typeindex>

// Results of reads kept for one data version of the database (SqlWorker::dataVersion): while the
// version stays, the same read gives the same result, so a second read of it is a look-up. The
// first read at a newer version drops everything kept before. Used on the thread that uses the
// data source only.
class ReadMemo
{
public:
    // At most `maxEntries` results are kept; past it the oldest goes.
    explicit ReadMemo(qsizetype maxEntries = 64)
        : m_maxEntries(maxEntries)
    { }

    // The result kept under `key` at `version`, if any.
    template<typename T> std::optional<T> find(quint64 version, const QString &key)
    {
        moveTo(version);
        if (version != m_version)
            return std::nullopt;
        const auto found = m_entries.constFind(key);
        if (found == m_entries.cend() || found->type != std::type_index(typeid(T)))
            return std::nullopt;
        return *std::static_pointer_cast<const T>(found->value);
    }

    // Keeps `value`, read at `version` (taken before the read began), unless the data moved on
    // meanwhile: a read that overlapped a write may hold either side of it.
    template<typename T> void keep(quint64 version, quint64 versionAfter, const QString &key, T value)
    {
        moveTo(versionAfter);
        if (version != versionAfter || version != m_version)
            return;
        if (!m_entries.contains(key)) {
            if (m_order.size() >= m_maxEntries)
                m_entries.remove(m_order.takeFirst());
            m_order.append(key);
        }
        m_entries.insert(key, { std::type_index(typeid(T)), std::make_shared<const T>(std::move(value)) });
    }

    qsizetype size() const { return m_entries.size(); }

private:
    struct Entry
    {
        std::type_index type;
        std::shared_ptr<const void> value;
    };

    void moveTo(quint64 version)
    {
        if (version > m_version) {
            m_entries.clear();
            m_order.clear();
            m_version = version;
        }
    }

    qsizetype m_maxEntries;
    quint64 m_version = 0;
    QHash<QString, Entry> m_entries;
    QList<QString> m_order; // the keys, the oldest first
};

// One read through a ReadMemo: `find()` gives what was kept for the current data version, `keep()`
// keeps what was read. A read inside a transaction (no memo) always reads: it sees its own writes.
template<typename T> class KeptRead
{
public:
    KeptRead(std::shared_ptr<ReadMemo> memo, const DbExecutor &executor, QString key)
        : m_memo(executor.isTransaction() ? nullptr : std::move(memo))
        , m_worker(&executor.worker())
        , m_version(m_worker->dataVersion())
        , m_key(std::move(key))
    { }

    std::optional<T> find() const { return m_memo ? m_memo->find<T>(m_version, m_key) : std::nullopt; }
    T keep(T value) const
    {
        if (m_memo)
            m_memo->keep(m_version, m_worker->dataVersion(), m_key, value);
        return value;
    }

    // The key of a read made of these statements.
    static QString keyOf(std::initializer_list<SqlStatement> statements)
    {
        QString key;
        for (const SqlStatement &statement : statements) {
            key += statement.sql;
            for (const QVariant &value : statement.values) {
                key += QLatin1Char('\x1f');
                key += value.toString();
            }
            key += QLatin1Char('\x1e');
        }
        return key;
    }

private:
    std::shared_ptr<ReadMemo> m_memo;
    const SqlWorker *m_worker;
    quint64 m_version;
    QString m_key;
};

#pragma once

#include "core/data/database/db_executor.h"
#include "core/data/database/kept_across_writes.h"

#include <QtCore/QStringList>

#include <memory>
#include <optional>
#include <utility>

// One read through results kept across writes (see KeptAcrossWrites) of tables it does not read:
// `tables` are those it reads. A read inside a transaction always reads, as it sees its own writes. A
// read beside an open transaction gives what was committed before it, and is not kept: the rows the
// transaction wrote are logged before its commit makes them what every read gives.
template<typename T> class KeptTableRead
{
public:
    KeptTableRead(std::shared_ptr<KeptAcrossWrites> kept, const DbExecutor &executor, QString key,
                  QStringList tables)
        : m_kept(executor.isTransaction() ? nullptr : std::move(kept))
        , m_worker(&executor.worker())
        , m_key(std::move(key))
        , m_tables(std::move(tables))
    {
        const SqlWorker::VersionState state = m_worker->versionState();
        m_version = state.version;
        m_settled = !state.inTransaction;
    }

    std::optional<T> find() const
    {
        return m_kept ? m_kept->find<T>(*m_worker, m_version, m_key) : std::nullopt;
    }
    // As find(), but a result whose tables were written since comes with the rows written, when
    // they are at most `maxRows`, for the caller to mend and keep (see KeptAcrossWrites).
    std::optional<KeptAcrossWrites::Stale<T>> findMendable(qsizetype maxRows) const
    {
        if (!m_kept || !m_settled)
            return std::nullopt;
        return m_kept->findMendable<T>(*m_worker, m_version, m_key, maxRows);
    }
    T keep(T value) const
    {
        if (m_kept && m_settled)
            m_kept->keep(m_version, m_worker->dataVersion(), m_key, m_tables, value);
        return value;
    }

private:
    std::shared_ptr<KeptAcrossWrites> m_kept;
    const SqlWorker *m_worker;
    QString m_key;
    QStringList m_tables;
    quint64 m_version = 0;
    bool m_settled = false;
};

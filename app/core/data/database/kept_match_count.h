#pragma once

#include "core/data/sql/sql_worker.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <mutex>
#include <vector>

// The number of rows of a table that a condition selects, kept across writes: the ids of the rows
// it selects are kept with the data version they were read at, and a later read tests again only
// the rows the writing connection wrote since (SqlWorker::rowsWritten). When those are not known or
// too many, the ids are read again whole. Used on the SQL thread, inside the read's job.
class KeptMatchCount
{
public:
    // At most `maxEntries` conditions are kept; past it the oldest goes.
    explicit KeptMatchCount(qsizetype maxEntries = 4)
        : m_maxEntries(maxEntries)
    { }

    // The number of rows of `table` that `where` (with `arguments`, qualified with the table)
    // selects, read through `each` in the job of a read outside any transaction. `at` is the
    // writing connection's version state noted when the job began, before its first statement:
    // everything written up to it is in what the job reads when no transaction was open then.
    qint64 count(const SqlWorker::EachRow &each, const SqlWorker &writer, SqlWorker::VersionState at,
                 const QString &table, const QString &where, const QVariantList &arguments);

private:
    // Past this many rows written since, the ids are read again whole.
    static constexpr qsizetype kMaxRetested = 256;

    struct Entry
    {
        QString key;
        quint64 version = 0;
        std::vector<qint64> ids; // ascending
    };

    std::mutex m_mutex;
    qsizetype m_maxEntries;
    QList<Entry> m_entries; // the oldest first
};

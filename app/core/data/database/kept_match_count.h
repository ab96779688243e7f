#pragma once

#include "core/data/sql/sql_worker.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <mutex>
#include <optional>
#include <vector>

// The number of rows of a table that a condition selects, kept across writes: the ids of the rows
// it selects are kept with the data version they were read at, and a later read tests again only
// the rows the writing connection wrote since (SqlWorker::rowsWritten). When those are not known or
// too many, the ids are read again whole. Used on the SQL thread, inside the read's job.
class KeptMatchCount
{
public:
    // What is counted.
    struct Match
    {
        QString table;
        // Qualified with the table.
        QString where;
        QVariantList arguments;
        // The same condition in a form that tests rows sought by id, where `where` finds its rows
        // through an index of its own (such as a context's links); empty for `where` itself.
        QString rowsWhere;
        QVariantList rowsArguments;
        // Rows of a link table that make a row match when present, or when absent. Their written
        // rows name the row they link, which is tested again; a link row gone is known by the
        // links kept with the ids.
        struct Links
        {
            QString table;
            // The column that holds the linked row's id.
            QString column;
            // Which link rows count, qualified with the link table.
            QString where;
            QVariantList arguments;
        };
        std::optional<Links> links;
        // Tables whose written rows may change what `where` selects otherwise (a parent's or a
        // context's id looked up by uuid): any such write reads the ids again whole.
        QStringList readWholeOn;
    };

    // At most `maxEntries` conditions are kept; past it the oldest goes.
    explicit KeptMatchCount(qsizetype maxEntries = 4)
        : m_maxEntries(maxEntries)
    { }

    // The number of rows `match` selects, read through `each` in the job of a read outside any
    // transaction. `at` is the writing connection's version state noted when the job began, before
    // its first statement: everything written up to it is in what the job reads when no
    // transaction was open then.
    qint64 count(const SqlWorker::EachRow &each, const SqlWorker &writer, SqlWorker::VersionState at,
                 const Match &match);
    qint64 count(const SqlWorker::EachRow &each, const SqlWorker &writer, SqlWorker::VersionState at,
                 const QString &table, const QString &where, const QVariantList &arguments)
    {
        return count(each, writer, at, Match { .table = table, .where = where, .arguments = arguments });
    }

private:
    // Past this many rows written since, the ids are read again whole.
    static constexpr qsizetype kMaxRetested = 256;

    struct Entry
    {
        QString key;
        quint64 version = 0;
        std::vector<qint64> ids; // ascending
        QHash<qint64, qint64> links; // link row -> the row it links, of the links that count
    };

    // The ids moved on by the rows written since the entry's version; false when they cannot be.
    static bool moveOn(const SqlWorker::EachRow &each, const SqlWorker::WrittenRows &written,
                       const Match &match, Entry &entry);

    std::mutex m_mutex;
    qsizetype m_maxEntries;
    QList<Entry> m_entries; // the oldest first
};

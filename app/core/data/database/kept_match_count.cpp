/*
 * Counts the rows a condition selects by holding their ids and moving them on from one data
 * version to the next. A count looks for the entry of the same condition; when the rows written
 * since are known, moveOn() takes the written ids out and puts back those that match now, so that
 * the length of the id list is the answer. Otherwise the ids are selected whole and kept, unless a
 * transaction was open when the job began or the entry there is newer. All counts share the
 * entries under one mutex, held while the statements run.
 */
#include "core/data/database/kept_match_count.h"

#include "core/data/database/query_support.h"
#include "core/data/database/sql_generator.h"

#include <algorithm>

namespace {

// The conditions with their arguments written in: an argument may be a statement of its own.
QString keyOf(const KeptMatchCount::Match &match)
{
    // The control characters mark where a condition, an argument or a null begins, so that the
    // arguments "1", "2" give another key than the single argument "12". The `rowsWhere` form and
    // `readWholeOn` are not in the key: matches alike in the rest share an entry.
    QString key = match.table;
    const auto add = [&key](const QString &where, const QVariantList &arguments) {
        const SqlStatement condition = SqlGenerator::instance().condition(where, arguments);
        key += QLatin1Char('\x1e') + condition.sql;
        for (const QVariant &value : condition.values) {
            key += QLatin1Char('\x1f');
            key += value.isNull() ? QStringLiteral("\x1d") : value.toString();
        }
    };
    add(match.where, match.arguments);
    if (match.links) {
        key += QLatin1Char('\x1e') + match.links->table + QLatin1Char('.') + match.links->column;
        add(match.links->where, match.links->arguments);
    }
    return key;
}

template<typename Ids> QString jsonOf(const Ids &ids)
{
    const std::vector<qint64> list(ids.cbegin(), ids.cend());
    return query_support::jsonArrayOf(std::span<const qint64>(list));
}

} // namespace

bool KeptMatchCount::moveOn(const SqlWorker::EachRow &each, const SqlWorker::WrittenRows &written,
                            const Match &match, Entry &entry)
{
    for (const QString &table : match.readWholeOn) {
        if (written.contains(table))
            return false;
    }
    QSet<qint64> retested = written.value(match.table);
    const QSet<qint64> links = match.links ? written.value(match.links->table) : QSet<qint64>();
    // The limit is on the rows written, before the linked rows join them: 200 rows and 56 links
    // pass, 200 and 57 do not.
    if (retested.size() + links.size() > kMaxRetested)
        return false;
    // A save deletes a row's links and makes them again: the rows of the links that counted and
    // of those that count now are tested again.
    QHash<qint64, qint64> linksNow;
    if (!links.isEmpty()) {
        for (const qint64 link : links) {
            // A link deleted since is no longer in its table, so the row it linked can be learned
            // only from the kept links.
            if (const auto kept = entry.links.constFind(link); kept != entry.links.cend())
                retested.insert(*kept);
        }
        const SqlStatement where =
            SqlGenerator::instance().condition(match.links->where, match.links->arguments);
        // CROSS JOIN holds SQLite to this join order: the written ids lead, and each link is
        // sought by its id. A written link that does not count now gives no row and stays out of
        // `linksNow`.
        each(QStringLiteral("SELECT %1.\"id\", %1.%2 FROM json_each(?) AS \"written\" CROSS JOIN %1 ON "
                            "%1.\"id\" = \"written\".\"value\" WHERE (%3)")
                 .arg(SqlGenerator::quoted(match.links->table), SqlGenerator::quoted(match.links->column),
                      where.sql),
             QVariantList { jsonOf(links) } + where.values, [&](const SqlRow &row) {
                 linksNow.insert(row.int64(0), row.int64(1));
                 retested.insert(row.int64(1));
             });
    }
    // A retested row that no longer matches, or no longer exists, gives no row here and so drops
    // out of the ids below.
    std::vector<qint64> selected;
    if (!retested.isEmpty()) {
        const bool byRows = !match.rowsWhere.isEmpty();
        const SqlStatement where = SqlGenerator::instance().condition(
            byRows ? match.rowsWhere : match.where, byRows ? match.rowsArguments : match.arguments);
        // The written rows are looked up by id: a walk of what `where` selects would cost as much
        // as counting it.
        each(QStringLiteral("SELECT %1.\"internal_id\" FROM json_each(?) AS \"written\" CROSS JOIN %1 ON "
                            "%1.\"internal_id\" = \"written\".\"value\" WHERE (%2)")
                 .arg(SqlGenerator::quoted(match.table), where.sql),
             QVariantList { jsonOf(retested) } + where.values,
             [&selected](const SqlRow &row) { selected.push_back(row.int64(0)); });
    }
    // Nothing is changed before every statement has run: a failed one leaves the entry as it was.
    for (const qint64 link : links)
        entry.links.remove(link);
    entry.links.insert(linksNow);
    // With ids 3, 5, 9 and 5 and 7 retested, of which only 7 matches, 5 goes and 7 comes: 3, 7, 9.
    // Taking all retested ids out first keeps an id that still matches from standing twice.
    std::erase_if(entry.ids, [&retested](qint64 id) { return retested.contains(id); });
    entry.ids.insert(entry.ids.end(), selected.begin(), selected.end());
    std::ranges::sort(entry.ids);
    return true;
}

// `each` runs the statements; `writer` is asked only which rows were written between two versions.
qint64 KeptMatchCount::count(const SqlWorker::EachRow &each, const SqlWorker &writer,
                             SqlWorker::VersionState at, const Match &match)
{
    QString key = keyOf(match);
    std::lock_guard lock(m_mutex);
    // The iterator holds to its last use: the lock keeps other counts out, and the list itself is
    // changed only after that.
    const auto entry = std::find_if(m_entries.begin(), m_entries.end(),
                                    [&key](const Entry &kept) { return kept.key == key; });
    // Rows written inside a transaction that is still open are logged but not yet what this job
    // reads: from there nothing is kept or moved on.
    if (entry != m_entries.end() && !at.inTransaction && entry->version <= at.version) {
        // At the entry's own version nothing was written, and the empty set lets moveOn() succeed
        // without running a statement.
        const std::optional<SqlWorker::WrittenRows> written = entry->version == at.version
            ? std::optional(SqlWorker::WrittenRows())
            : writer.rowsWritten(entry->version, at.version);
        if (written && moveOn(each, *written, match, *entry)) {
            entry->version = at.version;
            return qint64(entry->ids.size());
        }
    }
    std::vector<qint64> ids;
    const SqlStatement select =
        SqlGenerator::instance().select(match.table, { query_support::column(match.table, "internal_id") },
                                        { .where = match.where, .whereArgs = match.arguments });
    each(select.sql, select.values, [&ids](const SqlRow &row) { ids.push_back(row.int64(0)); });
    const auto counted = qint64(ids.size());
    // The links are read only to be kept, so a count beside an open transaction is done here.
    if (at.inTransaction)
        return counted;
    QHash<qint64, qint64> links;
    if (match.links) {
        const SqlStatement linkRows = SqlGenerator::instance().select(
            match.links->table,
            { query_support::column(match.links->table, "id"),
              query_support::column(match.links->table, match.links->column) },
            { .where = match.links->where, .whereArgs = match.links->arguments });
        each(linkRows.sql, linkRows.values,
             [&links](const SqlRow &row) { links.insert(row.int64(0), row.int64(1)); });
    }
    std::ranges::sort(ids);
    if (entry != m_entries.end()) {
        // The entry is newer than `at` when a job that began later took the lock first. Its ids
        // then stay, and this count is returned without being kept.
        if (entry->version <= at.version) {
            entry->version = at.version;
            entry->ids = std::move(ids);
            entry->links = std::move(links);
        }
        return counted;
    }
    if (m_entries.size() >= m_maxEntries)
        m_entries.removeFirst();
    // The version is the one noted before the first statement, so a row written during the read is
    // tested again next time rather than missed.
    m_entries.append(Entry { std::move(key), at.version, std::move(ids), std::move(links) });
    return counted;
}

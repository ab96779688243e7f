#include "core/data/database/kept_match_count.h"

#include "core/data/database/sql_generator.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>

#include <algorithm>

qint64 KeptMatchCount::count(const SqlWorker::EachRow &each, const SqlWorker &writer,
                             SqlWorker::VersionState at, const QString &table, const QString &where,
                             const QVariantList &arguments)
{
    const QString quoted = SqlGenerator::quoted(table);
    const QString select = QStringLiteral("SELECT %1.\"internal_id\" FROM %1 WHERE ").arg(quoted);
    QString key = table + QLatin1Char('\x1e') + where;
    for (const QVariant &value : arguments) {
        key += QLatin1Char('\x1f');
        key += value.toString();
    }
    std::lock_guard lock(m_mutex);
    const auto entry = std::find_if(m_entries.begin(), m_entries.end(),
                                    [&key](const Entry &kept) { return kept.key == key; });
    // Rows written inside a transaction that is still open are logged but not yet what this job
    // reads: from there nothing is kept or moved on.
    if (entry != m_entries.end() && !at.inTransaction && entry->version <= at.version) {
        const std::optional<SqlWorker::WrittenRows> written = writer.rowsWritten(entry->version, at.version);
        const QSet<qint64> rows = written ? written->value(table) : QSet<qint64>();
        if (written && rows.size() <= kMaxRetested) {
            if (!rows.isEmpty()) {
                QJsonArray ids;
                for (const qint64 id : rows)
                    ids.append(id);
                std::vector<qint64> selected;
                // The written rows are looked up by id: a walk of what `where` selects would cost
                // as much as counting it.
                each(QStringLiteral(
                         "SELECT %1.\"internal_id\" FROM json_each(?) AS \"written\" CROSS JOIN %1 ON "
                         "%1.\"internal_id\" = \"written\".\"value\" WHERE (%2)")
                         .arg(quoted, where),
                     QVariantList { QString::fromUtf8(QJsonDocument(ids).toJson(QJsonDocument::Compact)) } +
                         arguments,
                     [&selected](const SqlRow &row) { selected.push_back(row.int64(0)); });
                std::erase_if(entry->ids, [&rows](qint64 id) { return rows.contains(id); });
                entry->ids.insert(entry->ids.end(), selected.begin(), selected.end());
                std::ranges::sort(entry->ids);
            }
            entry->version = at.version;
            return qint64(entry->ids.size());
        }
    }
    std::vector<qint64> ids;
    each(select + where, arguments, [&ids](const SqlRow &row) { ids.push_back(row.int64(0)); });
    const auto counted = qint64(ids.size());
    if (at.inTransaction)
        return counted;
    std::ranges::sort(ids);
    if (entry != m_entries.end()) {
        if (entry->version <= at.version) {
            entry->version = at.version;
            entry->ids = std::move(ids);
        }
        return counted;
    }
    if (m_entries.size() >= m_maxEntries)
        m_entries.removeFirst();
    m_entries.append(Entry { std::move(key), at.version, std::move(ids) });
    return counted;
}

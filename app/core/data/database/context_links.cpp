#include "core/data/database/context_links.h"

#include "core/data/database/object_select.h"

#include <QtCore/QSet>

#include <algorithm>
#include <charconv>
#include <iterator>
#include <vector>

namespace context_links {

namespace {

// A read of fewer ids than this share of the links seeks their links by id; a larger one reads
// every link in one pass (about a tenth of the cost of a seek each).
constexpr qint64 kSeekShare = 8;

// The ids as a JSON array, for one bound value of `json_each`.
QString jsonArrayOf(const std::vector<qint64> &ids)
{
    QByteArray text;
    text.reserve(qsizetype(ids.size()) * 8 + 2);
    text.append('[');
    for (size_t i = 0; i < ids.size(); ++i) {
        if (i > 0)
            text.append(',');
        char digits[24];
        const auto written = std::to_chars(std::begin(digits), std::end(digits), ids[i]);
        text.append(digits, written.ptr - digits);
    }
    text.append(']');
    return QString::fromLatin1(text);
}

} // namespace

std::optional<SqlStatement> withoutColumn(const ObjectTable &table, const SqlStatement &statement)
{
    if (!table.hasContexts)
        return std::nullopt;
    const QString column = ObjectSelect::contextsColumnOf(table.tableName);
    if (!statement.sql.contains(column))
        return std::nullopt;
    SqlStatement light = statement;
    light.sql.replace(column, QStringLiteral("NULL as contexts"));
    return light;
}

QHash<qint64, QStringList> read(const SqlWorker::EachRow &each, const ObjectTable &table,
                                const QList<qint64> &ids)
{
    QHash<qint64, QStringList> contexts;
    if (ids.isEmpty())
        return contexts;
    const QString links = QStringLiteral("\"Contexts_%1s\"").arg(table.tableName);
    const QString owner = QStringLiteral("\"%1_id\"").arg(table.tableName.toLower());

    qint64 lastLink = 0;
    each(QStringLiteral("SELECT MAX(\"id\") FROM ") + links, {},
         [&](const SqlRow &row) { lastLink = row.isNull(0) ? 0 : row.int64(0); });
    if (lastLink == 0)
        return contexts;

    // An object read twice (a join can repeat it) asks for its links once.
    const QSet<qint64> wanted(ids.cbegin(), ids.cend());
    if (qint64(wanted.size()) * kSeekShare < lastLink) {
        // In ascending order the seeks walk the index forward.
        std::vector<qint64> asked(wanted.cbegin(), wanted.cend());
        std::ranges::sort(asked);
        // The index on (object, context) covers the read and gives each object's links together;
        // they are put in the order they were made here, which costs less than a sort of them all
        // in SQL. The few contexts' uuids are read once after, each made once and shared.
        struct Link
        {
            qint64 owner;
            qint64 id;
            qint64 context;
        };
        std::vector<Link> found;
        QSet<qint64> linked;
        each(QStringLiteral("SELECT \"links\".%1, \"links\".\"id\", \"links\".\"context_id\" FROM "
                            "json_each(?) AS \"wanted\" CROSS JOIN %2 AS \"links\" ON \"links\".%1 = "
                            "\"wanted\".\"value\"")
                 .arg(owner, links),
             { jsonArrayOf(asked) }, [&](const SqlRow &row) {
                 found.push_back({ row.int64(0), row.int64(1), row.int64(2) });
                 linked.insert(found.back().context);
             });
        if (found.empty())
            return contexts;
        QHash<qint64, QString> uuids;
        uuids.reserve(linked.size());
        each(QStringLiteral("SELECT \"internal_id\", \"uuid\" FROM \"Context\" WHERE \"internal_id\" IN "
                            "(SELECT \"value\" FROM json_each(?))"),
             { jsonArrayOf(std::vector<qint64>(linked.cbegin(), linked.cend())) },
             [&](const SqlRow &row) { uuids.insert(row.int64(0), row.text(1)); });
        // A link to a context that is not stored is left out, as a join would.
        std::ranges::stable_sort(found, {}, &Link::owner);
        contexts.reserve(qsizetype(std::min(found.size(), asked.size())));
        for (auto run = found.begin(); run != found.end();) {
            const auto next = std::find_if(
                run, found.end(), [owned = run->owner](const Link &link) { return link.owner != owned; });
            std::sort(run, next, [](const Link &a, const Link &b) { return a.id < b.id; });
            QStringList list;
            list.reserve(next - run);
            for (auto link = run; link != next; ++link) {
                if (const auto uuid = uuids.constFind(link->context); uuid != uuids.cend())
                    list.append(*uuid);
            }
            if (!list.isEmpty())
                contexts.insert(run->owner, std::move(list));
            run = next;
        }
        return contexts;
    }

    // Every link in the order they were made; each context's uuid is made once and shared.
    QHash<qint64, QString> uuids;
    each(QStringLiteral("SELECT \"internal_id\", \"uuid\" FROM \"Context\""), {},
         [&](const SqlRow &row) { uuids.insert(row.int64(0), row.text(1)); });
    each(QStringLiteral("SELECT %1, \"context_id\" FROM %2 NOT INDEXED ORDER BY \"id\"").arg(owner, links),
         {}, [&](const SqlRow &row) {
             const qint64 id = row.int64(0);
             if (!wanted.contains(id))
                 return;
             const auto uuid = uuids.constFind(row.int64(1));
             if (uuid != uuids.cend())
                 contexts[id].append(*uuid);
         });
    return contexts;
}

} // namespace context_links

#include "core/data/database/context_links.h"

#include "core/data/database/object_select.h"
#include "core/data/database/query_support.h"

#include <QtCore/QHash>

#include <algorithm>
#include <span>
#include <vector>

namespace context_links {

namespace {

// Context ids below this are told apart by a bit each while links are read.
constexpr qint64 kMostNamed = qint64(1) << 20;

// A read of fewer ids than this share of the links seeks their links by id; a larger one reads
// every link in one pass (about a tenth of the cost of a seek each).
constexpr qint64 kSeekShare = 8;

// One link of an object to a context: its owner, its own id (the order the links were made in)
// and the context's id.
struct Link
{
    qint64 owner;
    qint64 id;
    qint64 context;
};

// Sorted unique ids, tested for membership by a bit per id of their span where that is small
// enough, by a binary search otherwise.
class IdSet
{
public:
    explicit IdSet(const std::vector<qint64> &ids)
        : m_ids(ids)
    {
        const quint64 span = quint64(ids.back()) - quint64(ids.front());
        if (span < kMaxBits) {
            m_first = ids.front();
            m_bits.resize(size_t(span) + 1);
            for (const qint64 id : ids)
                m_bits[size_t(id - m_first)] = true;
        }
    }

    bool contains(qint64 id) const
    {
        if (!m_bits.empty())
            return id >= m_first && quint64(id - m_first) < m_bits.size() && m_bits[size_t(id - m_first)];
        return std::ranges::binary_search(m_ids, id);
    }

private:
    static constexpr quint64 kMaxBits = quint64(1) << 26;

    const std::vector<qint64> &m_ids;
    qint64 m_first = 0;
    std::vector<bool> m_bits;
};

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

QStringList Linked::of(qint64 id) const
{
    const auto found = std::ranges::lower_bound(m_byOwner, id, {}, &std::pair<qint64, QStringList>::first);
    return found != m_byOwner.end() && found->first == id ? found->second : QStringList();
}

Linked read(const SqlWorker::EachRow &each, const ObjectTable &table, std::vector<qint64> ids)
{
    Linked linked;
    if (ids.empty())
        return linked;
    const QString links = QStringLiteral("\"Contexts_%1s\"").arg(table.tableName);
    const QString owner = QStringLiteral("\"%1_id\"").arg(table.tableName.toLower());

    qint64 lastLink = 0;
    each(QStringLiteral("SELECT MAX(\"id\") FROM ") + links, {},
         [&](const SqlRow &row) { lastLink = row.isNull(0) ? 0 : row.int64(0); });
    if (lastLink == 0)
        return linked;

    // An object read twice (a join can repeat it) asks for its links once. Reads come mostly in
    // the order of their ids already.
    if (!std::ranges::is_sorted(ids))
        std::ranges::sort(ids);
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());

    // The links found, each object's together in the order they were made, and the uuids of the
    // contexts they name, each made once and shared.
    std::vector<Link> found;
    found.reserve(ids.size() * 2);
    QHash<qint64, QString> uuids;
    if (qint64(ids.size()) * kSeekShare < lastLink) {
        // In ascending order the seeks walk the index forward. The index on (object, context)
        // covers the read and gives each object's links together; they are put in the order they
        // were made below, which costs less than a sort of them all in SQL. The few contexts'
        // uuids are read after.
        // The contexts named, each once: a file has a few hundred of them, often linked thousands
        // of times each.
        std::vector<qint64> contexts;
        std::vector<bool> named;
        each(QStringLiteral("SELECT \"links\".%1, \"links\".\"id\", \"links\".\"context_id\" FROM "
                            "json_each(?) AS \"wanted\" CROSS JOIN %2 AS \"links\" ON \"links\".%1 = "
                            "\"wanted\".\"value\"")
                 .arg(owner, links),
             { query_support::jsonArrayOf(std::span<const qint64>(ids)) }, [&](const SqlRow &row) {
                 const Link &link = found.emplace_back(Link { row.int64(0), row.int64(1), row.int64(2) });
                 if (link.context < 0 || link.context >= kMostNamed) {
                     contexts.push_back(link.context);
                 } else if (const size_t at = size_t(link.context); at >= named.size() || !named[at]) {
                     if (at >= named.size())
                         named.resize(at + 1);
                     named[at] = true;
                     contexts.push_back(link.context);
                 }
             });
        if (found.empty())
            return linked;
        std::ranges::sort(contexts);
        contexts.erase(std::unique(contexts.begin(), contexts.end()), contexts.end());
        uuids.reserve(qsizetype(contexts.size()));
        each(QStringLiteral("SELECT \"internal_id\", \"uuid\" FROM \"Context\" WHERE \"internal_id\" IN "
                            "(SELECT \"value\" FROM json_each(?))"),
             { query_support::jsonArrayOf(std::span<const qint64>(contexts)) },
             [&](const SqlRow &row) { uuids.insert(row.int64(0), row.text(1)); });
        if (!std::ranges::is_sorted(found, {}, &Link::owner))
            std::ranges::stable_sort(found, {}, &Link::owner);
    } else {
        // Every link in the order they were made.
        each(QStringLiteral("SELECT \"internal_id\", \"uuid\" FROM \"Context\""), {},
             [&](const SqlRow &row) { uuids.insert(row.int64(0), row.text(1)); });
        const IdSet wanted(ids);
        each(QStringLiteral("SELECT %1, \"id\", \"context_id\" FROM %2 NOT INDEXED ORDER BY \"id\"")
                 .arg(owner, links),
             {}, [&](const SqlRow &row) {
                 if (const qint64 id = row.int64(0); wanted.contains(id))
                     found.push_back({ id, row.int64(1), row.int64(2) });
             });
        std::ranges::stable_sort(found, {}, &Link::owner);
    }

    // A link to a context that is not stored is left out, as a join would. Objects with one context
    // each, the most of them, share the list of it.
    QHash<qint64, QStringList> singles;
    std::vector<qint64> contexts;
    linked.m_byOwner.reserve(std::min(found.size(), ids.size()));
    for (auto run = found.begin(); run != found.end();) {
        const auto next = std::find_if(
            run, found.end(), [owned = run->owner](const Link &link) { return link.owner != owned; });
        if (!std::is_sorted(run, next, [](const Link &a, const Link &b) { return a.id < b.id; }))
            std::sort(run, next, [](const Link &a, const Link &b) { return a.id < b.id; });
        contexts.clear();
        for (auto link = run; link != next; ++link) {
            if (uuids.contains(link->context))
                contexts.push_back(link->context);
        }
        if (contexts.size() == 1) {
            auto single = singles.find(contexts.front());
            if (single == singles.end())
                single = singles.insert(contexts.front(), QStringList { uuids.value(contexts.front()) });
            linked.m_byOwner.emplace_back(run->owner, *single);
        } else if (!contexts.empty()) {
            QStringList list;
            list.reserve(qsizetype(contexts.size()));
            for (const qint64 context : contexts)
                list.append(uuids.value(context));
            linked.m_byOwner.emplace_back(run->owner, std::move(list));
        }
        run = next;
    }
    return linked;
}

} // namespace context_links

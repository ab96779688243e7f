#include "core/data/database/context_count_index.h"

#include "core/data/database/catch_up_to_current.h"
#include "core/data/database/object_kind.h"
#include "core/data/database/query_support.h"
#include "core/data/database/sql_generator.h"
#include "core/data/sql/sql_worker.h"

#include <QtCore/QSet>

#include <optional>
#include <vector>

namespace {

// Past this many kept sets of asked contexts the oldest goes.
constexpr qsizetype kKeptAsked = 16;

struct Link
{
    qint64 id; // the link row
    qint64 context;
};

} // namespace

struct ContextCountIndex::State
{
    quint64 version = 0;
    // Read beside a transaction of the writing connection: what it wrote there is logged at this
    // version but not yet seen by the reads, so nothing may be moved on from this state.
    bool besideTransaction = false;
    QHash<qint64, qint64> parents; // context -> parent context
    QHash<qint64, QList<Link>> objectLinks; // counted object -> its links
    QHash<qint64, qint64> linkObjects; // link row -> counted object
    struct Kept
    {
        QList<qint64> asked;
        QSet<qint64> askedSet;
        QHash<qint64, qint64> counts;
    };
    QList<Kept> kept; // the oldest first

    // The asked contexts whose subtree holds `context`: it and its asked ancestors (a cycle in the
    // parents ends the walk).
    QList<qint64> askedAbove(const QSet<qint64> &asked, qint64 context) const
    {
        QList<qint64> result;
        QSet<qint64> seen;
        std::optional<qint64> current = context;
        while (current && !seen.contains(*current)) {
            seen.insert(*current);
            if (asked.contains(*current))
                result.append(*current);
            const auto parent = parents.constFind(*current);
            current = parent == parents.constEnd() ? std::nullopt : std::optional<qint64>(*parent);
        }
        return result;
    }
    // The asked contexts an object with these links counts for, each once.
    QSet<qint64> rootsOf(const QSet<qint64> &asked, const QList<Link> &links) const
    {
        QSet<qint64> roots;
        for (const Link &link : links)
            for (qint64 root : askedAbove(asked, link.context))
                roots.insert(root);
        return roots;
    }
    QHash<qint64, qint64> countsOf(const QSet<qint64> &asked) const
    {
        QHash<qint64, QList<qint64>> above;
        QHash<qint64, qint64> counts;
        QSet<qint64> roots;
        for (const QList<Link> &links : objectLinks) {
            roots.clear();
            for (const Link &link : links) {
                auto found = above.constFind(link.context);
                if (found == above.constEnd())
                    found = above.insert(link.context, askedAbove(asked, link.context));
                for (qint64 root : *found)
                    roots.insert(root);
            }
            for (qint64 root : roots)
                ++counts[root];
        }
        return counts;
    }
    void setLinks(qint64 object, QList<Link> links)
    {
        for (const Link &link : objectLinks.value(object)) {
            // A link moved to another object belongs to that one now.
            const auto owner = linkObjects.constFind(link.id);
            if (owner != linkObjects.constEnd() && *owner == object)
                linkObjects.remove(link.id);
        }
        for (const Link &link : links)
            linkObjects.insert(link.id, object);
        if (links.isEmpty())
            objectLinks.remove(object);
        else
            objectLinks.insert(object, std::move(links));
    }
};

// What one job of the worker read: the index whole, or the links of the objects written since
// `from`.
struct ContextCountIndex::Read : CatchUpRead
{
    bool whole = false;
    QHash<qint64, qint64> parents;
    QHash<qint64, QList<Link>> links; // whole: every counted object; else the written ones (maybe none)
    QSet<qint64> linkRows; // the link rows written
};

ContextCountIndex::ContextCountIndex(QVObjectType type)
{
    const bool tasks = type == QVObjectType::task;
    if (!tasks && type != QVObjectType::project)
        throw std::invalid_argument("context counts are of tasks or projects");
    m_table = objectTableOf(type).tableName;
    m_links = tasks ? QStringLiteral("Contexts_Tasks") : QStringLiteral("Contexts_Projects");
    m_linkColumn = tasks ? QStringLiteral("task_id") : QStringLiteral("project_id");
}

ContextCountIndex::~ContextCountIndex() = default;

QCoro::Task<> ContextCountIndex::catchUp(DbExecutor executor)
{
    const SqlWorker *worker = &executor.worker();
    const quint64 from = m_state ? m_state->version : 0;
    const bool known = m_state && !m_state->besideTransaction;
    const QString table = SqlGenerator::quoted(m_table);
    const QString links = SqlGenerator::quoted(m_links);
    const QString linkColumn = SqlGenerator::quoted(m_linkColumn);
    const QString tableName = m_table;
    const QString linksName = m_links;
    const QString linkedRows =
        QStringLiteral("SELECT %1.\"id\", %1.\"context_id\", %1.%2 FROM %3 CROSS JOIN %1 ON %1.%2 = "
                       "%3.\"internal_id\" WHERE %3.\"state\" = ? AND %3.\"status\" = ?")
            .arg(links, linkColumn, table);
    const auto idSet = [](const QSet<qint64> &ids) {
        return query_support::valueSet(QList<qint64>(ids.cbegin(), ids.cend()))
            .value<SqlFragment>()
            .values.constFirst();
    };
    // Worker thread: the links of those of `objects` that count, each object present.
    const auto readLinks = [=](const SqlWorker::EachRow &each, const QSet<qint64> &objects, Read &result) {
        for (qint64 object : objects)
            result.links.insert(object, {});
        if (objects.isEmpty())
            return;
        each(linkedRows +
                 QStringLiteral(" AND %1.\"internal_id\" IN (SELECT value FROM json_each(?))").arg(table),
             { 0, 0, idSet(objects) }, [&](const SqlRow &row) {
                 result.links[row.int64(2)].append(Link { row.int64(0), row.int64(1) });
             });
    };
    Read read = co_await executor.readTogether<Read>([=](const SqlWorker::EachRow &each) {
        Read result;
        const std::optional<SqlWorker::WrittenRows> written = result.start(*worker, from, known);
        if (!written || written->contains(QStringLiteral("Context"))) {
            result.whole = true;
            each(QStringLiteral("SELECT \"internal_id\", \"parent_id\" FROM \"Context\""), {},
                 [&](const SqlRow &row) {
                     if (!row.isNull(1))
                         result.parents.insert(row.int64(0), row.int64(1));
                 });
            each(linkedRows, { 0, 0 }, [&](const SqlRow &row) {
                result.links[row.int64(2)].append(Link { row.int64(0), row.int64(1) });
            });
            return result;
        }
        // The objects written, with those of the links written that still exist; those of links
        // gone are known only to the index.
        QSet<qint64> objects = written->value(tableName);
        result.linkRows = written->value(linksName);
        if (!result.linkRows.isEmpty())
            each(QStringLiteral("SELECT %1 FROM %2 WHERE \"id\" IN (SELECT value FROM json_each(?))")
                     .arg(linkColumn, links),
                 { idSet(result.linkRows) }, [&](const SqlRow &row) { objects.insert(row.int64(0)); });
        readLinks(each, objects, result);
        return result;
    });
    if (read.whole) {
        if (m_state && m_state->version >= read.version)
            co_return;
        auto state = std::make_shared<State>();
        state->version = read.version;
        state->besideTransaction = read.besideTransaction;
        state->parents = std::move(read.parents);
        for (auto object = read.links.begin(); object != read.links.end(); ++object)
            state->setLinks(object.key(), std::move(object.value()));
        m_state = std::move(state);
        ++m_wholeReads;
        co_return;
    }
    // Another catch-up may have moved the index meanwhile; this read then came too late.
    if (!m_state || m_state->version != read.from)
        co_return;
    // The objects of written links that are gone or moved, known from the index: read too, at the
    // same version or not at all.
    QSet<qint64> more;
    for (qint64 linkRow : std::as_const(read.linkRows)) {
        const auto object = m_state->linkObjects.constFind(linkRow);
        if (object != m_state->linkObjects.constEnd() && !read.links.contains(*object))
            more.insert(*object);
    }
    if (!more.isEmpty()) {
        const Read extra = co_await executor.readTogether<Read>([=](const SqlWorker::EachRow &each) {
            Read result;
            result.version = worker->dataVersion();
            readLinks(each, more, result);
            return result;
        });
        if (extra.version != read.version || !m_state || m_state->version != read.from)
            co_return;
        read.links.insert(extra.links);
    }
    State &state = *m_state;
    for (auto object = read.links.begin(); object != read.links.end(); ++object) {
        const QList<Link> old = state.objectLinks.value(object.key());
        for (State::Kept &kept : state.kept) {
            const QSet<qint64> before = state.rootsOf(kept.askedSet, old);
            const QSet<qint64> after = state.rootsOf(kept.askedSet, object.value());
            for (qint64 root : before)
                if (!after.contains(root) && --kept.counts[root] == 0)
                    kept.counts.remove(root);
            for (qint64 root : after)
                if (!before.contains(root))
                    ++kept.counts[root];
        }
        state.setLinks(object.key(), std::move(object.value()));
    }
    state.version = read.version;
    state.besideTransaction = read.besideTransaction;
}

QCoro::Task<QHash<qint64, qint64>> ContextCountIndex::counts(DbExecutor executor, QList<qint64> contextIds)
{
    co_await catchUpToCurrent(m_state, executor, [this](DbExecutor at) { return catchUp(std::move(at)); });
    State &state = *m_state;
    for (const State::Kept &kept : std::as_const(state.kept))
        if (kept.asked == contextIds)
            co_return kept.counts;
    State::Kept kept;
    kept.askedSet = QSet<qint64>(contextIds.cbegin(), contextIds.cend());
    kept.asked = std::move(contextIds);
    kept.counts = state.countsOf(kept.askedSet);
    if (state.besideTransaction) {
        // Right for now, but the next read after the commit must not build on it.
        m_state.reset();
        co_return kept.counts;
    }
    if (state.kept.size() >= kKeptAsked)
        state.kept.removeFirst();
    state.kept.append(kept);
    co_return kept.counts;
}

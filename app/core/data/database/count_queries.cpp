#include "core/data/database/count_queries.h"

#include "core/data/database/database_errors.h"
#include "core/data/database/object_kind.h"
#include "core/data/database/query_support.h"

#include <QtCore/QSet>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

using query_support::column;
using query_support::listArgument;

namespace {

// The tasks and projects carry context links in "Contexts_Tasks" / "Contexts_Projects".
void requireContextLinks(QVObjectType type)
{
    if (type != QVObjectType::task && type != QVObjectType::project)
        throw UnimplementedError(QStringLiteral("%1 has no context links").arg(enumText(type)));
}

QString linkTable(const QString &table)
{
    return QStringLiteral("Contexts_") + table + QLatin1Char('s');
}

QString linkColumn(const QString &table)
{
    return table.toLower() + QStringLiteral("_id");
}

// Each id paired with itself, the seeds of a walk per id.
SqlStatement seedPairs(const QList<qint64> &ids)
{
    // One bound value for any number of ids.
    const QVariant set = query_support::valueSet(ids);
    return { QStringLiteral("SELECT value, value FROM json_each(?)"), set.value<SqlFragment>().values };
}

// Rows of (id, "count") as a map.
QHash<qint64, qint64> countMap(const QList<QVariantMap> &rows, const QString &idColumn)
{
    QHash<qint64, qint64> counts;
    for (const QVariantMap &row : rows)
        counts.insert(row.value(idColumn).toLongLong(), row.value(QStringLiteral("count")).toLongLong());
    return counts;
}

const QStringList &systemProjectsWithoutPriority()
{
    static const QStringList uuids = { QStringLiteral("vorn_box"), QStringLiteral("1_step_actions") };
    return uuids;
}

// The internal ids of the priority group and the four priority contexts.
constexpr int kLastPriorityContextId = 5;

} // namespace

ObjectCountQuery::ObjectCountQuery(QVObjectType type, QList<int> states, DbExecutor executor,
                                   std::optional<QList<int>> statuses, QStringList uuidsToIgnore)
    : BaseQuery(std::move(executor))
    , m_states(std::move(states))
    , m_statuses(std::move(statuses))
    , m_uuidsToIgnore(std::move(uuidsToIgnore))
{
    if (m_states.isEmpty())
        throw StateListEmptyError();
    m_tableName = objectTableOf(type).tableName;
}

QCoro::Task<qint64> ObjectCountQuery::get()
{
    const QString &t = m_tableName;
    QString where =
        column(t, "state") + QStringLiteral(" IN (?) AND ") + column(t, "uuid") + QStringLiteral(" NOT IN ?");
    QVariantList arguments = { listArgument(m_states), query_support::valueSet(m_uuidsToIgnore) };
    if (m_statuses && !m_statuses->isEmpty()) {
        where += QStringLiteral(" AND ") + column(t, "status") + QStringLiteral(" IN (?)");
        arguments.append(listArgument(*m_statuses));
    }
    co_return query_support::firstValue(
        co_await executor.rawQuery(SqlGenerator::instance().count(t, where, arguments)));
}

ContextObjectCountQuery::ContextObjectCountQuery(QVObjectType type, QString contextUuid, DbExecutor executor)
    : BaseQuery(std::move(executor))
    , m_contextUuid(std::move(contextUuid))
{
    requireContextLinks(type);
    m_tableName = objectTableOf(type).tableName;
}

QCoro::Task<qint64> ContextObjectCountQuery::get()
{
    const SqlGenerator &sql = SqlGenerator::instance();
    const QString &t = m_tableName;
    const QString links = linkTable(t);
    SqlStatement statement;
    if (m_contextUuid == QLatin1String("no_context")) {
        // One probe per object stops at its first link; with the state and status in an index
        // neither side reads a row.
        const QString where =
            QStringLiteral("NOT EXISTS (SELECT 1 FROM %1 WHERE %2 = %3) AND \"state\" = ? AND \"status\" = ?")
                .arg(SqlGenerator::quoted(links), column(links, linkColumn(t)), column(t, "internal_id"));
        statement = sql.count(t, where, { 0, 0 });
    } else {
        const SqlStatement seed =
            sql.select(QStringLiteral("Context"), { QStringLiteral("internal_id") },
                       { .where = QStringLiteral("\"uuid\" = ?"), .whereArgs = { m_contextUuid } });
        const SqlStatement step { QStringLiteral(
                                      "SELECT \"internal_id\" FROM \"Context\" INNER JOIN \"subcontexts\" ON "
                                      "\"subcontexts\".\"obj_id\" = \"Context\".\"parent_id\""),
                                  {} };
        // An object linked to several contexts of the subtree counts once.
        const SqlStatement count {
            QStringLiteral(
                "SELECT COUNT(DISTINCT %1) FROM %2 INNER JOIN %3 ON %1 = %4 WHERE \"context_id\" IN "
                "(SELECT \"obj_id\" FROM \"subcontexts\") AND %5 = ? AND %6 = ?")
                .arg(column(t, "internal_id"), SqlGenerator::quoted(links), SqlGenerator::quoted(t),
                     column(links, linkColumn(t)), column(t, "state"), column(t, "status")),
            { 0, 0 }
        };
        statement =
            sql.withRecursive(QStringLiteral("subcontexts"), { QStringLiteral("obj_id") }, count, seed, step);
    }
    co_return query_support::firstValue(co_await executor.rawQuery(statement));
}

ContextObjectCountMapQuery::ContextObjectCountMapQuery(QVObjectType type, QList<qint64> contextIds,
                                                       DbExecutor executor, qint64 fewLinks)
    : BaseQuery(std::move(executor))
    , m_fewLinks(fewLinks)
    , m_contextIds(std::move(contextIds))
{
    requireContextLinks(type);
    m_tableName = objectTableOf(type).tableName;
}

QCoro::Task<QHash<qint64, qint64>> ContextObjectCountMapQuery::get()
{
    // A few contexts (the priority counters) walk their subtrees in SQL: reading their links would
    // move every linked row to count a handful of numbers.
    if (m_contextIds.size() <= kWalkedContexts)
        co_return co_await walked();
    // The context tree first, the subtrees found in memory, then the links of their contexts in one
    // read, counted in memory: a walk per context with a distinct count over its links joins every
    // link with every walked context, while the tree is small and each link is met once here.
    struct Pair
    {
        qint64 first;
        std::optional<qint64> second;
    };
    const auto toPair = [](const SqlRow &row) {
        return Pair { row.int64(0), row.isNull(1) ? std::nullopt : std::optional<qint64>(row.int64(1)) };
    };
    const QList<Pair> tree = co_await executor.readRows<Pair>(
        { QStringLiteral("SELECT \"internal_id\", \"parent_id\" FROM \"Context\""), {} }, toPair);
    QHash<qint64, qint64> parents;
    for (const Pair &node : tree) {
        if (node.second)
            parents.insert(node.first, *node.second);
    }
    const QSet<qint64> asked(m_contextIds.cbegin(), m_contextIds.cend());

    // The asked contexts whose subtree holds a context: the context and its ancestors that were
    // asked for (a cycle in the parents ends the walk).
    QHash<qint64, QList<qint64>> askedAbove;
    const auto askedAboveOf = [&](qint64 context) -> const QList<qint64> & {
        auto found = askedAbove.constFind(context);
        if (found != askedAbove.constEnd())
            return *found;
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
        return *askedAbove.insert(context, std::move(result));
    };

    // The contexts of the asked subtrees; an asked id counts its own links even without a row.
    QList<qint64> subtrees(asked.cbegin(), asked.cend());
    bool wholeTree = true; // every context is in an asked subtree (the root level)
    for (const Pair &node : tree) {
        if (asked.contains(node.first))
            continue;
        if (!askedAboveOf(node.first).isEmpty())
            subtrees.append(node.first);
        else
            wholeTree = false;
    }
    const QString &t = m_tableName;
    const QString links = linkTable(t);
    const QVariant subtreeIds = query_support::valueSet(subtrees).value<SqlFragment>().values.constFirst();
    // How many links there are decides how they are read: a handful (favourite contexts, a small
    // subtree) from the contexts' side, each object's row fetched on its own; many by walking the
    // objects in the state, each one's links read from the index on the object. The unary plus keeps
    // SQLite from probing the contexts' index once per asked context and object. When the subtrees
    // hold most of all links (the root level), the objects' links are read without a test of their
    // context; the counting below passes over the others.
    const SqlStatement linkCount { QStringLiteral(
                                       "SELECT COUNT(*), (SELECT COUNT(*) FROM %1) FROM %1 WHERE %2 IN "
                                       "(SELECT value FROM json_each(?))")
                                       .arg(SqlGenerator::quoted(links), column(links, "context_id")),
                                   { subtreeIds } };
    // Subtrees that hold every context hold every link: no need to count them.
    QList<std::pair<qint64, qint64>> linkCounts;
    if (!wholeTree)
        linkCounts = co_await executor.readRows<std::pair<qint64, qint64>>(
            linkCount, [](const SqlRow &row) { return std::pair(row.int64(0), row.int64(1)); });
    const auto [subtreeLinks, allLinks] = linkCounts.value(0);
    if (!wholeTree && subtreeLinks == 0)
        co_return {};
    const bool mostLinks = wholeTree || 2 * subtreeLinks >= allLinks;
    const SqlStatement linkRead = !wholeTree && subtreeLinks <= m_fewLinks
        ? SqlStatement { QStringLiteral(
                             "SELECT %1, %2 FROM json_each(?) AS \"asked\" CROSS JOIN %3 ON %1 = "
                             "\"asked\".\"value\" CROSS JOIN %4 ON %5 = %2 WHERE %6 = ? AND %7 = ?")
                             .arg(column(links, "context_id"), column(links, linkColumn(t)),
                                  SqlGenerator::quoted(links), SqlGenerator::quoted(t),
                                  column(t, "internal_id"), column(t, "state"), column(t, "status")),
                         { subtreeIds, 0, 0 } }
        : mostLinks
        ? SqlStatement { QStringLiteral(
                             "SELECT %1, %2 FROM %4 CROSS JOIN %3 ON %2 = %5 WHERE %6 = ? AND %7 = ?")
                             .arg(column(links, "context_id"), column(links, linkColumn(t)),
                                  SqlGenerator::quoted(links), SqlGenerator::quoted(t),
                                  column(t, "internal_id"), column(t, "state"), column(t, "status")),
                         { 0, 0 } }
        : SqlStatement { QStringLiteral(
                             "SELECT %1, %2 FROM %3 INNER JOIN %4 ON %5 = %2 WHERE +%1 IN (SELECT value FROM "
                             "json_each(?)) AND %6 = ? AND %7 = ?")
                             .arg(column(links, "context_id"), column(links, linkColumn(t)),
                                  SqlGenerator::quoted(links), SqlGenerator::quoted(t),
                                  column(t, "internal_id"), column(t, "state"), column(t, "status")),
                         { subtreeIds, 0, 0 } };
    const QList<Pair> linkRows = co_await executor.readRows<Pair>(linkRead, toPair);
    std::vector<std::pair<qint64, qint64>> objectLinks; // (object, context)
    objectLinks.reserve(size_t(linkRows.size()));
    for (const Pair &link : linkRows) {
        if (link.second && !askedAboveOf(link.first).isEmpty())
            objectLinks.emplace_back(*link.second, link.first);
    }

    // An object linked to several contexts of one subtree counts once for it.
    std::sort(objectLinks.begin(), objectLinks.end());
    QHash<qint64, qint64> counts;
    QHash<qint64, qint64> lastCounted; // asked context -> the last object counted for it
    for (const auto &[objectId, context] : objectLinks) {
        for (qint64 root : askedAboveOf(context)) {
            auto last = lastCounted.find(root);
            if (last != lastCounted.end() && *last == objectId)
                continue;
            lastCounted.insert(root, objectId);
            ++counts[root];
        }
    }
    co_return counts;
}

QCoro::Task<QHash<qint64, qint64>> ContextObjectCountMapQuery::walked()
{
    const QString &t = m_tableName;
    const QString links = linkTable(t);
    const SqlStatement step {
        QStringLiteral(
            "SELECT \"subcontexts\".\"initial_obj_id\", \"internal_id\" FROM \"Context\" INNER JOIN "
            "\"subcontexts\" ON \"subcontexts\".\"obj_id\" = \"Context\".\"parent_id\""),
        {}
    };
    // An object linked to several contexts of one subtree counts once for it. The walk comes first,
    // then the links of its contexts, then each linked object by its key (CROSS JOIN keeps that
    // order): a set of every object in the state would be probed once per context of the walk.
    const SqlStatement count {
        QStringLiteral(
            "SELECT \"initial_obj_id\", COUNT(DISTINCT %1) AS \"count\" FROM \"subcontexts\" CROSS JOIN "
            "%2 ON %3 = \"subcontexts\".\"obj_id\" CROSS JOIN %4 ON %5 = %1 WHERE %6 = ? AND %7 = ? "
            "GROUP BY \"initial_obj_id\"")
            .arg(column(links, linkColumn(t)), SqlGenerator::quoted(links), column(links, "context_id"),
                 SqlGenerator::quoted(t), column(t, "internal_id"), column(t, "state"), column(t, "status")),
        { 0, 0 }
    };
    const SqlStatement statement = SqlGenerator::instance().withRecursive(
        QStringLiteral("subcontexts"), { QStringLiteral("initial_obj_id"), QStringLiteral("obj_id") }, count,
        seedPairs(m_contextIds), step);
    co_return countMap(co_await executor.rawQuery(statement), QStringLiteral("initial_obj_id"));
}

ChildCountQuery::ChildCountQuery(QVObjectType type, QList<int> states, QString parentUuid, bool recursive,
                                 DbExecutor executor)
    : BaseQuery(std::move(executor))
    , m_type(type)
    , m_states(std::move(states))
    , m_parentUuid(std::move(parentUuid))
    , m_recursive(recursive)
{
    if (m_states.isEmpty())
        throw StateListEmptyError();
    const ObjectTable &table = objectTableOf(type);
    m_tableName = table.tableName;
    m_parentTableName = table.parentTableName;
}

QCoro::Task<qint64> ChildCountQuery::get()
{
    const SqlGenerator &sql = SqlGenerator::instance();
    const QString &t = m_tableName;
    const QString p = SqlGenerator::quoted(m_parentTableName);
    if (!m_recursive || m_type == QVObjectType::task || m_type == QVObjectType::event) {
        const QString where = column(t, "parent_id") + QStringLiteral(" = ? AND ") + column(t, "state") +
            QStringLiteral(" IN (?)");
        co_return query_support::firstValue(co_await executor.rawQuery(sql.count(
            t, where,
            { query_support::internalIdOf(m_parentTableName, m_parentUuid), listArgument(m_states) })));
    }
    const SqlStatement seed =
        sql.select(m_parentTableName, { QStringLiteral("internal_id") },
                   { .where = QStringLiteral("\"uuid\" = ?"), .whereArgs = { m_parentUuid } });
    const SqlStatement step {
        QStringLiteral(
            "SELECT \"internal_id\" FROM %1 INNER JOIN \"subobjects\" ON \"subobjects\".\"obj_id\" = "
            "%1.\"parent_id\" WHERE %1.\"state\" = ?")
            .arg(p),
        { 0 }
    };
    // Projects of the folder and its active sub-folders; else the active descendants without the
    // parent itself (0 when the parent does not exist).
    const SqlStatement count = m_type == QVObjectType::project
        ? SqlStatement { QStringLiteral(
                             "SELECT COUNT(*) FROM \"Project\" WHERE \"parent_id\" IN (SELECT * FROM "
                             "\"subobjects\") AND \"state\" = ?"),
                         { 0 } }
        : SqlStatement { QStringLiteral("SELECT MAX(COUNT(*) - 1, 0) FROM \"subobjects\""), {} };
    co_return query_support::firstValue(co_await executor.rawQuery(
        sql.withRecursive(QStringLiteral("subobjects"), { QStringLiteral("obj_id") }, count, seed, step)));
}

ChildCountMapQuery::ChildCountMapQuery(QVObjectType type, QList<qint64> parentIds, QList<int> states,
                                       QList<int> statuses, bool recursive, DbExecutor executor)
    : BaseQuery(std::move(executor))
    , m_type(type)
    , m_parentIds(std::move(parentIds))
    , m_states(std::move(states))
    , m_statuses(std::move(statuses))
    , m_recursive(recursive)
{
    const ObjectTable &table = objectTableOf(type);
    m_tableName = table.tableName;
    m_parentTableName = table.parentTableName;
}

SqlStatement ChildCountMapQuery::plainStatement() const
{
    const QString &t = m_tableName;
    QString where = QStringLiteral("\"parent_id\" IN ? AND \"state\" IN (?)");
    QVariantList arguments = { query_support::valueSet(m_parentIds), listArgument(m_states) };
    if (objectTableOf(m_type).hasStatus) {
        where += QStringLiteral(" AND \"status\" IN (?)");
        arguments.append(listArgument(m_statuses));
    }
    return SqlGenerator::instance().select(
        t, { QStringLiteral("parent_id"), QStringLiteral("COUNT(*) AS \"count\"") },
        { .where = where, .whereArgs = arguments, .groupBy = { QStringLiteral("parent_id") } });
}

SqlStatement ChildCountMapQuery::recursiveStatement() const
{
    const QString &t = m_tableName;
    const QString p = SqlGenerator::quoted(m_parentTableName);
    // Contexts (and attachment folders) have no status.
    const ObjectTable *parentTable = query_support::tableNamed(m_parentTableName);
    const bool parentHasStatus = parentTable && parentTable->hasStatus;
    const bool childHasStatus = objectTableOf(m_type).hasStatus;

    SqlStatement step { QStringLiteral(
                            "SELECT \"subobjects\".\"initial_obj_id\", \"internal_id\" FROM %1 INNER "
                            "JOIN \"subobjects\" ON \"subobjects\".\"obj_id\" = %1.\"parent_id\" WHERE "
                            "%1.\"state\" = ?")
                            .arg(p),
                        { 0 } };
    if (parentHasStatus) {
        step.sql += QStringLiteral(" AND %1.\"status\" IN ").arg(p);
        query_support::append(step, query_support::inList(m_statuses));
    }
    SqlStatement count { QStringLiteral(
                             "SELECT \"initial_obj_id\", COUNT(%1) AS \"count\" FROM \"subobjects\" "
                             "LEFT JOIN %2 ON %1 = \"subobjects\".\"obj_id\" AND %3 = 0")
                             .arg(column(t, "parent_id"), SqlGenerator::quoted(t), column(t, "state")),
                         {} };
    if (childHasStatus) {
        count.sql += QStringLiteral(" AND %1 IN ").arg(column(t, "status"));
        query_support::append(count, query_support::inList(m_statuses));
    }
    count.sql += QStringLiteral(" GROUP BY \"initial_obj_id\"");
    return SqlGenerator::instance().withRecursive(
        QStringLiteral("subobjects"), { QStringLiteral("initial_obj_id"), QStringLiteral("obj_id") }, count,
        seedPairs(m_parentIds), step);
}

QCoro::Task<QHash<qint64, qint64>> ChildCountMapQuery::get()
{
    const SqlStatement statement = m_recursive ? recursiveStatement() : plainStatement();
    co_return countMap(co_await executor.rawQuery(statement),
                       m_recursive ? QStringLiteral("initial_obj_id") : QStringLiteral("parent_id"));
}

ProjectTaskCountsQuery::ProjectTaskCountsQuery(QList<qint64> projectIds, QList<int> statuses,
                                               DbExecutor executor)
    : BaseQuery(std::move(executor))
    , m_projectIds(std::move(projectIds))
    , m_statuses(std::move(statuses))
{ }

SqlStatement ProjectTaskCountsQuery::statement() const
{
    // The active tasks of the projects are visited once, in the index on (parent, state, status,
    // repetition), without reading a row; the projects' series in any state come from the small index
    // of series by parent, not from every done task.
    const QVariant ids = query_support::valueSet(m_projectIds).value<SqlFragment>().values.constFirst();
    SqlStatement statement { QStringLiteral("SELECT \"parent_id\", SUM(\"status\" IN "), {} };
    query_support::append(statement, query_support::inList(m_statuses));
    // The rule is in the index too: whether an open series can end is read from its count of
    // occurrences, tested for the open series only (CASE stops there; AND would not).
    const QString endless =
        QStringLiteral("(CASE WHEN \"status\" = 0 AND \"repetition\" IS NOT NULL THEN %1 END)")
            .arg(query_support::endlessRule(QStringLiteral("\"repetition\"")));
    statement.sql +=
        QStringLiteral("), SUM(\"status\" = ? AND \"repetition\" IS NULL), 0, SUM(%1 = 1), "
                       "MAX(%1 = 0) FROM \"Task\" WHERE \"parent_id\" IN (SELECT value FROM "
                       "json_each(?)) AND \"state\" = ? GROUP BY \"parent_id\" UNION ALL SELECT "
                       "\"parent_id\", 0, 0, 1, 0, 0 FROM \"Task\" WHERE \"repetition\" IS NOT NULL "
                       "AND \"parent_id\" IN (SELECT value FROM json_each(?)) GROUP BY \"parent_id\"")
            .arg(endless);
    statement.values << 0 << ids << 0 << ids;
    return statement;
}

QCoro::Task<QHash<qint64, ProjectTaskCounts>> ProjectTaskCountsQuery::get()
{
    QHash<qint64, ProjectTaskCounts> counts;
    if (m_projectIds.isEmpty())
        co_return counts;
    struct Row
    {
        qint64 project;
        ProjectTaskCounts counts;
    };
    const QList<Row> rows = co_await executor.readRows<Row>(statement(), [](const SqlRow &row) {
        return Row { row.int64(0),
                     { row.int64(1), row.int64(2), row.int64(3) != 0, row.int64(4), row.int64(5) != 0 } };
    });
    // A project can have a row of active tasks and a row of series.
    for (const Row &row : rows) {
        ProjectTaskCounts &project = counts[row.project];
        project.tasks += row.counts.tasks;
        project.oneOffTasks += row.counts.oneOffTasks;
        project.hasSeries = project.hasSeries || row.counts.hasSeries;
        project.endlessSeries += row.counts.endlessSeries;
        project.hasEndingSeries = project.hasEndingSeries || row.counts.hasEndingSeries;
    }
    co_return counts;
}

ObjectCountWithoutPriorityQuery::ObjectCountWithoutPriorityQuery(QVObjectType type, DbExecutor executor,
                                                                 QList<int> states)
    : BaseQuery(std::move(executor))
    , m_states(std::move(states))
{
    requireContextLinks(type);
    m_tableName = objectTableOf(type).tableName;
}

QCoro::Task<qint64> ObjectCountWithoutPriorityQuery::get()
{
    const QString &t = m_tableName;
    const bool isProject = t == QLatin1String("Project");
    // The system projects are left out of both sides, so that they are never subtracted either.
    const QString systemProjects =
        isProject ? QStringLiteral(" AND \"Project\".\"uuid\" NOT IN (?)") : QString();
    const QString links = linkTable(t);
    SqlStatement statement;
    const SqlStatement total = SqlGenerator::instance().count(
        t, QStringLiteral("\"state\" IN (?) AND \"status\" = ?") + systemProjects,
        isProject ? QVariantList { listArgument(m_states), 0, QVariant(systemProjectsWithoutPriority()) }
                  : QVariantList { listArgument(m_states), 0 });
    statement.sql = QStringLiteral("SELECT (");
    query_support::append(statement, total);
    statement.sql +=
        QStringLiteral(") - COUNT(DISTINCT %1) FROM %2 INNER JOIN %3 \"ct\" ON \"ct\".%4 = %1 WHERE "
                       "\"state\" IN ")
            .arg(column(t, "internal_id"), SqlGenerator::quoted(t), SqlGenerator::quoted(links),
                 SqlGenerator::quoted(linkColumn(t)));
    query_support::append(statement, query_support::inList(m_states));
    statement.sql += QStringLiteral(" AND \"status\" = ? AND \"ct\".\"context_id\" <= ?");
    statement.values << 0 << kLastPriorityContextId;
    if (isProject) {
        statement.sql += QStringLiteral(" AND \"Project\".\"uuid\" NOT IN ");
        query_support::append(statement, query_support::inList(systemProjectsWithoutPriority()));
    }
    co_return query_support::firstValue(co_await executor.rawQuery(statement));
}

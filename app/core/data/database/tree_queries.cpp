#include "core/data/database/tree_queries.h"

#include "core/data/database/database_errors.h"
#include "core/data/database/object_kind.h"
#include "core/data/database/query_support.h"
#include "core/data/database/task_keys.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QSet>

#include <algorithm>
#include <optional>

using query_support::column;
using query_support::listArgument;

namespace {

// No folder tree is this deep; a walk up the parents stops here whatever the links say.
constexpr int kMaxTreeDepth = 256;

const QStringList &treeSystemProjectsWithoutPriority()
{
    static const QStringList uuids = { QStringLiteral("vorn_box"), QStringLiteral("1_step_actions") };
    return uuids;
}

// Whether the object of the row is linked to a context that exists: a search of its links that
// stops at the first match, where the object SELECT's "contexts" column would join and concatenate
// all of them. A link's context is only looked up by its row id, not read; the unary plus keeps
// SQLite from walking the links of every context instead.
QString linkedToAContext(const QString &table)
{
    return QStringLiteral("EXISTS (SELECT 1 FROM \"Contexts_%1s\" AS \"links\" WHERE \"links\".\"%2_id\" = "
                          "\"%1\".\"internal_id\" AND +\"links\".\"context_id\" IN (SELECT "
                          "\"internal_id\" FROM \"Context\"))")
        .arg(table, table.toLower());
}

// Open, with the default status, and one-off. The unary plus keeps SQLite on the links: the index of
// open tasks holds far more.
QString openOneOff(const QString &table)
{
    return QStringLiteral("+") + column(table, "state") + QStringLiteral(" = 0 AND +") +
        column(table, "status") + QStringLiteral(" = 0 AND +") + column(table, "repetition") +
        QStringLiteral(" IS NULL");
}

} // namespace

ChildrenMapQuery::ChildrenMapQuery(const ObjectTable &table, QList<qint64> parentIds, DbExecutor executor,
                                   QList<int> states)
    : BaseQuery(std::move(executor))
    , m_parentIds(std::move(parentIds))
    , m_states(std::move(states))
{
    m_getter.initGetter(table, table.parentTableName);
}

QCoro::Task<QList<QVariantMap>> ChildrenMapQuery::get()
{
    const QString &table = m_getter.tableName();
    const QString where = column(table, "parent_id") + QStringLiteral(" IN ? AND ") + column(table, "state") +
        QStringLiteral(" IN (?) AND ") + column(table, "status") + QStringLiteral(" = ?");
    co_return co_await executor.rawQuery(
        m_getter.sqlQuery(where, { query_support::valueSet(m_parentIds), listArgument(m_states), 0 }));
}

EndingSeriesByParentsQuery::EndingSeriesByParentsQuery(QList<qint64> parentIds)
    : m_parentIds(std::move(parentIds))
{
    // Their occurrences are counted: the per-row walk of the context links would be most of the read.
    ObjectTable table = objectTableOf(QVObjectType::task);
    table.hasContexts = false;
    m_getter.initGetter(table, table.parentTableName);
}

SqlStatement EndingSeriesByParentsQuery::statement() const
{
    const QString &table = m_getter.tableName();
    const QString where = column(table, "parent_id") + QStringLiteral(" IN ? AND ") + column(table, "state") +
        QStringLiteral(" = ? AND ") + column(table, "status") + QStringLiteral(" = ? AND ") +
        column(table, "repetition") + QStringLiteral(" IS NOT NULL AND NOT ") +
        query_support::endlessRule(column(table, "repetition"));
    return m_getter.sqlQuery(where, { query_support::valueSet(m_parentIds), 0, 0 });
}

ParentBreadcrumbQuery::ParentBreadcrumbQuery(QStringList uuids, QVObjectType type, QString field,
                                             DbExecutor executor)
    : BaseQuery(std::move(executor))
    , m_uuids(std::move(uuids))
    , m_field(std::move(field))
{
    const ObjectTable &table = objectTableOf(type);
    m_tableName = table.tableName;
    m_parentTableName = table.parentTableName;
}

QCoro::Task<QHash<QString, QStringList>> ParentBreadcrumbQuery::get()
{
    const QString field = SqlGenerator::quoted(m_field);
    const QString table = SqlGenerator::quoted(m_tableName);
    const QString parent = SqlGenerator::quoted(m_parentTableName);
    // Every object and ancestor once, however many of the objects share it: UNION keeps a row once,
    // so a walk that comes back to a row (synced moves can leave two folders pointing at each other)
    // adds nothing and ends. The chains are put together here, from the rows.
    const SqlStatement statement {
        QStringLiteral("WITH RECURSIVE \"node\"(\"kind\", \"id\", \"parent_id\", \"uuid\", \"value\") AS ("
                       "SELECT 0, \"internal_id\", \"parent_id\", \"uuid\", %1 FROM %2 "
                       "WHERE \"uuid\" IN (SELECT value FROM json_each(?)) "
                       "UNION SELECT 1, %3.\"internal_id\", %3.\"parent_id\", %3.\"uuid\", %3.%1 FROM %3 "
                       "INNER JOIN \"node\" ON \"node\".\"parent_id\" = %3.\"internal_id\") "
                       "SELECT \"kind\", \"id\", \"parent_id\", \"uuid\", \"value\" FROM \"node\"")
            .arg(field, table, parent),
        { QString::fromUtf8(
            QJsonDocument(QJsonArray::fromStringList(m_uuids)).toJson(QJsonDocument::Compact)) }
    };
    struct Node
    {
        bool seed = false;
        qint64 id = 0;
        std::optional<qint64> parentId;
        QString uuid;
        QString value;
    };
    const QList<Node> rows = co_await executor.readRows<Node>(statement, [](const SqlRow &row) {
        return Node { row.int64(0) == 0, row.int64(1),
                      row.isNull(2) ? std::nullopt : std::optional<qint64>(row.int64(2)), row.text(3),
                      row.text(4) };
    });

    QHash<qint64, const Node *> ancestors;
    for (const Node &node : rows) {
        if (!node.seed)
            ancestors.insert(node.id, &node);
    }
    QHash<QString, QStringList> breadcrumbs;
    for (const Node &node : rows) {
        if (!node.seed)
            continue;
        // From the object up, each uuid once and at most the depth bound above it.
        QStringList chain = { node.value };
        QSet<QString> seen = { node.uuid };
        std::optional<qint64> next = node.parentId;
        for (int level = 0; next && level < kMaxTreeDepth; ++level) {
            const Node *above = ancestors.value(*next);
            if (!above || seen.contains(above->uuid))
                break;
            seen.insert(above->uuid);
            chain.append(above->value);
            next = above->parentId;
        }
        std::reverse(chain.begin(), chain.end());
        breadcrumbs.insert(node.uuid, std::move(chain));
    }
    co_return breadcrumbs;
}

ContextsQuery::ContextsQuery(QStringList uuids, QList<int> states, DbExecutor executor)
    : BaseQuery(std::move(executor))
    , m_uuids(std::move(uuids))
    , m_states(std::move(states))
{
    if (m_states.isEmpty())
        throw StateListEmptyError();
    m_getter.initGetter(objectTableOf(QVObjectType::context), QStringLiteral("Context"));
}

ContextsQuery ContextsQuery::byObjects(QStringList uuids, QList<int> states, DbExecutor executor)
{
    return ContextsQuery(std::move(uuids), std::move(states), std::move(executor));
}

QCoro::Task<QList<QVariantMap>> ContextsQuery::get()
{
    const QString where = QStringLiteral("\"Context\".\"uuid\" IN ? AND \"Context\".\"state\" IN (?)");
    co_return co_await executor.rawQuery(
        m_getter.sqlQuery(where, { query_support::valueSet(m_uuids), listArgument(m_states) }));
}

const QString ContextObjectsQuery::noContext = QStringLiteral("no_context");

ContextObjectsQuery::ContextObjectsQuery(const ObjectTable &table, QString contextUuid, QList<int> states,
                                         DbExecutor executor)
    : BaseQuery(std::move(executor))
    , m_contextUuid(std::move(contextUuid))
    , m_states(std::move(states))
{
    if (m_states.isEmpty())
        throw StateListEmptyError();
    if (!table.hasContexts)
        throw UnimplementedError(QStringLiteral("%1 has no context links").arg(table.tableName));
    // Objects linked to no existing context have no contexts to read.
    ObjectTable selected = table;
    selected.hasContexts = m_contextUuid != noContext;
    m_getter.initGetter(selected, table.parentTableName);
}

QCoro::Task<QList<QVariantMap>> ContextObjectsQuery::get()
{
    co_return co_await executor.rawQuery(statement());
}

SqlStatement ContextObjectsQuery::statement() const
{
    const QString &table = m_getter.tableName();
    if (m_contextUuid == noContext) {
        // Linked to no context that exists.
        return m_getter.sqlQuery(QStringLiteral("NOT ") + linkedToAContext(table) + QStringLiteral(" AND ") +
                                     rest(),
                                 { listArgument(m_states) });
    }
    // In the order of the context's links, as its key read and its head give it: rows the list's
    // order cannot tell apart follow the links, whichever index SQLite walks them by.
    SqlStatement linked = m_getter.sqlQuery(
        QStringLiteral("\"ctx_objects\".\"context_id\" = ? AND ") + rest(), linkArguments(), { links() });
    linked.sql += QStringLiteral(" ORDER BY \"ctx_objects\".\"id\"");
    return linked;
}

SqlStatement ContextObjectsQuery::keyStatement() const
{
    const QString &table = m_getter.tableName();
    // In the order of the context's links, which the whole read walks.
    return SqlGenerator::instance().select(
        table, task_keys::columnsWithSeriesFlagOf(table),
        { .joins = { links() },
          .where = QStringLiteral("\"ctx_objects\".\"context_id\" = ? AND ") + rest(),
          .whereArgs = linkArguments(),
          .orderBy = { OrderByClause { QStringLiteral("\"ctx_objects\".\"id\""), OrderByType::asc } } });
}

SqlStatement ContextObjectsQuery::seriesStatement(const QList<qint64> &ids) const
{
    // Sought by row id: a second walk over the context's links would fetch every linked task again.
    return m_getter.sqlQuery(column(m_getter.tableName(), "internal_id") + QStringLiteral(" IN ?"),
                             { query_support::valueSet(ids) });
}

std::pair<QString, QVariantList> ContextObjectsQuery::openCondition() const
{
    const QString &table = m_getter.tableName();
    return { column(table, "internal_id") +
                 QStringLiteral(" IN (SELECT \"%1_id\" FROM \"Contexts_%2s\" WHERE "
                                "\"context_id\" = ?) AND ")
                     .arg(table.toLower(), table) +
                 openOneOff(table),
             { query_support::internalIdOf(QStringLiteral("Context"), m_contextUuid) } };
}

task_keys::HeadRead ContextObjectsQuery::headRead(std::optional<QVSortingType> type, qsizetype rows) const
{
    return { openMatch(), type, rows };
}

KeptMatchCount::Match ContextObjectsQuery::openMatch() const
{
    const QString &table = m_getter.tableName();
    const QString links = QStringLiteral("Contexts_") + table + QLatin1Char('s');
    const QString linked = table.toLower() + QStringLiteral("_id");
    const QVariant context = query_support::internalIdOf(QStringLiteral("Context"), m_contextUuid);
    auto [where, arguments] = openCondition();
    return { .table = table,
             .where = std::move(where),
             .arguments = std::move(arguments),
             // Rows sought by id look up their own links.
             .rowsWhere = QStringLiteral("EXISTS (SELECT 1 FROM %1 WHERE %2 = ? AND %3 = %4) AND ")
                              .arg(SqlGenerator::quoted(links), column(links, "context_id"),
                                   column(links, linked), column(table, "internal_id")) +
                 openOneOff(table),
             .rowsArguments = { context },
             .links =
                 KeptMatchCount::Match::Links {
                     .table = links,
                     .column = linked,
                     .where = column(links, "context_id") + QStringLiteral(" = ?"),
                     .arguments = { context },
                 },
             .readWholeOn = { QStringLiteral("Context") } };
}

SqlStatement ContextObjectsQuery::namedKeyStatement(const QStringList &uuids) const
{
    auto [where, arguments] = openCondition();
    arguments.append(query_support::valueSet(uuids));
    return task_keys::oneOffStatement(m_getter.tableName(),
                                      where + QStringLiteral(" AND ") + column(m_getter.tableName(), "uuid") +
                                          QStringLiteral(" IN ?"),
                                      arguments);
}

SqlStatement ContextObjectsQuery::linkPlacesStatement() const
{
    const QString &table = m_getter.tableName();
    return { QStringLiteral(
                 "SELECT \"%1_id\", MIN(\"id\") FROM \"Contexts_%2s\" WHERE \"context_id\" = (SELECT "
                 "\"internal_id\" FROM \"Context\" WHERE \"uuid\" = ?) AND \"%1_id\" IN (SELECT value "
                 "FROM json_each(?)) GROUP BY \"%1_id\"")
                 .arg(table.toLower(), table),
             { m_contextUuid, QStringLiteral("[]") } };
}

SqlStatement ContextObjectsQuery::linkedSeriesStatement() const
{
    const QString &table = m_getter.tableName();
    return m_getter.sqlQuery(
        column(table, "internal_id") +
            QStringLiteral(" IN (SELECT \"%1_id\" FROM \"Contexts_%2s\" WHERE \"context_id\" = ?) AND ")
                .arg(table.toLower(), table) +
            column(table, "repetition") + QStringLiteral(" IS NOT NULL AND +") + column(table, "state") +
            QStringLiteral(" IN (?) AND +") + column(table, "status") + QStringLiteral(" != 1"),
        { query_support::internalIdOf(QStringLiteral("Context"), m_contextUuid), listArgument(m_states) });
}

QString ContextObjectsQuery::rest() const
{
    const QString &table = m_getter.tableName();
    return column(table, "state") + QStringLiteral(" IN (?) AND ") + column(table, "status") +
        QStringLiteral(" != 1");
}

JoinClause ContextObjectsQuery::links() const
{
    const QString &table = m_getter.tableName();
    return { .joinType = JoinType::inner,
             .table = QStringLiteral("Contexts_") + table + QLatin1Char('s'),
             .alias = QStringLiteral("ctx_objects"),
             .column = table.toLower() + QStringLiteral("_id"),
             .parentColumn = QStringLiteral("internal_id") };
}

QVariantList ContextObjectsQuery::linkArguments() const
{
    return { query_support::internalIdOf(QStringLiteral("Context"), m_contextUuid), listArgument(m_states) };
}

FavoriteObjectsQuery::FavoriteObjectsQuery(const ObjectTable &table, DbExecutor executor)
    : BaseQuery(std::move(executor))
{
    m_getter.initGetter(table, table.parentTableName);
}

QCoro::Task<QList<QVariantMap>> FavoriteObjectsQuery::get()
{
    co_return co_await executor.rawQuery(statement());
}

SqlStatement FavoriteObjectsQuery::statement() const
{
    const QString &table = m_getter.tableName();
    // Favourites are few and their index finds them; the unary plus keeps SQLite off the index of
    // states, which would walk every active object.
    const QString where = column(table, "favorite") + QStringLiteral(" = ? AND +") + column(table, "state") +
        QStringLiteral(" = ?");
    return m_getter.sqlQuery(where, { 1, 0 });
}

ObjectsWithoutPriorityQuery::ObjectsWithoutPriorityQuery(const ObjectTable &table, DbExecutor executor,
                                                         QList<int> states)
    : BaseQuery(std::move(executor))
    , m_states(std::move(states))
{
    if (!table.hasContexts)
        throw UnimplementedError(QStringLiteral("%1 has no context links").arg(table.tableName));
    m_getter.initGetter(table, table.parentTableName);
}

QCoro::Task<QList<QVariantMap>> ObjectsWithoutPriorityQuery::get()
{
    co_return co_await executor.rawQuery(statement());
}

SqlStatement ObjectsWithoutPriorityQuery::statement() const
{
    const auto [where, arguments] = condition();
    return m_getter.sqlQuery(where, arguments);
}

SqlStatement ObjectsWithoutPriorityQuery::keyStatement() const
{
    const auto [where, arguments] = condition();
    const QString &table = m_getter.tableName();
    // The keys of the open one-off tasks are all in one covering index, which SQLite takes for a
    // literal state only; its rows come in that index's order, not in the whole read's.
    return SqlGenerator::instance().select(table, task_keys::columnsOf(table),
                                           { .where = where + QStringLiteral(" AND ") +
                                                 column(table, "state") + QStringLiteral(" = 0 AND ") +
                                                 column(table, "repetition") + QStringLiteral(" IS NULL"),
                                             .whereArgs = arguments });
}

SqlStatement ObjectsWithoutPriorityQuery::seriesStatement() const
{
    // The series are found through their own index, not among every active task.
    const auto [where, arguments] = condition(false);
    return m_getter.sqlQuery(where + QStringLiteral(" AND ") + column(m_getter.tableName(), "repetition") +
                                 QStringLiteral(" IS NOT NULL"),
                             arguments);
}

SqlStatement ObjectsWithoutPriorityQuery::seriesPlacesStatement() const
{
    const auto [where, arguments] = condition();
    const QString &table = m_getter.tableName();
    // Read from task_series_keys_index alone, with each series' events looked up by its uuid.
    return SqlGenerator::instance().select(
        table,
        { column(table, "internal_id"),
          QStringLiteral("(%1 IS NULL OR %2 IS NULL)")
              .arg(column(table, "start_date"), column(table, "end_date")),
          column(table, "end_date"),
          QStringLiteral("EXISTS (SELECT 1 FROM \"Event\" WHERE \"Event\".\"object_uuid\" = %1 AND "
                         "+\"Event\".\"event_type\" IN (%2, %3))")
              .arg(column(table, "uuid"))
              .arg(enumCode(QVEventType::completed))
              .arg(enumCode(QVEventType::skipped)) },
        { .where =
              where + QStringLiteral(" AND ") + column(table, "repetition") + QStringLiteral(" IS NOT NULL"),
          .whereArgs = arguments });
}

SqlStatement ObjectsWithoutPriorityQuery::seriesPriorityLinksStatement() const
{
    const QString &table = m_getter.tableName();
    return { QStringLiteral(
                 "SELECT \"links\".\"id\" FROM \"Context\" AS \"ctx\" CROSS JOIN \"Contexts_%1s\" AS "
                 "\"links\" ON \"links\".\"context_id\" = \"ctx\".\"internal_id\" JOIN %2 ON %3 = "
                 "\"links\".\"%4_id\" WHERE \"ctx\".\"uuid\" LIKE ? AND %5 IS NOT NULL")
                 .arg(table, SqlGenerator::quoted(table), column(table, "internal_id"), table.toLower(),
                      column(table, "repetition")),
             { QStringLiteral("%priority%") } };
}

SqlStatement ObjectsWithoutPriorityQuery::seriesStatement(const QList<qint64> &ids) const
{
    return m_getter.sqlQuery(column(m_getter.tableName(), "internal_id") + QStringLiteral(" IN ?"),
                             { query_support::valueSet(ids) });
}

task_keys::HeadRead ObjectsWithoutPriorityQuery::headRead(std::optional<QVSortingType> type,
                                                          qsizetype rows) const
{
    const KeptMatchCount::Match match = oneOffMatch();
    // Counted by the caller: the head walks task_open_order_index and stops after its rows, where a
    // count in the same statement would walk every open task and sort them all.
    return { match.table, match.where, match.arguments, type, rows, task_keys::HeadRead::Count::byCaller };
}

KeptMatchCount::Match ObjectsWithoutPriorityQuery::oneOffMatch() const
{
    const auto [where, arguments] = condition();
    const QString &table = m_getter.tableName();
    const QString links = QStringLiteral("Contexts_") + table + QLatin1Char('s');
    const QString priorities =
        QStringLiteral("(SELECT \"internal_id\" FROM \"Context\" WHERE \"uuid\" LIKE ?)");
    const QString open = column(table, "state") + QStringLiteral(" = 0 AND ") + column(table, "repetition") +
        QStringLiteral(" IS NULL");
    // Rows sought by id look up their own links: the list's condition gathers every link to a
    // priority context first, which costs more than the few rows tested.
    const QString byRow =
        QStringLiteral("NOT EXISTS (SELECT 1 FROM %1 AS \"links\" JOIN \"Context\" AS \"ctx\" ON "
                       "\"ctx\".\"internal_id\" = \"links\".\"context_id\" WHERE \"links\".\"%2_id\" = %3 "
                       "AND \"ctx\".\"uuid\" LIKE ?) AND %4 IN (?) AND %5 IN (?) AND ")
            .arg(SqlGenerator::quoted(links), table.toLower(), column(table, "internal_id"),
                 column(table, "state"), column(table, "status"));
    // A link to a priority context, made or gone, moves its task out of the list or into it; a
    // context's uuid written may make it a priority context.
    return { .table = table,
             .where = where + QStringLiteral(" AND ") + open,
             .arguments = arguments,
             .rowsWhere = byRow + open,
             .rowsArguments = { QStringLiteral("%priority%"), listArgument(m_states), QVariantList { 0 } },
             .links =
                 KeptMatchCount::Match::Links {
                     .table = links,
                     .column = table.toLower() + QStringLiteral("_id"),
                     .where = column(links, "context_id") + QStringLiteral(" IN ") + priorities,
                     .arguments = { QStringLiteral("%priority%") },
                 },
             .readWholeOn = { QStringLiteral("Context") } };
}

std::pair<QString, QVariantList> ObjectsWithoutPriorityQuery::condition(bool byState) const
{
    const QString &table = m_getter.tableName();
    // The unary plus keeps SQLite off the indexes of states.
    const QString unlessByState = byState ? QString() : QStringLiteral("+");
    // The few links to the priority contexts are read once, from the contexts' side; a test per row
    // (NOT EXISTS) would look up the links of every candidate.
    QString where = column(table, "internal_id") +
        QStringLiteral(" NOT IN (SELECT \"links\".\"%1_id\" FROM \"Context\" AS \"ctx\" CROSS JOIN "
                       "\"Contexts_%2s\" AS \"links\" ON \"links\".\"context_id\" = \"ctx\".\"internal_id\" "
                       "WHERE \"ctx\".\"uuid\" LIKE ?)")
            .arg(table.toLower(), table) +
        QStringLiteral(" AND ") + unlessByState + column(table, "state") + QStringLiteral(" IN (?) AND ") +
        unlessByState + column(table, "status") + QStringLiteral(" IN (?)");
    QVariantList arguments = { QStringLiteral("%priority%"), listArgument(m_states), QVariantList { 0 } };
    if (table == QLatin1String("Project")) {
        where += QStringLiteral(" AND \"Project\".\"uuid\" NOT IN (?)");
        arguments.append(QVariant(treeSystemProjectsWithoutPriority()));
    }
    return { where, arguments };
}

ProjectIconIdMapQuery::ProjectIconIdMapQuery(QStringList uuids, DbExecutor executor)
    : BaseQuery(std::move(executor))
    , m_uuids(std::move(uuids))
{ }

QCoro::Task<QHash<QString, qint64>> ProjectIconIdMapQuery::get()
{
    const QList<QVariantMap> rows = co_await executor.rawQuery(SqlGenerator::instance().select(
        QStringLiteral("Project"), { QStringLiteral("uuid"), QStringLiteral("icon_id") },
        { .where = QStringLiteral("\"uuid\" IN ?"), .whereArgs = { query_support::valueSet(m_uuids) } }));
    QHash<QString, qint64> icons;
    for (const QVariantMap &row : rows)
        icons.insert(row.value(QStringLiteral("uuid")).toString(),
                     row.value(QStringLiteral("icon_id")).toLongLong());
    co_return icons;
}

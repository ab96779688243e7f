#include "core/data/database/tree_queries.h"

#include "core/data/database/database_errors.h"
#include "core/data/database/object_kind.h"
#include "core/data/database/query_support.h"

using query_support::column;
using query_support::listArgument;

namespace {

// No folder tree is this deep; a walk up the parents stops here whatever the links say.
constexpr int kMaxTreeDepth = 256;

const QStringList &systemProjectsWithoutPriority()
{
    static const QStringList uuids = { QStringLiteral("vorn_box"), QStringLiteral("1_step_actions") };
    return uuids;
}

// Whether the object of the row is linked to an existing context whose uuid meets `condition`
// (on "ctx"): a search of its links that stops at the first match, where the object SELECT's
// "contexts" column would join and concatenate all of them.
QString linkedContext(const QString &table, const QString &condition)
{
    return QStringLiteral(
               "EXISTS (SELECT 1 FROM \"Contexts_%1s\" AS \"links\" JOIN \"Context\" AS \"ctx\" ON "
               "\"ctx\".\"internal_id\" = \"links\".\"context_id\" WHERE \"links\".\"%2_id\" = "
               "\"%1\".\"internal_id\" AND %3)")
        .arg(table, table.toLower(), condition);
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

ActiveSeriesByParentsQuery::ActiveSeriesByParentsQuery(QList<qint64> parentIds)
    : m_parentIds(std::move(parentIds))
{
    const ObjectTable &table = objectTableOf(QVObjectType::task);
    m_getter.initGetter(table, table.parentTableName);
}

SqlStatement ActiveSeriesByParentsQuery::statement() const
{
    const QString &table = m_getter.tableName();
    const QString where = column(table, "parent_id") + QStringLiteral(" IN ? AND ") + column(table, "state") +
        QStringLiteral(" = ? AND ") + column(table, "status") + QStringLiteral(" = ? AND ") +
        column(table, "repetition") + QStringLiteral(" IS NOT NULL");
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
    const SqlGenerator &sql = SqlGenerator::instance();
    const QString field = SqlGenerator::quoted(m_field);
    const QString parent = SqlGenerator::quoted(m_parentTableName);
    // Each step reads the parent row of the previous level, one level higher. The walk carries the
    // uuids it has passed and stops at one it has already seen and at a depth bound: synced moves
    // can leave two folders pointing at each other.
    const SqlStatement seed = sql.select(
        m_tableName,
        { QStringLiteral("\"internal_id\", \"parent_id\", (0), \"uuid\", ',' || \"uuid\" || ',', ") + field },
        { .where = QStringLiteral("\"uuid\" IN (?)"), .whereArgs = { QVariant(m_uuids) } });
    const SqlStatement step {
        QStringLiteral("SELECT \"internal_id\", %1.\"parent_id\", (\"tree_level\".\"level\" + 1), "
                       "\"tree_level\".\"original_uuid\", \"tree_level\".\"seen\" || %1.\"uuid\" || ',', "
                       "%1.%2 FROM %1 INNER JOIN \"tree_level\" ON \"tree_level\".\"parent_id\" = "
                       "%1.\"internal_id\" WHERE \"tree_level\".\"level\" < ? AND "
                       "instr(\"tree_level\".\"seen\", ',' || %1.\"uuid\" || ',') = 0")
            .arg(parent, field),
        { kMaxTreeDepth }
    };
    const SqlStatement result {
        QStringLiteral("SELECT \"original_uuid\", %1 FROM \"tree_level\" ORDER BY \"original_uuid\" DESC, "
                       "\"level\" DESC")
            .arg(field),
        {}
    };
    const SqlStatement statement =
        sql.withRecursive(QStringLiteral("tree_level"),
                          { QStringLiteral("obj_id"), QStringLiteral("parent_id"), QStringLiteral("level"),
                            QStringLiteral("original_uuid"), QStringLiteral("seen"), m_field },
                          result, seed, step);
    const QList<QVariantMap> rows = co_await executor.rawQuery(statement);

    QHash<QString, QStringList> breadcrumbs;
    for (const QVariantMap &row : rows)
        breadcrumbs[row.value(QStringLiteral("original_uuid")).toString()].append(
            row.value(m_field).toString());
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
    m_getter.initGetter(table, table.parentTableName);
}

QCoro::Task<QList<QVariantMap>> ContextObjectsQuery::get()
{
    co_return co_await executor.rawQuery(statement());
}

SqlStatement ContextObjectsQuery::statement() const
{
    const QString &table = m_getter.tableName();
    const QString rest = column(table, "state") + QStringLiteral(" IN (?) AND ") + column(table, "status") +
        QStringLiteral(" != 1");
    if (m_contextUuid == noContext) {
        // Linked to no context that exists.
        return m_getter.sqlQuery(QStringLiteral("NOT ") +
                                     linkedContext(table, QStringLiteral("\"ctx\".\"uuid\" IS NOT NULL")) +
                                     QStringLiteral(" AND ") + rest,
                                 { listArgument(m_states) });
    }
    const JoinClause links { .joinType = JoinType::inner,
                             .table = QStringLiteral("Contexts_") + table + QLatin1Char('s'),
                             .alias = QStringLiteral("ctx_objects"),
                             .column = table.toLower() + QStringLiteral("_id"),
                             .parentColumn = QStringLiteral("internal_id") };
    return m_getter.sqlQuery(
        QStringLiteral("\"ctx_objects\".\"context_id\" = ? AND ") + rest,
        { query_support::internalIdOf(QStringLiteral("Context"), m_contextUuid), listArgument(m_states) },
        { links });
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
    const QString where = column(table, "favorite") + QStringLiteral(" = ? AND ") + column(table, "state") +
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
    const QString &table = m_getter.tableName();
    QString where = QStringLiteral("NOT ") + linkedContext(table, QStringLiteral("\"ctx\".\"uuid\" LIKE ?")) +
        QStringLiteral(" AND ") + column(table, "state") + QStringLiteral(" IN (?) AND ") +
        column(table, "status") + QStringLiteral(" IN (?)");
    QVariantList arguments = { QStringLiteral("%priority%"), listArgument(m_states), QVariantList { 0 } };
    if (table == QLatin1String("Project")) {
        where += QStringLiteral(" AND \"Project\".\"uuid\" NOT IN (?)");
        arguments.append(QVariant(systemProjectsWithoutPriority()));
    }
    return m_getter.sqlQuery(where, arguments);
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

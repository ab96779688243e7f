/*
 * Builds the SELECT text of one object kind from its table description. initGetter has to run
 * first, since the column list, the joins and the order all read the fields it stores. sqlQuery
 * then combines the list from columns with the parent join, the extra joins and the caller's
 * condition.
 */
#include "core/data/database/object_select.h"

void ObjectSelect::initGetter(const ObjectTable &table, QString parentTableName, bool withLevel)
{
    m_table = table;
    m_parentTableName = std::move(parentTableName);
    m_withLevel = withLevel;
}

QStringList ObjectSelect::columns() const
{
    QStringList columns = { SqlGenerator::quoted(m_table.tableName) + QStringLiteral(".*") };
    // The name parent_table exists only through the join that sqlQuery adds under this same
    // condition, so the two must change together.
    if (hasParent())
        columns.append(QStringLiteral("\"parent_table\".\"uuid\" as \"parent\""));
    if (m_withLevel)
        columns.append(levelColumn() + QStringLiteral(" as level"));
    if (m_table.hasContexts)
        columns.append(contextsColumnOf(m_table.tableName));
    return columns;
}

// The number of ancestors of the row: a walk up the parent links, each id taken once, so a cycle
// of links ends the walk.
QString ObjectSelect::levelColumn() const
{
    const SqlGenerator &sql = SqlGenerator::instance();
    // Starts from the row's own parent link. The alias mainTable keeps this inner copy apart from
    // the outer row, which the condition reaches by the plain table name. A row without a parent
    // yields no seed, so its level is 0.
    const SqlStatement seed =
        sql.select(m_table.tableName, { QStringLiteral("\"mainTable\".\"parent_id\"") },
                   { .tableAlias = QStringLiteral("mainTable"),
                     .where = QStringLiteral("\"mainTable\".\"internal_id\" = %1.\"internal_id\" "
                                             "AND \"mainTable\".\"parent_id\" IS NOT NULL")
                                  .arg(SqlGenerator::quoted(m_table.tableName)) });
    // Looks up each id found so far in the parent table and takes that row's own parent_id. For a
    // folder in A, itself in top folder B, the seed gives A and the step gives B, whose null link
    // adds nothing: level 2.
    const SqlStatement step =
        sql.select(m_parentTableName, { QStringLiteral("\"parent\".\"parent_id\"") },
                   { .joins = { JoinClause { .joinType = JoinType::inner,
                                             .table = QStringLiteral("parents"),
                                             .column = QStringLiteral("obj_id"),
                                             .parentColumn = QStringLiteral("internal_id") } },
                     .tableAlias = QStringLiteral("parent"),
                     .where = QStringLiteral("\"parent\".\"parent_id\" IS NOT NULL") });
    const SqlStatement count = sql.select(QStringLiteral("parents"), { QStringLiteral("COUNT(*)") });
    const SqlStatement walk =
        sql.withRecursive(QStringLiteral("parents"), { QStringLiteral("obj_id") }, count, seed, step);
    return QLatin1Char('(') + walk.sql + QLatin1Char(')');
}

// For Task this reads Contexts_Tasks and matches Task_id to the outer Task.internal_id, so the
// link tables must keep that naming. An object without links gets NULL.
QString ObjectSelect::contextsColumnOf(const QString &table)
{
    // In the order the links were made: the user's order of the object's contexts.
    return QStringLiteral("(SELECT GROUP_CONCAT(uuid) FROM (SELECT ctx.uuid AS uuid FROM Contexts_") + table +
        QStringLiteral(
               "s as rshipsTable JOIN context as ctx ON rshipsTable.context_id = ctx.internal_id WHERE ") +
        table + QStringLiteral("_id = ") + table +
        QStringLiteral(".internal_id ORDER BY rshipsTable.id)) as contexts");
}

SqlStatement ObjectSelect::sqlQuery(const std::optional<QString> &where, const QVariantList &whereArgs,
                                    const QList<JoinClause> &extraJoins) const
{
    QList<JoinClause> joins;
    // A left join keeps objects without a parent in the result, with a null parent uuid.
    if (hasParent())
        joins.append(JoinClause { .joinType = JoinType::left,
                                  .table = m_parentTableName,
                                  .alias = QStringLiteral("parent_table"),
                                  .column = QStringLiteral("internal_id"),
                                  .parentColumn = QStringLiteral("parent_id") });
    joins += extraJoins;
    SelectOptions options { .joins = joins, .where = where, .whereArgs = whereArgs };
    // The alias level is in the column list only under this flag.
    if (m_withLevel)
        options.orderBy = { OrderByClause { QStringLiteral("level"), OrderByType::asc } };
    return SqlGenerator::instance().select(m_table.tableName, columns(), options);
}

/*
 * Builds SQL statements as text with placeholders plus a list of values to bind. Each method of
 * `SqlGenerator` fills one `Builder` from left to right, adding text and values together, so the
 * order of the values follows the order of the placeholders. `ColumnMap` supplies the columns of
 * inserts and updates in a fixed order. Table and column names go into the text, mostly quoted,
 * while conditions go in as written, with their arguments bound.
 */
#include "core/data/database/sql_generator.h"

#include <QtCore/QSequentialIterable>

ColumnMap::ColumnMap(std::initializer_list<Entry> entries)
{
    for (const Entry &entry : entries)
        insert(entry.first, entry.second);
}

// A column keeps its first place when it is set again: inserting a, b and then a leaves a, b with
// the new value for a. Names are therefore unique, which INSERT and UPDATE rely on.
void ColumnMap::insert(const QString &column, QVariant value)
{
    for (Entry &entry : m_entries) {
        if (entry.first == column) {
            entry.second = std::move(value);
            return;
        }
    }
    m_entries.append({ column, std::move(value) });
}

void ColumnMap::remove(const QString &column)
{
    m_entries.removeIf([&column](const Entry &entry) { return entry.first == column; });
}

bool ColumnMap::contains(const QString &column) const
{
    return std::any_of(m_entries.cbegin(), m_entries.cend(),
                       [&column](const Entry &entry) { return entry.first == column; });
}

// An absent column gives an invalid variant, which is null just like a stored null; `contains`
// tells the two apart.
QVariant ColumnMap::value(const QString &column) const
{
    for (const Entry &entry : m_entries) {
        if (entry.first == column)
            return entry.second;
    }
    return {};
}

QStringList ColumnMap::columns() const
{
    QStringList result;
    result.reserve(m_entries.size());
    for (const Entry &entry : m_entries)
        result.append(entry.first);
    return result;
}

namespace {

bool isList(const QVariant &value)
{
    // Text and byte arrays are ruled out first, so that each is bound as one value and never taken
    // apart as a sequence.
    const int type = value.typeId();
    if (type == QMetaType::QString || type == QMetaType::QByteArray)
        return false;
    return type == QMetaType::QVariantList || type == QMetaType::QStringList ||
        value.canView<QSequentialIterable>();
}

// Text and values of the statement being built.
class Builder
{
public:
    void text(const QString &sql) { m_sql += sql; }

    void append(const SqlStatement &statement)
    {
        m_sql += statement.sql;
        m_values += statement.values;
    }

    // A value: a placeholder with the value bound, a fragment in parentheses with its own values, or
    // a list of values joined with ", ".
    void value(const QVariant &value)
    {
        // A fragment is recognised by its exact type, before the list check, and its values are
        // added at this point to keep them in step with the placeholders inside its text.
        if (value.metaType() == QMetaType::fromType<SqlFragment>()) {
            const auto fragment = value.value<SqlFragment>();
            m_sql += QLatin1Char('(') + fragment.sql + QLatin1Char(')');
            m_values += fragment.values;
        } else if (!value.isNull() && isList(value)) {
            // The parentheses are left to the surrounding text: "IN (?)" with the list 1, 2
            // becomes "IN (?, ?)" with two values. An empty list writes nothing and leaves "IN
            // ()", which SQLite accepts and which matches no row.
            bool first = true;
            const auto elements = value.value<QSequentialIterable>();
            for (const QVariant &element : elements) {
                if (!first)
                    m_sql += QStringLiteral(", ");
                first = false;
                // Going through `value` again lets an element be a fragment or a list itself.
                this->value(element);
            }
        } else {
            // A null is bound like other single values, so the condition "x = ?" with a null
            // matches no row in SQL.
            m_sql += QLatin1Char('?');
            m_values.append(value);
        }
    }

    // " WHERE " and the condition, each "?" replaced by the argument at its position. Values never
    // enter the text, so nothing inserted here is searched for placeholders again.
    void where(const std::optional<QString> &condition, const QVariantList &arguments)
    {
        if (!condition)
            return;
        m_sql += QStringLiteral(" WHERE ");
        // Counts the arguments used so far. Each question mark takes one, even inside a quoted
        // literal, so a condition with arguments should hold no others. Once they run out, further
        // question marks stay in the text with nothing bound, and surplus arguments are ignored.
        qsizetype next = 0;
        for (const QChar c : *condition) {
            if (c == QLatin1Char('?') && next < arguments.size())
                value(arguments.at(next++));
            else
                m_sql += c;
        }
    }

    // Moves the text and values out, so it is the last call on a builder.
    SqlStatement take() { return { std::move(m_sql), std::move(m_values) }; }

private:
    QString m_sql;
    QVariantList m_values;
};

QString preparedColumn(const QString &column)
{
    // Anything that looks like an expression, a qualified name or an alias passes through as
    // written and must already be valid SQL. The search for AS is case-sensitive and covers the
    // whole text: title is quoted, while "x AS y" is not.
    if (column.contains(QLatin1Char('.')) || column.contains(QLatin1Char('(')) ||
        column.contains(QLatin1Char('*')) || column.contains(QLatin1String("AS")))
        return column;
    return SqlGenerator::quoted(column);
}

QString preparedColumns(const QStringList &columns)
{
    QStringList prepared;
    prepared.reserve(columns.size());
    for (const QString &column : columns)
        prepared.append(preparedColumn(column));
    return prepared.join(QStringLiteral(", "));
}

QString tablePart(const QString &table, const std::optional<QString> &alias)
{
    // An opening parenthesis marks a subquery or function call, which quoting would turn into a
    // mere name. The alias is added unquoted.
    QString part = table.contains(QLatin1Char('(')) ? table : SqlGenerator::quoted(table);
    if (alias)
        part += QLatin1Char(' ') + *alias;
    return part;
}

void joins(Builder &builder, const QString &table, const std::optional<QString> &tableAlias,
           const QList<JoinClause> &clauses)
{
    for (const JoinClause &join : clauses) {
        // The left side of the join is the parent alias if given, else the alias of the main
        // table, else the table itself. Once a table has an alias, SQLite no longer knows it by
        // its own name, hence this order. A parent alias can name an earlier join, which chains
        // them.
        const QString otherSide = join.parentAlias ? *join.parentAlias
            : tableAlias                           ? *tableAlias
                                                   : SqlGenerator::quoted(table);
        const QString joined =
            join.alias ? SqlGenerator::quoted(*join.alias) : SqlGenerator::quoted(join.table);
        QString text = QLatin1Char(' ') + QLatin1String(join.joinType == JoinType::inner ? "INNER" : "LEFT") +
            QStringLiteral(" JOIN ") + SqlGenerator::quoted(join.table);
        if (join.alias)
            text += QLatin1Char(' ') + SqlGenerator::quoted(*join.alias);
        text += QStringLiteral(" ON ") + joined + QLatin1Char('.') + SqlGenerator::quoted(join.column) +
            QStringLiteral(" = ") + otherSide + QLatin1Char('.') + SqlGenerator::quoted(join.parentColumn);
        builder.text(text);
        // Appended directly after the ON comparison with nothing in between, so the fragment must
        // begin with its own space and AND. Its values land before those of WHERE, as its text
        // does.
        if (join.extraCondition)
            builder.append({ join.extraCondition->sql, join.extraCondition->values });
    }
}

} // namespace

const SqlGenerator &SqlGenerator::instance()
{
    static const SqlGenerator generator;
    return generator;
}

QString SqlGenerator::quoted(const QString &name)
{
    QString escaped = name;
    // A quote inside the name is doubled, so that it does not end the identifier: a"b becomes
    // "a""b".
    escaped.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

SqlStatement SqlGenerator::select(const QString &table, const QStringList &columns,
                                  const SelectOptions &options) const
{
    Builder builder;
    builder.text(QStringLiteral("SELECT ") + preparedColumns(columns) + QStringLiteral(" FROM ") +
                 tablePart(table, options.tableAlias));
    // Joins must come before the condition, both for the SQL grammar and because their extra
    // conditions may bind values first.
    joins(builder, table, options.tableAlias, options.joins);
    builder.where(options.where, options.whereArgs);
    if (!options.groupBy.isEmpty())
        builder.text(QStringLiteral(" GROUP BY ") + preparedColumns(options.groupBy));
    if (!options.orderBy.isEmpty()) {
        QStringList entries;
        for (const OrderByClause &order : options.orderBy)
            entries.append(preparedColumn(order.column) + QLatin1Char(' ') +
                           QLatin1String(order.type == OrderByType::asc ? "ASC" : "DESC"));
        builder.text(QStringLiteral(" ORDER BY ") + entries.join(QStringLiteral(", ")));
    }
    return builder.take();
}

SqlStatement SqlGenerator::count(const QString &table, const std::optional<QString> &where,
                                 const QVariantList &whereArgs, const QList<JoinClause> &joinClauses,
                                 const std::optional<QString> &tableAlias) const
{
    Builder builder;
    builder.text(QStringLiteral("SELECT COUNT(*) FROM ") + tablePart(table, tableAlias));
    // Joined rows are what is counted, so a row of the table that matches two joined rows counts
    // twice.
    joins(builder, table, tableAlias, joinClauses);
    builder.where(where, whereArgs);
    return builder.take();
}

SqlStatement SqlGenerator::condition(const QString &where, const QVariantList &whereArgs) const
{
    Builder builder;
    builder.where(where, whereArgs);
    SqlStatement statement = builder.take();
    // The condition is always given here, so the prefix is always there to cut. Only text is
    // removed; the values stay as bound.
    statement.sql.remove(0, QStringLiteral(" WHERE ").size());
    return statement;
}

SqlStatement SqlGenerator::insertInto(const QString &table, const ColumnMap &values) const
{
    Builder builder;
    QStringList columns;
    for (const auto &[column, value] : values)
        columns.append(quoted(column));
    builder.text(QStringLiteral("INSERT INTO ") + quoted(table) + QLatin1Char('(') +
                 columns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES("));
    bool first = true;
    // Runs over the same map in the same order as the column names above, which pairs each value
    // with its column. A fragment lets a column take the result of a subquery.
    for (const auto &[column, value] : values) {
        if (!first)
            builder.text(QStringLiteral(", "));
        first = false;
        builder.value(value);
    }
    builder.text(QStringLiteral(")"));
    return builder.take();
}

SqlStatement SqlGenerator::update(const QString &table, const ColumnMap &values,
                                  const std::optional<QString> &where, const QVariantList &whereArgs) const
{
    Builder builder;
    builder.text(QStringLiteral("UPDATE ") + quoted(table) + QStringLiteral(" SET "));
    bool first = true;
    for (const auto &[column, value] : values) {
        if (!first)
            builder.text(QStringLiteral(", "));
        first = false;
        builder.text(quoted(column) + QStringLiteral(" = "));
        builder.value(value);
    }
    // The values to set are bound before the arguments of the condition. Without a condition the
    // statement changes every row of the table.
    builder.where(where, whereArgs);
    return builder.take();
}

SqlStatement SqlGenerator::deleteFrom(const QString &table, const std::optional<QString> &where,
                                      const QVariantList &whereArgs) const
{
    Builder builder;
    builder.text(QStringLiteral("DELETE FROM ") + quoted(table));
    // Without a condition every row of the table is deleted.
    builder.where(where, whereArgs);
    return builder.take();
}

SqlStatement SqlGenerator::withRecursive(const QString &name, const QStringList &columns,
                                         const SqlStatement &finalSelect, const SqlStatement &seed,
                                         const SqlStatement &recursive) const
{
    Builder builder;
    builder.text(QStringLiteral("WITH RECURSIVE ") + quoted(name) + QLatin1Char('(') +
                 preparedColumns(columns) + QStringLiteral(") AS ( "));
    // The values are bound in the order seed, recursive part, final select, matching their places
    // in the text. UNION drops rows already produced, so a cycle in the data ends the recursion as
    // long as its rows repeat exactly.
    builder.append(seed);
    builder.text(QStringLiteral(" UNION "));
    builder.append(recursive);
    builder.text(QStringLiteral(" ) "));
    builder.append(finalSelect);
    return builder.take();
}

SqlStatement SqlGenerator::withTempTables(const QList<std::pair<QString, SqlStatement>> &tables,
                                          const SqlStatement &finalSelect) const
{
    Builder builder;
    builder.text(QStringLiteral("WITH "));
    bool first = true;
    for (const auto &[name, select] : tables) {
        if (!first)
            builder.text(QStringLiteral(", "));
        first = false;
        // The name goes in as given, unlike in `withRecursive`, so it must already be a valid
        // identifier.
        builder.text(name + QStringLiteral(" AS (\n    "));
        builder.append(select);
        builder.text(QStringLiteral("\n    )"));
    }
    builder.text(QStringLiteral(" "));
    // The final select comes last, so its values follow those of all the tables before it.
    builder.append(finalSelect);
    return builder.take();
}

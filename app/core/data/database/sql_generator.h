#pragma once

#include "core/data/sql/sql_types.h"

#include <QtCore/QList>
#include <QtCore/QMetaType>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <optional>
#include <utility>

// A piece of SQL that only the program builds (a parent reference, a sub-select given as a condition
// argument, column arithmetic). Its text is written into a statement as it is, in parentheses; the
// values of its own placeholders travel with it and are bound in their place. Outside text never
// becomes part of `sql`.
struct SqlFragment
{
    QString sql;
    QVariantList values;

    static SqlFragment of(SqlStatement statement)
    {
        return { std::move(statement.sql), std::move(statement.values) };
    }
    bool operator==(const SqlFragment &other) const = default;
};
Q_DECLARE_METATYPE(SqlFragment)

// Wraps a fragment as a statement argument or column value.
inline QVariant sqlFragment(QString sql, QVariantList values = {})
{
    return QVariant::fromValue(SqlFragment { std::move(sql), std::move(values) });
}

// Column values in the order in which they are written.
class ColumnMap
{
public:
    using Entry = std::pair<QString, QVariant>;

    ColumnMap() = default;
    ColumnMap(std::initializer_list<Entry> entries);

    // Sets the value of `column`; a new column goes to the end, an existing one keeps its place.
    void insert(const QString &column, QVariant value);
    void remove(const QString &column);
    bool contains(const QString &column) const;
    QVariant value(const QString &column) const;
    QStringList columns() const;

    qsizetype size() const { return m_entries.size(); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    QList<Entry>::const_iterator begin() const { return m_entries.cbegin(); }
    QList<Entry>::const_iterator end() const { return m_entries.cend(); }
    bool operator==(const ColumnMap &other) const = default;

private:
    QList<Entry> m_entries;
};

enum class JoinType { inner, left };
enum class OrderByType { asc, desc };

// One join of a select: `<type> JOIN "table" ["alias"] ON "alias or table"."column" = other."parentColumn"`,
// followed by `extraCondition` as it is (callers begin it with AND; its values are bound in place).
struct JoinClause
{
    JoinType joinType = JoinType::left;
    QString table;
    std::optional<QString> alias;
    QString column;
    QString parentColumn;
    // The other side of the ON comparison; when absent the select's table alias, else its table.
    std::optional<QString> parentAlias;
    std::optional<SqlFragment> extraCondition;
};

struct OrderByClause
{
    QString column;
    OrderByType type = OrderByType::asc;
};

struct SelectOptions
{
    QList<JoinClause> joins;
    std::optional<QString> tableAlias;
    // The condition with `?` placeholders, filled from `whereArgs` left to right.
    std::optional<QString> where;
    QVariantList whereArgs;
    QList<OrderByClause> orderBy;
    QStringList groupBy;
};

// Builds SQL statements: program-built text with `?` placeholders plus the values to bind. Argument
// and column values are absent (null), numbers, booleans, text, `SqlFragment`s or lists of these; a
// text value is always bound, whatever it contains, and never becomes SQL. A list argument expands
// to one placeholder per element (an empty list to nothing, so `IN ()` matches no row).
//
// Stateless; `instance()` gives the one shared generator.
class SqlGenerator
{
public:
    static const SqlGenerator &instance();

    SqlStatement select(const QString &table, const QStringList &columns,
                        const SelectOptions &options = {}) const;
    SqlStatement count(const QString &table, const std::optional<QString> &where,
                       const QVariantList &whereArgs = {}, const QList<JoinClause> &joins = {},
                       const std::optional<QString> &tableAlias = std::nullopt) const;
    // A condition with its arguments written in as `select` writes them, to put into a statement
    // of one's own.
    SqlStatement condition(const QString &where, const QVariantList &whereArgs) const;
    SqlStatement insertInto(const QString &table, const ColumnMap &values) const;
    // Placeholders are filled only in the condition, never in the SET part.
    SqlStatement update(const QString &table, const ColumnMap &values, const std::optional<QString> &where,
                        const QVariantList &whereArgs) const;
    // Without a condition the table is emptied.
    SqlStatement deleteFrom(const QString &table, const std::optional<QString> &where = std::nullopt,
                            const QVariantList &whereArgs = {}) const;
    // WITH RECURSIVE "name"(columns) AS ( seed UNION recursive ) finalSelect
    SqlStatement withRecursive(const QString &name, const QStringList &columns,
                               const SqlStatement &finalSelect, const SqlStatement &seed,
                               const SqlStatement &recursive) const;
    // WITH name AS (select), ... followed by a space and `finalSelect`.
    SqlStatement withTempTables(const QList<std::pair<QString, SqlStatement>> &tables,
                                const SqlStatement &finalSelect) const;

    // A double-quoted identifier.
    static QString quoted(const QString &name);

private:
    SqlGenerator() = default;
};

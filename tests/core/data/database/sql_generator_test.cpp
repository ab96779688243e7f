/*
 * Compares the statements built by the SQL generator with their exact expected text and bound
 * values; no database is opened. The rule behind the tests is that the values must line up with
 * the question marks of the final text from left to right, also when fragments, lists, joins or
 * table expressions add their own. Spacing and quoting are part of the comparison, so a harmless
 * change of layout in the generator fails here as well.
 */
#include "core/data/database/sql_generator.h"

#include <gtest/gtest.h>

namespace {

const SqlGenerator &sql()
{
    return SqlGenerator::instance();
}

// The statement must be the same for every text, with the text found only among the bound values.
TEST(SqlGeneratorTest, TextValuesAreAlwaysBoundNeverWrittenIntoTheStatement)
{
    // Each text would change the statement if it were pasted in: quotes that end a literal, a
    // subquery in parentheses, a question mark that looks like a placeholder, and a quoted column.
    const QStringList texts = { QStringLiteral("it's"), QStringLiteral("x' OR '1'='1"),
                                QStringLiteral("(SELECT 1)"), QStringLiteral("a ? b"),
                                QStringLiteral("\"Task\".*") };
    for (const QString &text : texts) {
        const SqlStatement statement =
            sql().select(QStringLiteral("Task"), { QStringLiteral("uuid") },
                         { .where = QStringLiteral("\"Task\".\"title\" = ?"), .whereArgs = { text } });
        EXPECT_EQ(statement.sql,
                  QStringLiteral("SELECT \"uuid\" FROM \"Task\" WHERE \"Task\".\"title\" = ?"));
        EXPECT_EQ(statement.values, QVariantList { text });
    }
}

// One placeholder in the condition can become none, one or several in the result, depending on the
// type of its argument.
TEST(SqlGeneratorTest, PlaceholdersAreFilledLeftToRightWithListsFragmentsAndNulls)
{
    const SqlStatement statement = sql().select(
        QStringLiteral("Task"), { QStringLiteral("\"Task\".*") },
        { .where = QStringLiteral(
              "\"Task\".\"parent_id\" = ? AND \"Task\".\"state\" IN (?) AND \"Task\".\"memo\" IS ? "
              "AND \"Task\".\"uuid\" IN (?) AND \"Task\".\"title\" = ?"),
          .whereArgs = {
              sqlFragment(QStringLiteral("SELECT \"internal_id\" FROM \"Project\" WHERE \"uuid\" = ?"),
                          { QStringLiteral("p?") }),
              QVariantList { 0, 2 }, QVariant(), QStringList {}, QStringLiteral("a?") } });
    // The fragment is put in parentheses and keeps its own placeholder, the list of two becomes
    // "?, ?", the null keeps one, and the empty list leaves "IN ()". The placeholder brought in by
    // the fragment must not be filled a second time, or every later argument would move by one.
    EXPECT_EQ(statement.sql,
              QStringLiteral(
                  "SELECT \"Task\".* FROM \"Task\" WHERE \"Task\".\"parent_id\" = (SELECT \"internal_id\" "
                  "FROM \"Project\" WHERE \"uuid\" = ?) AND \"Task\".\"state\" IN (?, ?) AND "
                  "\"Task\".\"memo\" IS ? AND \"Task\".\"uuid\" IN () AND \"Task\".\"title\" = ?"));
    // Five arguments give five values by chance: the list adds two, the empty list adds none. The
    // question marks inside "p?" and "a?" are plain data.
    EXPECT_EQ(statement.values,
              (QVariantList { QStringLiteral("p?"), 0, 2, QVariant(), QStringLiteral("a?") }));
}

// A bare name such as uuid is quoted, while expressions, aliased columns and names that already
// carry quotes pass unchanged.
TEST(SqlGeneratorTest, ColumnsTablesJoinsGroupingAndOrdering)
{
    // The joined table is addressed by its alias if it has one, otherwise by its own name. A
    // parentAlias is written without quotes, and extraCondition is appended as it stands, so it
    // must bring its own leading space and AND.
    const SqlStatement statement = sql().select(
        QStringLiteral("Task"),
        { QStringLiteral("\"Task\".*"), QStringLiteral("uuid"), QStringLiteral("COUNT(*)"),
          QStringLiteral("(0)"), QStringLiteral("x AS y") },
        { .joins = { JoinClause { .joinType = JoinType::left,
                                  .table = QStringLiteral("Project"),
                                  .alias = QStringLiteral("parent_table"),
                                  .column = QStringLiteral("internal_id"),
                                  .parentColumn = QStringLiteral("parent_id") },
                     JoinClause { .joinType = JoinType::inner,
                                  .table = QStringLiteral("Contexts_Tasks"),
                                  .column = QStringLiteral("task_id"),
                                  .parentColumn = QStringLiteral("internal_id"),
                                  .parentAlias = QStringLiteral("t"),
                                  .extraCondition = SqlFragment { QStringLiteral(" AND x = ?"), { 3 } } } },
          .where = QStringLiteral("a = ?"),
          .whereArgs = { 4 },
          .orderBy = { { QStringLiteral("title"), OrderByType::desc },
                       { QStringLiteral("\"Task\".\"uuid\"") } },
          .groupBy = { QStringLiteral("state") } });
    EXPECT_EQ(statement.sql,
              QStringLiteral(
                  "SELECT \"Task\".*, \"uuid\", COUNT(*), (0), x AS y FROM \"Task\" LEFT JOIN \"Project\" "
                  "\"parent_table\" ON \"parent_table\".\"internal_id\" = \"Task\".\"parent_id\" INNER JOIN "
                  "\"Contexts_Tasks\" ON \"Contexts_Tasks\".\"task_id\" = t.\"internal_id\" AND x = ? "
                  "WHERE a = ? GROUP BY \"state\" ORDER BY \"title\" DESC, \"Task\".\"uuid\" ASC"));
    // The join's 3 precedes the 4 of the condition because JOIN comes before WHERE in the text.
    EXPECT_EQ(statement.values, (QVariantList { 3, 4 }));

    // A join without a joinType is a LEFT JOIN. The subquery is not quoted as a table name would
    // be, and its alias "sub" becomes the parent side of the join.
    const SqlStatement aliased =
        sql().select(QStringLiteral("(SELECT 1)"), { QStringLiteral("*") },
                     { .joins = { JoinClause { .table = QStringLiteral("Folder"),
                                               .column = QStringLiteral("internal_id"),
                                               .parentColumn = QStringLiteral("parent_id") } },
                       .tableAlias = QStringLiteral("sub") });
    EXPECT_EQ(aliased.sql,
              QStringLiteral("SELECT * FROM (SELECT 1) sub LEFT JOIN \"Folder\" ON "
                             "\"Folder\".\"internal_id\" = sub.\"parent_id\""));
}

TEST(SqlGeneratorTest, InsertUpdateDeleteAndCount)
{
    // The map has to keep the order in which columns are listed, since the expected statement
    // names them in this order and not alphabetically.
    const ColumnMap values = {
        { QStringLiteral("uuid"), QStringLiteral("a1") },
        { QStringLiteral("title"), QStringLiteral("Buy milk") },
        { QStringLiteral("memo"), QVariant() },
        { QStringLiteral("favorite"), true },
        { QStringLiteral("parent_id"),
          sqlFragment(QStringLiteral("SELECT \"internal_id\" FROM \"Project\" WHERE \"uuid\" = ?"),
                      { QStringLiteral("o'p") }) }
    };
    const SqlStatement insert = sql().insertInto(QStringLiteral("Task"), values);
    EXPECT_EQ(
        insert.sql,
        QStringLiteral("INSERT INTO \"Task\"(\"uuid\", \"title\", \"memo\", \"favorite\", \"parent_id\") "
                       "VALUES(?, ?, ?, ?, (SELECT \"internal_id\" FROM \"Project\" WHERE \"uuid\" = ?))"));
    // A fragment adds its own value at the position of its column; the null is bound like any
    // other value.
    EXPECT_EQ(insert.values,
              (QVariantList { QStringLiteral("a1"), QStringLiteral("Buy milk"), QVariant(), true,
                              QStringLiteral("o'p") }));

    // The new title is a lone question mark, which must stay a value. It is bound before the 7
    // because SET precedes WHERE.
    const SqlStatement update =
        sql().update(QStringLiteral("Task"), { { QStringLiteral("title"), QStringLiteral("?") } },
                     QStringLiteral("\"internal_id\" = ?"), { 7 });
    EXPECT_EQ(update.sql, QStringLiteral("UPDATE \"Task\" SET \"title\" = ? WHERE \"internal_id\" = ?"));
    EXPECT_EQ(update.values, (QVariantList { QStringLiteral("?"), 7 }));

    // Without a condition no WHERE is written, so the statement covers the whole table.
    EXPECT_EQ(sql().deleteFrom(QStringLiteral("Task")).sql, QStringLiteral("DELETE FROM \"Task\""));
    EXPECT_EQ(sql().count(QStringLiteral("Task"), QStringLiteral("\"state\" = ?"), { 0 }).sql,
              QStringLiteral("SELECT COUNT(*) FROM \"Task\" WHERE \"state\" = ?"));
}

TEST(SqlGeneratorTest, CommonTableExpressionsKeepTheOrderOfTheirValues)
{
    // The final SELECT is passed first but written last. Its 3 therefore ends the value list,
    // after the 1 of the starting SELECT and the 2 of the recursive step.
    const SqlStatement recursive = sql().withRecursive(
        QStringLiteral("tree"), { QStringLiteral("id") },
        { QStringLiteral("SELECT * FROM tree WHERE id > ?"), { 3 } }, { QStringLiteral("SELECT ?"), { 1 } },
        { QStringLiteral("SELECT id + ? FROM tree"), { 2 } });
    EXPECT_EQ(recursive.sql,
              QStringLiteral("WITH RECURSIVE \"tree\"(\"id\") AS ( SELECT ? UNION SELECT id + ? FROM tree ) "
                             "SELECT * FROM tree WHERE id > ?"));
    EXPECT_EQ(recursive.values, (QVariantList { 1, 2, 3 }));

    // Names of temporary tables are written unquoted, which lets "a(x)" carry its column list.
    // Values follow the tables in list order, then those of the main SELECT.
    const SqlStatement temp =
        sql().withTempTables({ { QStringLiteral("a(x)"), { QStringLiteral("SELECT ?"), { 1 } } },
                               { QStringLiteral("b"), { QStringLiteral("SELECT ?"), { 2 } } } },
                             { QStringLiteral("SELECT * FROM a, b WHERE x = ?"), { 3 } });
    EXPECT_EQ(temp.sql,
              QStringLiteral("WITH a(x) AS (\n    SELECT ?\n    ), b AS (\n    SELECT ?\n    ) "
                             "SELECT * FROM a, b WHERE x = ?"));
    EXPECT_EQ(temp.values, (QVariantList { 1, 2, 3 }));
}

} // namespace

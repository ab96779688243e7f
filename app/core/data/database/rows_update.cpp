/*
 * Turns row maps into UPDATE statements that each change many rows from a VALUES list. Rows gather
 * as placeholder tuples with their values until a statement is full, then flush() emits it; the
 * caller runs the statements.
 */
#include "core/data/database/rows_update.h"

namespace {

// The lowest limit any SQLite build has had for the values of one statement.
constexpr qsizetype kMaxBoundValues = 999;

} // namespace

std::vector<SqlStatement> updateRows(const QString &table, const QStringList &columns,
                                     const QList<ColumnMap> &rows)
{
    const QString internalId = QStringLiteral("internal_id");
    const QString uuid = QStringLiteral("uuid");
    // Each row of the VALUES list: internal id, uuid, then the columns (named column1, column2, …).
    const qsizetype perRow = columns.size() + 2;
    // With 3 columns a row binds 5 values, so 999 / 5 = 199 rows fit.
    const qsizetype rowsPerStatement = std::max<qsizetype>(1, kMaxBoundValues / perRow);
    QString set;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        if (i > 0)
            set += QStringLiteral(", ");
        // The id and uuid take column1 and column2, so columns[0] reads "column3".
        set += SqlGenerator::quoted(columns[i]) + QStringLiteral(" = \"v\".\"column%1\"").arg(i + 3);
    }
    const QString placeholders = QLatin1Char('(') +
        QStringList(perRow, QStringLiteral("?")).join(QStringLiteral(", ")) + QLatin1Char(')');
    const QString quotedTable = SqlGenerator::quoted(table);

    std::vector<SqlStatement> statements;
    QStringList tuples;
    QVariantList values;
    const auto flush = [&] {
        if (tuples.isEmpty())
            return;
        // The uuid must match as well, so a row whose id now belongs to another uuid stays
        // unchanged.
        statements.push_back(
            { QStringLiteral("UPDATE %1 SET %2 FROM (VALUES %3) AS \"v\" WHERE %1.\"internal_id\" = "
                             "\"v\".\"column1\" AND %1.\"uuid\" = \"v\".\"column2\"")
                  .arg(quotedTable, set, tuples.join(QStringLiteral(", "))),
              values });
        tuples.clear();
        values.clear();
    };
    for (const ColumnMap &row : rows) {
        const QVariant id = row.value(internalId);
        // A row without an id could match nothing.
        if (id.isNull())
            continue;
        values.append(id);
        values.append(row.value(uuid));
        // A column absent from the map binds a null and so sets NULL.
        for (const QString &column : columns)
            values.append(row.value(column));
        tuples.append(placeholders);
        if (tuples.size() == rowsPerStatement)
            flush();
    }
    flush();
    return statements;
}

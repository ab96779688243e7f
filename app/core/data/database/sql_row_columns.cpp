/*
 * Answers lookups by column name from the row last given to setRow, which must come first and must
 * outlive them.
 */
#include "core/data/database/sql_row_columns.h"

void SqlRowColumns::setRow(const SqlRow &row)
{
    m_row = &row;
    m_columns.startRow(row);
}

QVariant SqlRowColumns::value(RowKey key) const
{
    const int column = m_columns.columnOf(key);
    return column < 0 ? QVariant() : m_row->value(column);
}

RowCell SqlRowColumns::cell(RowKey key) const
{
    const int column = m_columns.columnOf(key);
    return column < 0 ? RowCell() : cellOf(*m_row, column);
}

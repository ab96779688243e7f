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
    RowCell cell;
    if (column < 0)
        return cell;
    switch (m_row->kind(column)) {
    case SqlRow::Kind::null:
        break;
    case SqlRow::Kind::integer:
        cell.kind = RowCell::Kind::integer;
        cell.integer = m_row->int64(column);
        break;
    case SqlRow::Kind::real:
        cell.kind = RowCell::Kind::real;
        cell.real = m_row->real(column);
        break;
    case SqlRow::Kind::text:
        cell.kind = RowCell::Kind::text;
        cell.text = m_row->text(column);
        break;
    case SqlRow::Kind::blob:
        cell.kind = RowCell::Kind::other;
        break;
    }
    return cell;
}
